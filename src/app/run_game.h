#pragma once
// The whole tidewrack program behind main: flags and settings, the engine,
// the scenes `registerScenes` adds, then a scenario, a headless run or the
// window. The game's main passes the game's own scenes; a test build of the
// program passes the fixture scenes as well.
//
// Exit codes: 0 done, 1 a scenario expectation failed or the autoplay did not
// finish (the player failed, or it gave up), 2 a bad command line or
// settings, an unknown start scene, a refused scene, or a store that is not
// the game's to use (another running game's, another program's database, not
// a regular file), 3 changes that did not all reach the store, 130 and 143
// stopped by SIGINT and SIGTERM (see stop_signals.h).

#include <functional>

namespace tw {
class Engine;

int runGame(int argc, char** argv, const std::function<void(Engine&)>& registerScenes);
}  // namespace tw
