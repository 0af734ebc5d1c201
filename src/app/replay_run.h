#pragma once
// Replays in the program: recording a run (--record FILE, and by default
// every game in the window, into the replay folder) and playing one back
// (--replay FILE, headless or --window, --until N, --screenshot FILE).

#include <functional>
#include <iosfwd>

namespace tw {

class Engine;
class Settings;
struct CommandLine;

// Start recording when asked, or by default for a game in the window (not
// with replay.keep = 0). Call after the platform is installed and the scenes
// registered, before the first frame; `startScene` is -1 for a scenario.
// False when --record FILE cannot be honoured (one line on `err`: exit 2); a
// default recording that cannot start is one warning and the game goes on.
bool startRecording(Engine& engine, const CommandLine& cl, const Settings& settings, int startScene, bool window,
                    std::ostream& err);
// The recording ends with the run: a last check and the end mark.
void finishRecording(Engine& engine);

// Play cl.replay back on an engine of its own; the report line goes to `out`,
// a file that cannot be played to `err`. The exit code (see replay_playback.h).
int playReplay(const CommandLine& cl, const Settings& settings, const std::function<void(Engine&)>& registerScenes,
               std::ostream& out, std::ostream& err);

}  // namespace tw
