# The two entry points: `make run` plays, `make test` tests. Both install what
# is missing, configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz

.PHONY: deps configure build run install test test-sanitize test-asan test-tsan bench fuzz clean screenshots

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Headless: the attract run, from a first start to level 0 won by the autopilot, told in a few
# lines. The packages, the configuration and the build speak only when they fail; their whole
# output goes to $(BUILD)/make-run.log.
RUN_LOG = $(BUILD)/make-run.log
run:
	@mkdir -p $(BUILD)
	@echo "make run: installing what is missing and building (a few minutes the first time; $(RUN_LOG))"
	@{ bash scripts/install-deps.sh && cmake -S . -B $(BUILD) $(CMAKE_FLAGS) && \
	  cmake --build $(BUILD) -j $(JOBS); } > $(RUN_LOG) 2>&1 || \
	  { tail -n 30 $(RUN_LOG); echo "make run: failed; the whole output is in $(RUN_LOG)"; exit 1; }
	@$(BUILD)/app/canyon --data data $(ARGS)

# The game, its tools, its data and its desktop files under PREFIX (default /usr/local).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The tests again under the sanitizers, asserts on (CI runs this after `make test`): the unit,
# scenario and autopilot tests with AddressSanitizer and UndefinedBehaviorSanitizer (any
# finding fails the test), then the tests of the code with threads of its own (web requests, sound) with
# ThreadSanitizer. Each tree builds only the game and its tests.
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
SANITIZE_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANYON_BUILD_BENCH=OFF
test-asan: export ASAN_OPTIONS ?= abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
test-asan: export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
test-tsan: export TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/cmake/tsan-suppressions.txt

test-sanitize: test-asan test-tsan

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCANYON_SANITIZE=address $(SANITIZE_CMAKE_FLAGS) > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target canyon canyon-models canyon_tests
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L '^(unit|scenario|autoplay)$$' $(CTEST_ARGS)

test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCANYON_SANITIZE=thread $(SANITIZE_CMAKE_FLAGS) > /dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target canyon_thread_tests
	@cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L '^threads$$' $(CTEST_ARGS)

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
	  grep -E '^(stat::number_of_executed_units|stat::peak_rss|==|SUMMARY|Done)' $(FUZZ_BUILD)/$$name.log; \
	  [ $$status -eq 0 ] || { echo "$$name failed: $(FUZZ_BUILD)/$$name.log and its crash file"; exit 1; }; \
	done

clean:
	@rm -rf $(BUILD)

# The README's pictures: scenarios played in the window under Xvfb (software GL).
SHOTS := docs/screenshots
# A windowed run in a virtual screen, software GL and no sound; the scenario and marks follow.
PLAY_SHOT = LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  $(BUILD)/app/canyon play --data data --mute --no-links --scenario tests/scenarios/frontend
# The window tests' scenarios, played with their events files.
WINDOW_TESTS = tests/frontend/window
PLAY_WINDOW_SHOT = LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  $(BUILD)/app/canyon play --data data --mute --no-links --scenario $(WINDOW_TESTS)
screenshots: build
	@mkdir -p $(SHOTS)
	@$(PLAY_SHOT)/tour_menus.json \
	  --shot-at-mark start_screen=$(SHOTS)/start_screen.png --shot-at-mark title_screen=$(SHOTS)/title_screen.png \
	  --shot-at-mark main_menu=$(SHOTS)/main_menu.png --shot-at-mark customisation=$(SHOTS)/customisation.png
	@$(PLAY_SHOT)/level0_combat.json --shot-at-mark combat=$(SHOTS)/level0_combat.png
	@$(PLAY_SHOT)/level2_combat.json --shot-at-mark combat=$(SHOTS)/level2_combat.png
	@$(PLAY_SHOT)/level4_combat.json --shot-at-mark combat=$(SHOTS)/level_combat.png
	@$(PLAY_SHOT)/hud_level1.json --shot-at-mark hud=$(SHOTS)/hud.png --shot-at-mark hud_edge=$(SHOTS)/hud_edge.png
	@$(PLAY_SHOT)/level3_explosion.json --shot-at-mark explosion=$(SHOTS)/explosion.png
	@$(PLAY_SHOT)/tour_level.json \
	  --shot-at-mark bullet_camera=$(SHOTS)/bullet_camera.png --shot-at-mark success_dialog=$(SHOTS)/success_dialog.png
	@$(PLAY_SHOT)/../../frontend/window/family_play.json --events tests/frontend/window/family_play.events.json \
	  --shot-at-mark fire=$(SHOTS)/family_level.png
	@$(PLAY_SHOT)/soldier_death.json --shot-at-mark death=$(SHOTS)/soldier_death.png
	@$(PLAY_SHOT)/helicopter_leaving.json --shot-at-mark leaving=$(SHOTS)/helicopter_leaving.png
	@$(PLAY_SHOT)/ads_in_place.json --shot-at-mark paused=$(SHOTS)/ads_in_place.png
	@$(PLAY_SHOT)/hit_marker.json --shot-at-mark kill=$(SHOTS)/hit_marker.png
	@$(PLAY_SHOT)/guards_attack.json --shot-at-mark attack=$(SHOTS)/guards_attack.png
	@$(PLAY_SHOT)/options_screen.json \
	  --shot-at-mark options=$(SHOTS)/options_screen.png --shot-at-mark keys=$(SHOTS)/options_keys.png
	@$(PLAY_WINDOW_SHOT)/keys_menu_to_level.json --events $(WINDOW_TESTS)/keys_menu_to_level.events.json \
	  --shot-at-mark mission2=$(SHOTS)/menu_focus.png
	@$(PLAY_WINDOW_SHOT)/touch_play.json --events $(WINDOW_TESTS)/touch_play.events.json \
	  --shot-at-mark fire=$(SHOTS)/touch_controls.png
