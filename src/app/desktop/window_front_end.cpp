#include "app/desktop/window_front_end.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "app/desktop/gamepads.h"
#include "app/desktop/gl_driver.h"
#include "app/desktop/settings_screen.h"
#include "app/sound/sound_output.h"
#include "app/play/frame_source.h"
#include "app/play/player_input.h"
#include "app/render/ad_overlay.h"
#include "app/render/clip_clock.h"
#include "app/render/frame_fences.h"
#include "app/render/hud_draw.h"
#include "app/render/hud.h"
#include "app/render/hud_font.h"
#include "app/render/renderer.h"
#include "app/render/screenshot.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/media/render_settings.h"
#include "platform/device/settings_file.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace tw {
namespace {

constexpr double kLongestFrame = 0.25;  // a stall (debugger, window drag) counts as this much time
// Switches the device between reachable and not, so the connectivity gate can be seen at work.
constexpr const char* kNetworkToggleKey = "F6";

class FrontEnd;

// The frame's draw step, handed to the window while one is open.
class WindowDraw : public FrameSystem {
 public:
  void draw() override;
  FrontEnd* frontEnd = nullptr;
};

class FrontEnd : public DrivenWindow {
 public:
  FrontEnd(Engine& engine, const WindowOptions& options)
      : engine_(engine), options_(options), input_(PlayerInput::of(engine)), player_(options.player), settingsScreen_(player_) {}
  ~FrontEnd() override;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  bool open();
  int run();
  int drive(const std::function<int(DrivenWindow&)>& body);
  // The draw step: the 3D view, then the HUD over it; a driven window shows
  // the frame and reads its events too.
  void drawStep();
  bool screenshot(const std::string& path) override;

 private:
  void drawFrame();
  ImVec2 replayedPointer(const HudCanvas& c) const;
  void drawReplayedPointer(const HudCanvas& c);
  void present();
  WindowDraw& installDrawStep();
  void readEvents();
  void handle(const SDL_Event& e);
  void pointerAt(float x, float y) { pointer_ = Vec2(x, y); }
  void pointerButton(bool down);
  void reportScreen();
  // Window pixels per canvas unit, and the canvas's size in its units.
  // The canvas the HUD is laid out on and where it sits in the window (see hud.h).
  HudCanvas canvas() const;
  void reportCanvas();
  void applyDeviceRequests();
  // The mouse captured while the game is played, let go otherwise.
  void updateCapture();
  void showPointer(bool shown);
  // The player's settings in force: all of them, then only what the settings
  // screen changed, which is also saved.
  void applyPlayerSettings();
  void settingsChanged(const std::vector<std::string>& keys);
  void padButton(std::string_view name, bool down);
  void drawFocus(const HudCanvas& canvas);

  Engine& engine_;
  const WindowOptions& options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool imgui_ = false;
  HudFont hudFont_;
  bool rendererReady_ = false;
  Renderer renderer_;
  HudDraw hudDraw_;
  FrameFences fences_;
  ClipClock hudClips_;
  PlayerInput& input_;
  SoundOutput sound_;
  Gamepads pads_;
  PlayerSettings player_;
  SettingsScreen settingsScreen_;
  int seenSettingsRequests_ = 0;
  bool warnedUnsaved_ = false;
  int autoMemoryMB_ = 0;  // the memory size the tuner reads for "automatic" (0: the machine's)
  bool captured_ = false;
  bool pointerShown_ = true;
  bool focused_ = true;  // the window has the keyboard's focus
  Uint64 lastTurn_ = 0;
  int drawnWidth_ = 0, drawnHeight_ = 0;
  bool closeRequested_ = false;
  bool driven_ = false;

  // The pointer in window pixels (y down), from mouse and finger events. A
  // press is latched until the HUD has seen it, so a tap within one frame counts.
  Vec2 pointer_{0.0f};
  bool pointerDown_ = false;
  bool pressLatched_ = false;
  bool wentDownThisTurn_ = false;
  bool lookButtonDown_ = false;  // the right mouse button: mouse look


