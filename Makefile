# The two entry points: `make run` plays, `make test` tests. Both install what
# is missing, configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz

.PHONY: deps configure build run test bench fuzz clean screenshots

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Headless: the attract run, from a first start to level 0 won by the autopilot.
run: build
	@$(BUILD)/app/canyon --data data $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

# Each libFuzzer target for FUZZ_SECONDS (default 60), with ASan and UBSan; not in CI.
fuzz: deps
	@command -v clang++ > /dev/null && dpkg-query -W libclang-rt-14-dev > /dev/null 2>&1 || \
	  (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev)
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCANYON_BUILD_FUZZ=ON \
	  -DCANYON_BUILD_TESTS=OFF -DCANYON_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ \
	    $(FUZZ_BUILD)/corpus/$$name fuzz/seeds/$$name > $(FUZZ_BUILD)/$$name.log 2>&1; status=$$?; \
	  grep -E '^(stat::number_of_executed_runs|stat::peak_rss|==|SUMMARY|Done)' $(FUZZ_BUILD)/$$name.log; \
	  [ $$status -eq 0 ] || { echo "$$name failed: $(FUZZ_BUILD)/$$name.log and its crash file"; exit 1; }; \
	done

clean:
	@rm -rf $(BUILD)

# The README's pictures: scenarios played in the window under Xvfb (software GL).
SHOTS := docs/screenshots
# A windowed run in a virtual screen, software GL and no sound; the scenario and marks follow.
PLAY_SHOT = LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  $(BUILD)/app/canyon play --data data --mute --no-links --scenario tests/scenarios/frontend
screenshots: build
	@mkdir -p $(SHOTS)
	@$(PLAY_SHOT)/tour_menus.json \
	  --shot-at-mark start_screen=$(SHOTS)/start_screen.png --shot-at-mark main_menu=$(SHOTS)/main_menu.png
	@$(PLAY_SHOT)/level4_combat.json --shot-at-mark combat=$(SHOTS)/level_combat.png
	@$(PLAY_SHOT)/level3_explosion.json --shot-at-mark explosion=$(SHOTS)/explosion.png
	@$(PLAY_SHOT)/tour_level.json \
	  --shot-at-mark bullet_camera=$(SHOTS)/bullet_camera.png --shot-at-mark success_dialog=$(SHOTS)/success_dialog.png
