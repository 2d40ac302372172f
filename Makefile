# The two entry points: `make run` plays, `make test` tests. Both install what
# is missing, configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Until the game's own scenes exist, playing means running the example
# scenarios headless and showing their logs.
run: build
	@$(BUILD)/app/canyon --data data $(ARGS)
	@for s in tests/scenarios/engine/*.json; do \
	  echo "== $$s"; \
	  $(BUILD)/app/canyon run-scenario --data tests/fixtures/data --print-log $$s || exit 1; \
	done

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	@rm -rf $(BUILD)