  // The device's requests as last seen; only changes are applied.
  bool seenFullScreen_ = false;
  int seenWidth_ = 0, seenHeight_ = 0, seenVibrations_ = 0;
};

void WindowDraw::draw() {
  if (frontEnd) frontEnd->drawStep();
}

bool FrontEnd::open() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Log::error(std::string("window: SDL cannot start its video (") + SDL_GetError() + ")");
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    Log::error(std::string("window: cannot open a window (") + SDL_GetError() + ")");
    return false;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    Log::error(std::string("window: no OpenGL 3.3 context (") + SDL_GetError() + ")");
    return false;
  }
  keepGlDriverLoaded();
  // Some drivers (Xvfb) refuse a swap interval; frames then simply are not paced.
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
  if (!(rendererReady_ = renderer_.init() && hudDraw_.init())) return false;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  imgui_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // runs and tests leave no imgui.ini behind
  io.LogFilename = nullptr;
  hudFont_.load();
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init("#version 330 core");

  // Gamepads play the game and carry vibration; none is no loss.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  sound_.open();
  reportScreen();
  // "Automatic" quality is what the device reported before a tier was chosen.
  if (!options_.player.qualityMemoryMB()) autoMemoryMB_ = Device::of(engine_).systemMemoryMB();
  applyPlayerSettings();
  return true;
}

// The device learns what the screen is; from then on its changes are requests.
void FrontEnd::reportScreen() {
  Device& device = Device::of(engine_);
  SDL_DisplayMode display;
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &display) != 0) {
    display.w = device.displayWidth();
    display.h = device.displayHeight();
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  input_.screen(display.w, display.h, width, height, options_.fullScreen);
  seenFullScreen_ = device.fullScreen();
  seenWidth_ = device.screenWidth();
  seenHeight_ = device.screenHeight();
  seenVibrations_ = device.vibrationCount();
  reportCanvas();
}

HudCanvas FrontEnd::canvas() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return hudCanvasFor(width, height, player_.hudScale);
}

// Game code lays out, hit-tests and slides the UI in canvas units.
void FrontEnd::reportCanvas() { input_.canvas(canvas().size); }

// The HUD font is rasterised at the size its text is drawn in pixels, so text
// stays sharp on a large window; its sizes stay in canvas units. Call between
// the backends' new frame and ImGui's.
FrontEnd::~FrontEnd() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (rendererReady_) {
    renderer_.shutdown();
    hudDraw_.shutdown();
  }
  if (gl_) {
    fences_.release();
    SDL_GL_DeleteContext(gl_);
  }
  pads_.closeAll();
  sound_.close();
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

WindowDraw& FrontEnd::installDrawStep() {
  WindowDraw* step = engine_.service<WindowDraw>();
  if (!step) step = &engine_.add(std::make_unique<WindowDraw>());
  step->frontEnd = this;
  return *step;
}

int FrontEnd::run() {
  WindowDraw* drawStep = &installDrawStep();
  int code = kWindowOk;
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 before = SDL_GetPerformanceCounter();
  const Uint64 started = before;
  double replayed = 0.0;  // a replay's recorded time so far, which the window keeps pace with
  for (int frame = 1; options_.frames < 0 || frame <= options_.frames; ++frame) {
    if (options_.beforeFrame) options_.beforeFrame(frame);
    readEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has no previous one to measure from.
    double seconds = frame == 1 ? engine_.config().frameTime
                                : std::clamp(double(now - before) / ticksPerSecond, 0.0, kLongestFrame);
    before = now;
    if (options_.source) {
      if (closeRequested_ || !options_.source->beforeFrame(seconds)) {
        // The recording has ended: the frame it ended on is the one to see.
        if (!closeRequested_ && !options_.screenshotPath.empty() && !screenshot(options_.screenshotPath))
          code = kScreenshotFailed;
        break;
      }
      replayed += seconds;
    }
    if (options_.source && options_.sourcePaced) {
      const double ahead = replayed - double(SDL_GetPerformanceCounter() - started) / ticksPerSecond;
      if (ahead > 0.0) SDL_Delay(Uint32(ahead * 1000.0));
    }
    engine_.frame(seconds);
    sound_.playNew(engine_.scene());
    const bool sourceEnds = options_.source && !options_.source->afterFrame();

    const bool last = closeRequested_ || engine_.quitRequested() || frame == options_.frames || sourceEnds;
    if (last && !options_.screenshotPath.empty() &&
        !writeScreenshot(options_.screenshotPath, drawnWidth_, drawnHeight_))
      code = kScreenshotFailed;
    present();
    if (last) break;
    applyDeviceRequests();
  }
  drawStep->frontEnd = nullptr;
  return code;
}

