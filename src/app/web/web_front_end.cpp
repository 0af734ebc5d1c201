#include "app/web/web_front_end.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <emscripten.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ad_overlay.h"
#include "app/clip_clock.h"
#include "app/hud.h"
#include "app/player_controls.h"
#include "app/renderer.h"
#include "app/sound_output.h"
#include "app/web/browser.h"
#include "app/web/touch_router.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/media/render_settings.h"

// See sdl_library_deps.js.
extern "C" void tw_keep_sdl_library_deps();

namespace tw {
namespace {

// The page's data package puts the font at its Debian path, as on the desktop.
constexpr const char* kHudFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kHudFontPixels = 24.0f;
// The HUD's canvas is this many units high, drawn scaled by the page's height
// / this, as in the desktop window; but where the desktop window keeps one
// unit a pixel below that height, the page shrinks the canvas too, since a
// phone held sideways is 360 to 430 CSS pixels high and the game's screens are
// laid out on 1280 x 720 units: unshrunk, its buttons would lie off the screen.
constexpr float kCanvasHeight = 720.0f;
constexpr double kLongestFrame = 0.25;  // a stalled page counts as this much time
constexpr const char* kNetworkToggleKey = "F6";

class WebFrontEnd;

class WebDraw : public FrameSystem {
 public:
  void draw() override;
  WebFrontEnd* frontEnd = nullptr;
};

class WebFrontEnd {
 public:
  explicit WebFrontEnd(Engine& engine) : engine_(engine), controls_(engine), touches_(engine) {}
  bool open();
  // One animation frame.
  void turn();
  void drawFrame();

 private:
  void fitWindow();
  void readEvents();
  void handle(const SDL_Event& e);
  void pointerButton(bool down);
  float canvasScale() const { return float(height_) / kCanvasHeight; }
  Vec2 canvasSize() const { return Vec2(float(width_), float(height_)) / canvasScale(); }
  // A point in CSS pixels (y down) in canvas units (y up).
  Vec2 toCanvas(float x, float y) const;
  void fitFont(float pixelsPerUnit);
  void applyDeviceRequests();
  void saveIfStored();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool hudFont_ = false;
  float fontPixels_ = kHudFontPixels;
  Renderer renderer_;
  ClipClock hudClips_;
  PlayerControls controls_;
  TouchRouter touches_;
  SoundOutput sound_;
  int width_ = 1, height_ = 1;  // CSS pixels
  int drawnWidth_ = 1, drawnHeight_ = 1;
  double before_ = 0.0;
  bool firstFrame_ = true;
  bool wasHidden_ = false;
  long savesSeen_ = 0;

  // The mouse, in CSS pixels (y down); a press is latched until the HUD has seen it.
  Vec2 mouse_{-FLT_MAX};
  bool mouseDown_ = false;
  bool pressLatched_ = false;
  bool wentDownThisTurn_ = false;
  bool lookButtonDown_ = false;
  bool touchedLast_ = false;  // the last pointer input was a finger: ImGui sees no mouse

  std::set<std::string> downThisTurn_;
  std::vector<std::string> deferredUps_;

  bool seenFullScreen_ = false;
  int seenWidth_ = 0, seenHeight_ = 0, seenVibrations_ = 0;
};

void WebDraw::draw() {
  if (frontEnd) frontEnd->drawFrame();
}

bool WebFrontEnd::open() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Log::error(std::string("page: SDL cannot start its video (") + SDL_GetError() + ")");
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  browser::canvasSize(width_, height_);
  window_ = SDL_CreateWindow("Tidewrack", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width_, height_,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::error(std::string("page: no canvas window (") + SDL_GetError() + ")");
    return false;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    Log::error(std::string("page: no WebGL 2 context (") + SDL_GetError() + ")");
    return false;
  }
  if (!renderer_.init(ShaderDialect::Gles300)) return false;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::error_code missing;
  if ((hudFont_ = std::filesystem::exists(kHudFont, missing))) io.Fonts->AddFontFromFileTTF(kHudFont, kHudFontPixels);
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init("#version 300 es");

  tw_keep_sdl_library_deps();
  sound_.open();
  Device& device = Device::of(engine_);
  // Auto reachability is the browser's: navigator.onLine and its online/offline events.
  device.setAutoReachability([] { return browser::online(); });
  fitWindow();
  seenFullScreen_ = device.fullScreen();
  seenWidth_ = device.screenWidth();
  seenHeight_ = device.screenHeight();
  seenVibrations_ = device.vibrationCount();

