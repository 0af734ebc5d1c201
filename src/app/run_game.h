#pragma once
// The whole tidewrack program behind main: flags and settings, the engine,
// the scenes `registerScenes` adds, then a scenario, a headless run or the
// window. The game's main passes the game's own scenes; a test build of the
// program passes the fixture scenes as well.
//
// Exit codes: 0 done, 1 a scenario expectation failed or the autoplay did not
// finish (the player failed, or it gave up), 2 a bad command line
// or settings, an unknown start scene, or a refused scene, 3 changes that did
// not all reach the store.

#include <functional>

namespace tw {
class Engine;

int runGame(int argc, char** argv, const std::function<void(Engine&)>& registerScenes);
}  // namespace tw
