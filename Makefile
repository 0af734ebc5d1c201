# Quick start:
#   make play   install what is needed, build, and run the game in a window
#   make test   install what is needed, build, and run every test
# Other targets: game, build, headless (a bot plays), novice (a simple player's first quest), bench, asan, tsan,
# fuzz, soak, web (the game in the browser, in build/web), web-test (its tests in headless
# Chromium), clean.

PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps build game play headless novice test asan tsan fuzz soak bench web web-deps web-test clean

deps:
	./scripts/install-deps

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

# Only the game itself, so that the first start does not wait for the tests.
game: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS) --target tidewrack

play: game
	./build/$(PRESET)/src/app/tidewrack

headless: game
	./build/$(PRESET)/src/app/tidewrack --headless --autoplay --network online

# The bot as a simple player on seeds 1 to 5: the game time it takes to finish the first quest.
novice: game
	./scripts/novice build/$(PRESET)/src/app/tidewrack

test: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS) --target tests_platform_ads tests_game_ads
	ctest --preset tsan -R CrossThread

# Each fuzz target for FUZZ_SECONDS, from the corpus in fuzz/corpus; what it
# learns stays in build/fuzz/corpus, a crash lands in build/fuzz/crashes and fails the run.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = settings command_line scenario scenario_run
# The longest input of each target: a settings file may be long enough to nest deeply.
FUZZ_MAX_LEN_settings = 65536
FUZZ_MAX_LEN = 4096
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	mkdir -p build/fuzz/crashes
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t && \
	  build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=$$(case $$t in settings) echo $(FUZZ_MAX_LEN_settings);; *) echo $(FUZZ_MAX_LEN);; esac) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/crashes/$$t- build/fuzz/corpus/$$t fuzz/corpus/$$t 2>build/fuzz/$$t.log \
	  || { tail -40 build/fuzz/$$t.log; exit 1; }; \
	  grep -h "stat::number_of_executed_units" build/fuzz/$$t.log | sed "s/^/fuzz_$$t: /"; \
	done

# Ten hours of game time headless with the bot, memory sampled (see scripts/soak).
soak: game
	./scripts/soak build/$(PRESET)/src/app/tidewrack

bench: build
	for b in build/$(PRESET)/bench/bench_*; do $$b; done

# The browser build: emscripten, the libraries built from Debian's sources
# (cached in build/web-deps), then the game into build/web/.
WEB_ENV = NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=1
web-deps:
	./scripts/install-deps --web
	JOBS=$(JOBS) ./scripts/build-web-deps

web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(WEB_ENV) cmake --build build/web-cmake -j $(JOBS)

# Serves build/web on 127.0.0.1 and plays it in Debian's Chromium, headless.
web-test: web
	node tests/web/run_tests.mjs

clean:
	rm -rf build
