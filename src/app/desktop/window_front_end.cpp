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

#include "app/render/ad_overlay.h"
#include "app/render/clip_clock.h"
#include "app/render/frame_fences.h"
#include "app/desktop/gl_driver.h"
#include "app/render/hud.h"
#include "app/play/player_controls.h"
#include "app/render/renderer.h"
#include "app/render/screenshot.h"
#include "app/desktop/sound_output.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/media/render_settings.h"

namespace tw {
namespace {

constexpr const char* kHudFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kHudFontPixels = 24.0f;
// The UI is laid out on a canvas this many units high and as wide as the
// window's shape makes it, drawn scaled by window height / canvas height, so a
// larger window (full screen on a large display) shows the same HUD, only
// larger. A window less high than this draws one unit a pixel, keeping text
// at the size it was written for.
constexpr float kCanvasHeight = 720.0f;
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
  FrontEnd(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options), controls_(engine) {}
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
  void present();
  WindowDraw& installDrawStep();
  void readEvents();
  void handle(const SDL_Event& e);
  void pointerAt(float x, float y) { pointer_ = Vec2(x, y); }
  void pointerButton(bool down);
  void reportScreen();
  // Window pixels per canvas unit, and the canvas's size in its units.
  float canvasScale() const;
  Vec2 canvasSize() const;
  void reportCanvas();
  void fitFont(float pixelsPerUnit);
  void applyDeviceRequests();

  Engine& engine_;
  const WindowOptions& options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool imgui_ = false;
  bool hudFont_ = false;
  float fontPixels_ = kHudFontPixels;  // the size the HUD font is rasterised at
  bool rendererReady_ = false;
  Renderer renderer_;
  FrameFences fences_;
  ClipClock hudClips_;
  PlayerControls controls_;
  SoundOutput sound_;
  std::vector<SDL_GameController*> controllers_;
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

  // A key that goes down and up within one turn keeps its release for the
  // next turn, so the frame still sees it go down (and not stay held).
  std::set<std::string> downThisTurn_;
  std::vector<std::string> deferredUps_;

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
  if (!(rendererReady_ = renderer_.init())) return false;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  imgui_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // runs and tests leave no imgui.ini behind
  io.LogFilename = nullptr;
  std::error_code missing;
  if ((hudFont_ = std::filesystem::exists(kHudFont, missing))) io.Fonts->AddFontFromFileTTF(kHudFont, kHudFontPixels);
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init("#version 330 core");

  // Controllers carry vibration; none is no loss.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  sound_.open();
  reportScreen();
  return true;
}

// The device learns what the screen is; from then on its changes are requests.
void FrontEnd::reportScreen() {
  Device& device = Device::of(engine_);
  SDL_DisplayMode display;
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &display) == 0)
    device.setDisplaySize(display.w, display.h);
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (device.screenWidth() != width || device.screenHeight() != height || device.fullScreen() != options_.fullScreen)
    device.setResolution(width, height, options_.fullScreen);
  seenFullScreen_ = device.fullScreen();
  seenWidth_ = device.screenWidth();
  seenHeight_ = device.screenHeight();
  seenVibrations_ = device.vibrationCount();
  reportCanvas();
}

float FrontEnd::canvasScale() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return std::max(1.0f, float(height) / kCanvasHeight);
}

Vec2 FrontEnd::canvasSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return Vec2(float(std::max(width, 1)), float(std::max(height, 1))) / canvasScale();
}

// Game code lays out, hit-tests and slides the UI in canvas units.
void FrontEnd::reportCanvas() { Device::of(engine_).setCanvasSize(canvasSize()); }