int FrontEnd::drive(const std::function<int(DrivenWindow&)>& body) {
  WindowDraw& step = installDrawStep();
  driven_ = true;
  const int code = body(*this);
  step.frontEnd = nullptr;
  return code;
}

void FrontEnd::present() {
  SDL_GL_SwapWindow(window_);
  fences_.frameSubmitted();
}

void FrontEnd::drawStep() {
  drawFrame();
  if (!driven_) return;
  present();
  // Keys and presses reach the next frame, as in a window the loop runs.
  readEvents();
  applyDeviceRequests();
}

// The back buffer is undefined after a swap: the view is drawn again to be read.
bool FrontEnd::screenshot(const std::string& path) {
  drawFrame();
  const bool written = writeScreenshot(path, drawnWidth_, drawnHeight_);
  present();
  return written;
}

void FrontEnd::readEvents() {
  input_.beginTurn();
  wentDownThisTurn_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    handle(e);
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  const double seconds = lastTurn_ == 0 ? 0.0
                                        : std::clamp(double(now - lastTurn_) / double(SDL_GetPerformanceFrequency()),
                                                     0.0, kLongestFrame);
  lastTurn_ = now;
  // A settings button was pressed: the screen comes up over everything.
  if (const Device* device = engine_.service<Device>();
      device && device->settingsScreenRequests() != seenSettingsRequests_) {
    seenSettingsRequests_ = device->settingsScreenRequests();
    settingsScreen_.open();
    input_.releaseAll();
  }
  // The engine's pointer is in canvas units, up from the bottom left like the UI's rects.
  reportCanvas();
  const HudCanvas c = canvas();
  // A captured or covered pointer points at nothing of the game's.
  const bool reaches = !captured_ && !settingsScreen_.isOpen();
  const Vec2 canvasPointer =
      reaches ? Vec2(pointer_.x / c.scale - c.origin.x, c.size.y - (pointer_.y / c.scale - c.origin.y)) : Vec2(-1.0f);
  input_.enginePointer(canvasPointer, reaches && (pointerDown_ || pressLatched_));
  if (reaches || !pointerDown_) input_.pointer(canvasPointer, reaches && wentDownThisTurn_, reaches && pointerDown_, c.size);
  const auto [left, right] = pads_.sticks();
  if (settingsScreen_.isOpen()) {
    input_.padSticks(Vec2(0.0f), Vec2(0.0f));
  } else {
    input_.padSticks(left, right);
    input_.endTurn(seconds);
  }
  updateCapture();
  if (options_.afterEvents)
    options_.afterEvents({input_.focusedButton(), captured_, pointerShown_, settingsScreen_.isOpen(),
                          settingsScreen_.isOpen() ? settingsScreen_.focusedLabel() : std::string()});
}

