# Quick start:
#   make play   install what is needed, build, and run the game in a window
#   make test   install what is needed, build, and run every test
# Other targets: game, build, headless (a bot plays), bench, asan, tsan, clean.

PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps build game play headless test asan tsan bench clean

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
	./build/$(PRESET)/src/app/tidewrack --headless --autoplay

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

bench: build
	for b in build/$(PRESET)/bench/bench_*; do $$b; done

clean:
	rm -rf build