// The HUD font is rasterised at the size its text is drawn in pixels, so text
// stays sharp on a large window; its sizes stay in canvas units. Call between
// the backends' new frame and ImGui's.
void FrontEnd::fitFont(float pixelsPerUnit) {
  const float pixels = std::round(kHudFontPixels * pixelsPerUnit);
  if (!hudFont_ || pixels == fontPixels_) return;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  io.Fonts->AddFontFromFileTTF(kHudFont, pixels);
  io.FontGlobalScale = kHudFontPixels / pixels;
  fontPixels_ = pixels;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

FrontEnd::~FrontEnd() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (rendererReady_) renderer_.shutdown();
  if (gl_) {
    fences_.release();
    SDL_GL_DeleteContext(gl_);
  }
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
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
  for (int frame = 1; options_.frames < 0 || frame <= options_.frames; ++frame) {
    if (options_.beforeFrame) options_.beforeFrame(frame);
    readEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has no previous one to measure from.
    const double seconds = frame == 1 ? engine_.config().frameTime
                                      : std::clamp(double(now - before) / ticksPerSecond, 0.0, kLongestFrame);
    before = now;
    engine_.frame(seconds);
    sound_.playNew(engine_.scene());

    const bool last = closeRequested_ || engine_.quitRequested() || frame == options_.frames;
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
  for (const std::string& key : deferredUps_) engine_.input().queueKeyUp(key);
  deferredUps_.clear();
  downThisTurn_.clear();
  wentDownThisTurn_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    handle(e);
  }
  // The engine's pointer is in canvas units, up from the bottom left like the UI's rects.
  reportCanvas();
  const float scale = canvasScale();
  const Vec2 canvas = canvasSize();
  const Vec2 canvasPointer(pointer_.x / scale, canvas.y - pointer_.y / scale);
  engine_.input().setPointer(canvasPointer, pointerDown_ || pressLatched_);
  controls_.pointer(canvasPointer, wentDownThisTurn_, pointerDown_, canvas);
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
      if (!e.key.repeat) {
        std::string name = SDL_GetKeyName(e.key.keysym.sym);
        if (name.empty()) break;
        if (name == kNetworkToggleKey) Device::of(engine_).toggleNetwork();
        controls_.keyDown(name);
        downThisTurn_.insert(name);
        engine_.input().queueKeyDown(std::move(name));
      }
      break;
    case SDL_KEYUP: {
      std::string name = SDL_GetKeyName(e.key.keysym.sym);
      if (downThisTurn_.count(name)) deferredUps_.push_back(std::move(name));
      else engine_.input().queueKeyUp(name);
      break;
    }
    // Mouse events that SDL makes up from touches are skipped: the finger events carry them.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointerAt(float(e.motion.x), float(e.motion.y));
      if (lookButtonDown_) controls_.look(float(e.motion.xrel), float(e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_LEFT) {
        pointerAt(float(e.button.x), float(e.button.y));
        pointerButton(e.type == SDL_MOUSEBUTTONDOWN);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        lookButtonDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      }
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      pointerAt(e.tfinger.x * float(width), e.tfinger.y * float(height));
      if (e.type != SDL_FINGERMOTION) pointerButton(e.type == SDL_FINGERDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
        SDL_GameControllerClose(c);
        return true;
      });
      break;
    default:
      break;
  }
}

void FrontEnd::drawFrame() {
  fences_.waitForRoom();
  SDL_GL_GetDrawableSize(window_, &drawnWidth_, &drawnHeight_);
  static const RenderSettings kDefaults;
  const RenderSettings* settings = engine_.service<RenderSettings>();
  renderer_.draw(engine_.scene(), settings ? *settings : kDefaults, engine_.time(), drawnWidth_, drawnHeight_);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // ImGui works in canvas units (y down); the backend maps them onto the drawable.
  ImGuiIO& io = ImGui::GetIO();
  const Vec2 screen = canvasSize();
  const float scale = canvasScale();
  io.DisplaySize = ImVec2(screen.x, screen.y);
  io.DisplayFramebufferScale = ImVec2(float(drawnWidth_) / screen.x, float(drawnHeight_) / screen.y);
  fitFont(float(drawnHeight_) / screen.y);
  // The backend polls the mouse, and only with focus; the pointer tracked from
  // events works for touches and windows without focus too.
  io.MousePos = ImVec2(pointer_.x / scale, pointer_.y / scale);
  io.MouseDown[0] = pointerDown_ || pressLatched_;
  pressLatched_ = false;
  ImGui::NewFrame();
  drawHud(engine_.scene(), screen, engine_.time(), hudClips_);
  drawAds(engine_, screen);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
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
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, 0xC000, 0xC000, 250);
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