void FrontEnd::showPointer(bool shown) {
  if (shown == pointerShown_) return;
  pointerShown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void FrontEnd::updateCapture() {
  // A replay's watcher keeps the mouse.
  const bool want = focused_ && !options_.source && !settingsScreen_.isOpen() && !input_.controls().screenUp();
  if (want != captured_) {
    // Some drivers (offscreen) cannot capture: the pointer then works as on a screen.
    captured_ = want && SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    if (!captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (captured_) lookButtonDown_ = false;
  }
}

void FrontEnd::padButton(std::string_view name, bool down) {
  showPointer(false);
  if (settingsScreen_.isOpen()) settingsScreen_.padButton(name, down);
  else input_.padButton(name, down);
}

void FrontEnd::pointerButton(bool down) {
  pointerDown_ = down;
  if (down) pressLatched_ = wentDownThisTurn_ = true;
}

void FrontEnd::handle(const SDL_Event& e) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      engine_.requestQuit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) break;
      const std::string name = SDL_GetKeyName(e.key.keysym.sym);
      if (name.empty()) break;
      if (down && name == kNetworkToggleKey) input_.toggleNetwork();
      if (settingsScreen_.isOpen()) settingsScreen_.key(name, down);
      else input_.key(name, down);
      break;
    }
    // Mouse events that SDL makes up from touches are skipped: the finger events carry them.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (captured_) {
        input_.look(float(e.motion.xrel), float(e.motion.yrel));
        break;
      }
      showPointer(true);
      input_.pointerUsed();
      settingsScreen_.pointerUsed();
      pointerAt(float(e.motion.x), float(e.motion.y));
      if (lookButtonDown_) input_.look(float(e.motion.xrel), float(e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (captured_) {
        // The captured mouse's left button throws, as the throw key does.
        if (e.button.button == SDL_BUTTON_LEFT) input_.perform(Action::Throw, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      showPointer(true);
      input_.pointerUsed();
      settingsScreen_.pointerUsed();
      if (e.button.button == SDL_BUTTON_LEFT) {
        pointerAt(float(e.button.x), float(e.button.y));
        pointerButton(e.type == SDL_MOUSEBUTTONDOWN);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        lookButtonDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        input_.focus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        input_.windowSize(e.window.data1, e.window.data2);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused_ = false;
        input_.releaseAll();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = true;
      }
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      input_.pointerUsed(true);
      pointerAt(e.tfinger.x * float(width), e.tfinger.y * float(height));
      if (e.type != SDL_FINGERMOTION) pointerButton(e.type == SDL_FINGERDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      // The pad in use gone during play: the game pauses, as a player would want.
      if (pads_.handle(e, [this](std::string_view name, bool down) { padButton(name, down); })) {
        input_.releaseAll();
        if (!input_.controls().screenUp() && !settingsScreen_.isOpen()) {
          input_.perform(Action::Pause, true);
          input_.perform(Action::Pause, false);
        }
        showPointer(true);
      }
      break;
    default:
      break;
  }
}

// The recorded pointer (canvas units, up from the canvas's bottom left) where ImGui draws.
ImVec2 FrontEnd::replayedPointer(const HudCanvas& c) const {
  const Vec2 at = engine_.input().pointerPosition();
  return ImVec2(c.origin.x + at.x, c.origin.y + c.size.y - at.y);
}

// An arrow where the replayed pointer is, filled while it is down.
void FrontEnd::drawReplayedPointer(const HudCanvas& c) {
  if (engine_.input().pointerPosition().x < 0.0f) return;  // it pointed at nothing of the game's (captured)
  const ImVec2 tip = replayedPointer(c);
  ImDrawList& draw = *ImGui::GetForegroundDrawList();
  const ImVec2 left(tip.x, tip.y + 22.0f), right(tip.x + 15.0f, tip.y + 16.0f);
  if (engine_.input().pointerDown()) draw.AddTriangleFilled(tip, left, right, IM_COL32(255, 210, 60, 255));
  else draw.AddTriangleFilled(tip, left, right, IM_COL32(255, 255, 255, 230));
  draw.AddTriangle(tip, left, right, IM_COL32(20, 20, 20, 255), 1.5f);
}

void FrontEnd::drawFrame() {
  fences_.waitForRoom();
  SDL_GL_GetDrawableSize(window_, &drawnWidth_, &drawnHeight_);
  renderer_.playerFieldOfView = float(player_.fieldOfView);
  renderer_.draw(engine_, drawnWidth_, drawnHeight_);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // ImGui works in canvas units (y down); the backend maps them onto the drawable.
  // ImGui's display is the whole window; the HUD's canvas sits in it at its origin.
  const HudCanvas c = canvas();
  setHudDisplay(c, drawnWidth_, drawnHeight_, hudFont_);
  ImGuiIO& io = ImGui::GetIO();
  // The backend polls the mouse, and only with focus; the pointer tracked from
  // events works for touches and windows without focus too.
  io.MousePos = ImVec2(pointer_.x / c.scale, pointer_.y / c.scale);
  io.MouseDown[0] = pointerDown_ || pressLatched_;
  // A replay's pointer is the recorded one.
  if (options_.source) {
    io.MousePos = replayedPointer(c);
    io.MouseDown[0] = engine_.input().pointerDown();
  }
  pressLatched_ = false;
  ImGui::NewFrame();
  drawHud(engine_.scene(), c.size, engine_.time(), hudClips_, c.origin, c.window, nullptr,
          [this](Button& button, PointerAction action) { input_.button(button, action); },
          [this](std::string_view control) { return input_.controls().promptWords(control); });
  drawFocus(c);
  drawAds(engine_, c.window, [this](ads::AdNetwork network) { input_.closeAd(network); });
  if (options_.source) drawReplayedPointer(c);
  settingsChanged(settingsScreen_.draw(c.window));
  ImGui::Render();
  hudDraw_.draw(*ImGui::GetDrawData());
  if (options_.afterDraw) options_.afterDraw({renderer_.lastCounts(), hudDraw_.lastDraws(), hudDraw_.lastTriangles()});
}

// Full screen takes the display's own resolution; leaving it sets the
// requested window size, since without a window manager SDL does not restore it.
void FrontEnd::applyDeviceRequests() {
  const Device* device = engine_.service<Device>();
  if (!device) return;
  if (device->fullScreen() != seenFullScreen_ || device->screenWidth() != seenWidth_ ||
      device->screenHeight() != seenHeight_) {
    seenFullScreen_ = device->fullScreen();
    seenWidth_ = device->screenWidth();
    seenHeight_ = device->screenHeight();
    if (seenFullScreen_) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, seenWidth_, seenHeight_);
    }
  }
  if (device->vibrationCount() != seenVibrations_) {
    seenVibrations_ = device->vibrationCount();
    pads_.rumble();
  }
}

// The focused button of a screen moved through by keys or pad: a bright frame
// round it. While playing, each control shows the key or pad button that
// performs it, in a tag along its top edge.
void FrontEnd::drawFocus(const HudCanvas& c) {
  const Vec2& canvas = c.size;
  if (settingsScreen_.isOpen()) return;
  for (const PlayerControls::Prompt& p : input_.controls().prompts())
    drawControlPrompt(p.button->gameObject().get<RectTransform>()->rectOn(canvas), p.text, c);
  if (const Button* b = input_.focusedButton())
    drawFocusFrame(b->gameObject().get<RectTransform>()->rectOn(canvas), engine_.time(), c);
}

void FrontEnd::applyPlayerSettings() {
  const PlayerSettings& p = player_;
  sound_.setVolumes(float(p.masterVolume) / 100.0f, float(p.musicVolume) / 100.0f, float(p.effectsVolume) / 100.0f);
  sound_.setAmbienceVolume(float(p.ambienceVolume) / 100.0f);
  input_.setControlSettings(p.bindings, {float(p.mouseSensitivity), float(p.stickSensitivity), p.invertY});
}

// Each change applies at once and is saved at once; a file that cannot be
// written is said once, on the screen and in the log, and the run goes on
// with the new value.
void FrontEnd::settingsChanged(const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  Device& device = Device::of(engine_);
  for (const std::string& key : keys) {
    if (key == "display.fullscreen" && player_.fullScreen != device.fullScreen())
      input_.resolution(player_.fullScreen ? device.displayWidth() : options_.width,
                        player_.fullScreen ? device.displayHeight() : options_.height, player_.fullScreen);
    // The quality tuner reads the memory size as each scene starts.
    if (key == "display.quality") input_.memorySize(player_.qualityMemoryMB().value_or(autoMemoryMB_));
  }
  applyPlayerSettings();
  if (options_.settingsPath.empty()) return;
  std::vector<std::pair<std::string, SettingValue>> values = player_.asSettings(), changes;
  for (auto& binding : player_.bindings.asSettings()) values.push_back(std::move(binding));
  for (const auto& [key, value] : values)
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) changes.emplace_back(key, value);
  if (std::optional<std::string> fault = writeSettings(options_.settingsPath, changes)) {
    const std::string line = *fault + "; the new value holds for this run";
    if (!warnedUnsaved_) Log::warning(line);
    warnedUnsaved_ = true;
    settingsScreen_.setWarning(line);
  }
}

}  // namespace

int runWindow(Engine& engine, const WindowOptions& options) {
  FrontEnd frontEnd(engine, options);
  if (!frontEnd.open()) return kWindowUnavailable;
  return frontEnd.run();
}

int driveWindow(Engine& engine, const WindowOptions& options, const std::function<int(DrivenWindow&)>& drive) {
  FrontEnd frontEnd(engine, options);
  if (!frontEnd.open()) return kWindowUnavailable;
  return frontEnd.drive(drive);
}

}  // namespace tw
