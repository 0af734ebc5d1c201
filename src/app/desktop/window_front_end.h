#pragma once
// The window front end: an SDL2 window with an OpenGL 3.3 context in which the
// engine's frames run at real frame time. Each loop turn reads the window's
// events and hands what the player did to PlayerInput (keys, mouse, fingers
// and gamepads to the player's controls; the close button quits), runs Engine::frame, whose draw step renders the
// scene and the HUD, plays new one-shots, and applies the device's
// full-screen and vibration requests.
//
// While the game is played (no screen that takes presses is up) the mouse is
// captured: it turns the view with no edge to stop it, and the left button
// throws. It is let go, and the pointer shown, on every such screen, on the
// settings screen and when the window loses focus. The pointer hides while a
// gamepad is in use and comes back with the mouse; removing the pad in use
// during play pauses the game.
//
// Runs without a display too: SDL_VIDEODRIVER=offscreen draws through EGL,
// and SDL_AUDIODRIVER=dummy stands in for a sound card.

#include <functional>
#include <string>

#include "app/play/player_settings.h"
#include "app/render/renderer_state.h"

namespace tw {

class Button;
class Engine;
class FrameSource;

// What the window shows of the player's input, for tests and tools.
struct WindowInputState {
  const Button* focused = nullptr;  // the focused button of a screen moved through by keys or pad
  bool mouseCaptured = false;
  bool pointerShown = true;
  bool settingsOpen = false;
  std::string settingsRow;  // what the settings screen's focused row is about
};

// What a drawn frame asked of OpenGL: the 3D view's counts, and the HUD's draw calls.
struct FrameDrawCounts {
  DrawCounts view;
  int hudDraws = 0;
  long hudTriangles = 0;
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  int frames = -1;             // run this many frames and return; -1: until quit
  std::string screenshotPath;  // write a PNG of the last frame here ("" for none)
  bool vsync = true;
  std::string title = "Tidewrack";
  // The player's settings, as read at start, and the file the settings
  // screen saves them to ("" keeps changes for this run only).
  PlayerSettings player;
  std::string settingsPath;
  // Called before each frame's events are read, with that frame's number
  // (1 for the first); tests push SDL events here.
  std::function<void(int frame)> beforeFrame;
  // Called after each turn's events are read.
  std::function<void(const WindowInputState&)> afterEvents;
  // Called after each frame is drawn (the bench's counts).
  std::function<void(const FrameDrawCounts&)> afterDraw;
  // Frames from a replay instead of the clock and the player: what the
  // player does is not heard (PlayerInput is not live), each frame runs at its
  // recorded time, or as fast as it draws when not paced, and the pointer is
  // drawn where the recording had it.
  FrameSource* source = nullptr;
  bool sourcePaced = true;
};

// Exit codes of runWindow.
inline constexpr int kWindowOk = 0;
inline constexpr int kWindowUnavailable = 1;  // no window or no OpenGL 3.3 context
inline constexpr int kScreenshotFailed = 2;

// Open the window, run frames until quit (the close button, Engine::requestQuit)
// or `frames` have run, close it and return one of the codes above. Failures
// log one error line; the engine is left as it was for the caller to shut down.
int runWindow(Engine& engine, const WindowOptions& options);

// A window that the caller steps: while `drive` runs, every engine frame
// (Engine::runFrames, at the fixed frame time) is drawn and shown, and the
// window's events are read after it. A scripted run (a scenario in the
// window) reaches a moment frame by frame and writes what it sees.
class DrivenWindow {
 public:
  virtual ~DrivenWindow() = default;
  // Draw the scene as it stands and write it to `path` (see writeScreenshot).
  virtual bool screenshot(const std::string& path) = 0;
};

// Open the window (options.width x height; frames, screenshotPath and
// beforeFrame are not used), run `drive` and close it. Returns what `drive`
// returns, or kWindowUnavailable without calling it.
int driveWindow(Engine& engine, const WindowOptions& options, const std::function<int(DrivenWindow&)>& drive);

}  // namespace tw
