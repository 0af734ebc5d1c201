#pragma once
// Where the window keeps the replays of its last runs:
// $XDG_STATE_HOME/tidewrack/replays, else ~/.local/state/tidewrack/replays,
// one file a run named by when it started, the newest few kept.

#include <string>

namespace tw {

// How many replays the folder keeps by default (replay.keep).
inline constexpr int kReplaysKept = 20;

std::string defaultReplayFolder();
// Make the folder if need be, remove all but the newest keep - 1 replays in it
// and return the path for a new one. Empty with one line in `error` when the
// folder cannot be made.
std::string nextReplayPath(const std::string& folder, int keep, std::string& error);

}  // namespace tw