  WebDraw* step = engine_.service<WebDraw>();
  if (!step) step = &engine_.add(std::make_unique<WebDraw>());
  step->frontEnd = this;
  return true;
}

// The canvas follows the page's layout (CSS pixels); the drawable is that
// times the display's pixel ratio. The device learns the new size as the
// screen's, full screen or not.
void WebFrontEnd::fitWindow() {
  int width = 0, height = 0;
  browser::canvasSize(width, height);
  const bool full = browser::fullScreen();
  Device& device = Device::of(engine_);
  if (width != width_ || height != height_ || firstFrame_) {
    width_ = width;
    height_ = height;
    SDL_SetWindowSize(window_, width_, height_);
  }
  if (device.screenWidth() != width_ || device.screenHeight() != height_ || device.fullScreen() != full) {
    device.setResolution(width_, height_, full);
    seenFullScreen_ = full;
    seenWidth_ = width_;
    seenHeight_ = height_;
  }
  device.setCanvasSize(canvasSize());
}

Vec2 WebFrontEnd::toCanvas(float x, float y) const {
  const float scale = canvasScale();
  return Vec2(x / scale, canvasSize().y - y / scale);
}

void WebFrontEnd::turn() {
  // A hidden page runs nothing, and its time away is not game time.
  if (browser::hidden()) {
    wasHidden_ = true;
    return;
  }
  const double now = emscripten_get_now() / 1000.0;
  const double seconds = firstFrame_ || wasHidden_ ? engine_.config().frameTime
                                                   : std::clamp(now - before_, 0.0, kLongestFrame);
  before_ = now;
  wasHidden_ = false;
  fitWindow();
  firstFrame_ = false;
  readEvents();
  engine_.frame(seconds);
  sound_.playNew(engine_.scene());
  saveIfStored();
  applyDeviceRequests();
}

void WebFrontEnd::readEvents() {
  for (const std::string& key : deferredUps_) engine_.input().queueKeyUp(key);
  deferredUps_.clear();
  downThisTurn_.clear();
  wentDownThisTurn_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERUP && e.type != SDL_FINGERMOTION)
      ImGui_ImplSDL2_ProcessEvent(&e);
    handle(e);
  }
  const Vec2 canvas = canvasSize();
  const Vec2 mouse = toCanvas(mouse_.x, mouse_.y);
  // The game's one pointer: the pointer finger while one is down (or has just tapped), else the mouse.
  const bool touchPress = touches_.takePointerPress();
  if (touches_.pointerHeld() || touchPress) engine_.input().setPointer(touches_.pointerAt(), true);
  else engine_.input().setPointer(mouse, mouseDown_ || pressLatched_);
  controls_.pointer(mouse, wentDownThisTurn_, mouseDown_, canvas);
}

void WebFrontEnd::pointerButton(bool down) {
  mouseDown_ = down;
  if (down) pressLatched_ = wentDownThisTurn_ = true;
}

void WebFrontEnd::handle(const SDL_Event& e) {
  switch (e.type) {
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
    // Mouse events made up from touches are skipped: the finger events carry them.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      touchedLast_ = false;
      mouse_ = Vec2(float(e.motion.x), float(e.motion.y));
      if (lookButtonDown_) controls_.look(float(e.motion.xrel), float(e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      touchedLast_ = false;
      if (e.button.button == SDL_BUTTON_LEFT) {
        mouse_ = Vec2(float(e.button.x), float(e.button.y));
        pointerButton(e.type == SDL_MOUSEBUTTONDOWN);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        lookButtonDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      touchedLast_ = true;
      const Vec2 at = toCanvas(e.tfinger.x * float(width_), e.tfinger.y * float(height_));
      const long finger = long(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) touches_.down(finger, at, canvasSize());
      else if (e.type == SDL_FINGERUP) touches_.up(finger, at, canvasSize());
      else touches_.move(finger, at, canvasSize());
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) touches_.cancelAll();
      break;
    default:
      break;
  }
}

void WebFrontEnd::fitFont(float pixelsPerUnit) {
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

void WebFrontEnd::drawFrame() {
  SDL_GL_GetDrawableSize(window_, &drawnWidth_, &drawnHeight_);
  static const RenderSettings kDefaults;
  const RenderSettings* settings = engine_.service<RenderSettings>();
  renderer_.draw(engine_.scene(), settings ? *settings : kDefaults, engine_.time(), drawnWidth_, drawnHeight_);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  const Vec2 screen = canvasSize();
  const float scale = canvasScale();
  io.DisplaySize = ImVec2(screen.x, screen.y);
  io.DisplayFramebufferScale = ImVec2(float(drawnWidth_) / screen.x, float(drawnHeight_) / screen.y);
  fitFont(float(drawnHeight_) / screen.y);
  // Fingers press buttons through the touch router; ImGui sees the mouse only.
  io.MousePos = touchedLast_ ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(mouse_.x / scale, mouse_.y / scale);
  io.MouseDown[0] = !touchedLast_ && (mouseDown_ || pressLatched_);
  pressLatched_ = false;
  ImGui::NewFrame();
  drawHud(engine_.scene(), screen, engine_.time(), hudClips_);
  drawAds(engine_, screen);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Each committed save goes on to IndexedDB at once.
void WebFrontEnd::saveIfStored() {
  const PreferenceStore* store = engine_.service<PreferenceStore>();
  if (!store || store->savesCommitted() == savesSeen_) return;
  savesSeen_ = store->savesCommitted();
  browser::saveFiles();
}

// Full screen goes through the browser (which grants it within an input
// event); a vibration goes to the phone's vibration motor where there is one.
void WebFrontEnd::applyDeviceRequests() {
  const Device* device = engine_.service<Device>();
  if (!device) return;
  if (device->fullScreen() != seenFullScreen_) {
    seenFullScreen_ = device->fullScreen();
    browser::requestFullScreen(seenFullScreen_);
  }
  if (device->vibrationCount() != seenVibrations_) {
    seenVibrations_ = device->vibrationCount();
    EM_ASM({ if (navigator.vibrate) navigator.vibrate(250); });
  }
}

void runTurn(void* frontEnd) { static_cast<WebFrontEnd*>(frontEnd)->turn(); }

}  // namespace

bool startWebFrontEnd(Engine& engine) {
  // Lives as long as the page.
  auto* frontEnd = new WebFrontEnd(engine);
  if (!frontEnd->open()) return false;
  emscripten_set_main_loop_arg(runTurn, frontEnd, 0, false);
  return true;
}

}  // namespace tw
