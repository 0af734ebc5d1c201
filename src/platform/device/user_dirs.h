#pragma once
// Where per-user files live, after the XDG base directory rules.

#include <string>

namespace tw {

// $<xdgVariable> when it holds an absolute path (relative ones are ignored, as
// the rules ask), else $HOME/<homeFallback>, else the account's home directory.
std::string userBaseDir(const char* xdgVariable, const char* homeFallback);

// The game's log file: $XDG_STATE_HOME/tidewrack/tidewrack.log, else ~/.local/state/tidewrack/tidewrack.log.
std::string defaultLogPath();

}  // namespace tw
