# Front door: `make play` and `make test` set up a fresh Debian machine themselves.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Every build made through make is a developer's: a warning stops it.
DEV_FLAGS = -G Ninja -DBQ_WERROR=ON
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_BUILD ?= build-soak
SOAK_GAMES ?= 3000
SOAK_SEED ?= 1
CLANG_BUILD ?= build-clang

# The package groups of scripts/install-deps.sh that a target needs (its prerequisites see the
# same), and whether $(BUILD) builds the tests: `make play` asks only for building and playing.
DEPS = play test
TESTING = ON
play: DEPS = play
# A build folder already set up keeps its tests; a fresh one gets none.
play: TESTING = $(if $(wildcard $(BUILD)/CMakeCache.txt),,OFF)
lint: DEPS = play test lint
test-clang: DEPS = play test clang
bench perf: DEPS = play test perf
fuzz: DEPS = play fuzz
package: DEPS = play package
test-fresh: DEPS = fresh
# The browser tests run in make test (and CI); the web page builds with Emscripten.
test: DEPS = play test web
web serve-web perf-web: DEPS = play web
web serve-web perf-web: TESTING = $(if $(wildcard $(BUILD)/CMakeCache.txt),,OFF)

WEB_PORT ?= 8000
# What make play builds (-O2, as Debian's packages are built too); the benchmarks and make perf
# measure the same, not a faster build that no player gets.
SHIPPED_BUILD_TYPE = RelWithDebInfo
WEB_CACHE ?= no-cache

.PHONY: deps configure build play test test-fresh test-sanitize test-clang bench perf lint format clean package screenshots golden fuzz soak web serve-web perf-web

deps:
	@./scripts/install-deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) $(DEV_FLAGS) -DCMAKE_BUILD_TYPE=$(SHIPPED_BUILD_TYPE) \
		$(if $(TESTING),-DBUILD_TESTING=$(TESTING)) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	cd $(BUILD)/gamedata && ../bible-quiz

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The browser edition, in $(BUILD)/web: that folder is the whole site, for any static web server.
web: configure
	@grep -q '^BQ_WEB_BUILT:INTERNAL=ON' $(BUILD)/CMakeCache.txt || \
		{ echo "make web: needs Emscripten (emcc); scripts/install-deps.sh installs it" >&2; exit 1; }
	@cmake --build $(BUILD) -j $(JOBS) --target web_site
	@echo "The web page is in $(BUILD)/web"

# Serves the web page on this machine only (127.0.0.1); open the address it prints. WEB_CACHE
# sets its Cache-Control as another server would: no-cache, none, or max-age=SECONDS.
serve-web: web
	@python3 web/serve.py $(BUILD)/web $(WEB_PORT) --cache=$(WEB_CACHE)

# The web page's figures, measured in Chromium, into the last section of docs/performance.md.
perf-web: web
	node tests/web/perf.mjs --site $(BUILD)/web --doc docs/performance.md

# The Debian packages, built by debian/ from a copy of the tree, into $(BUILD): install them with
# sudo apt install ./$(BUILD)/bible-quiz_*.deb ./$(BUILD)/bible-quiz-tools_*.deb
package: deps
	@JOBS=$(JOBS) ./scripts/build-package.sh $(BUILD)

# The README's pictures, replayed from docs/screenshots/tour.script, and the web page's and its
# question studio's, taken by their browser tests.
screenshots: build
	@./docs/screenshots/make-screenshots.sh $(BUILD)
	@cd $(BUILD) && BQ_WEB_SCREENSHOT=$(CURDIR)/docs/screenshots/web.png \
		ctest -R '^web_gameboard$$' --output-on-failure >/dev/null && echo "make screenshots: web.png too"
	@cd $(BUILD) && BQ_STUDIO_SCREENSHOTS=$(CURDIR)/docs/screenshots \
		ctest -R '^web_studio$$' --output-on-failure >/dev/null && echo "make screenshots: the question studio's too"
	@cd $(BUILD) && BQ_WEB_TOUCH_SCREENSHOT=$(CURDIR)/docs/screenshots/web-touch.png \
		ctest -R '^web_touch-phone$$' --output-on-failure >/dev/null && echo "make screenshots: web-touch.png too"

# After an intended change to a screen: the golden screens of the tests (tests/golden) made
# again from the game as it is. Look at the difference (git diff) before committing it.
golden: build
	cd $(BUILD) && BQ_UPDATE_GOLDEN=1 ctest -R GoldenScreens --output-on-failure

# The README's commands on a bare Debian 12 made by debootstrap, as a new user with sudo (as root).
test-fresh: deps
	@./scripts/test-fresh.sh

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) $(DEV_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DBQ_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The same build and tests with clang, as CI runs them.
# The web page is Emscripten's build whatever the compiler, and make test has it.
test-clang: deps
	@cmake -S . -B $(CLANG_BUILD) $(DEV_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DBQ_WEB=OFF >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench $(DEV_FLAGS) -DCMAKE_BUILD_TYPE=$(SHIPPED_BUILD_TYPE) >/dev/null
	@cmake --build build-bench -j $(JOBS)
	./build-bench/bench/bq-bench
	./build-bench/bench/bq-quizpack-bench
	./bench/idle-cpu.sh build-bench

# Every fuzz target for FUZZ_SECONDS at once, built with clang's libFuzzer and the sanitizers.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) $(DEV_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DBQ_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-targets
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# SOAK_GAMES whole games on random keys under the sanitizers (`make test` plays a few).
soak: deps
	@cmake -S . -B $(SOAK_BUILD) $(DEV_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBQ_SANITIZE=ON >/dev/null
	@cmake --build $(SOAK_BUILD) -j $(JOBS) --target bq-soak
	./$(SOAK_BUILD)/tests/soak/bq-soak --games $(SOAK_GAMES) --seed $(SOAK_SEED)

# Every performance figure beside its target, written to docs/performance.md.
perf: deps
	@cmake -S . -B build-perf $(DEV_FLAGS) -DCMAKE_BUILD_TYPE=$(SHIPPED_BUILD_TYPE) >/dev/null
	@cmake --build build-perf -j $(JOBS)
	./bench/perf-report.sh build-perf docs/performance.md

lint: configure
	JOBS=$(JOBS) ./scripts/lint.sh $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(CLANG_BUILD) build-bench build-perf $(FUZZ_BUILD) $(SOAK_BUILD)
