#pragma once
// A run with no window: frames at the fixed frame time, with or without the
// bot. Its length is run.frames, or run.seconds of game time; with neither, a
// plain run plays one minute of game and an autoplay run plays until the bot
// has done the tenth quest.
//
// An autoplay run also ends when the player fails or when the run's clock
// passes autoplay.max_game_hours (default 4): one line says why, and the exit
// code is 1. The clock counts paused time too, so a bot held on a paused
// screen still gives up. While it plays, the bot's progress line is printed at
// most every few seconds of wall time, and its summary at the end.

#include <iosfwd>

namespace tw {
class Autoplay;
class Engine;
class Settings;

// Default length of a plain headless run: one minute of game time at 60 frames a second.
inline constexpr long long kDefaultHeadlessFrames = 3600;
inline constexpr double kDefaultMaxGameHours = 4.0;
// The least wall time between two progress lines.
inline constexpr double kProgressWallSeconds = 3.0;

// The frames the settings ask for (run.frames, or run.seconds at the frame
// time), or -1 when the run has no set length.
long long headlessFrames(const Settings& settings, double frameTime);

// Play; 0 when the run ended as asked, 1 when the bot failed (the reason on `err`).
int runHeadless(Engine& engine, const Settings& settings, Autoplay* bot, std::ostream& err);

}  // namespace tw
