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
#include <string>

#include "app/play/player_input.h"
#include "app/play/player_settings.h"
#include "app/render/ad_overlay.h"
#include "app/render/clip_clock.h"
#include "app/render/hud.h"
#include "app/render/hud_draw.h"
#include "app/render/hud_font.h"
#include "app/render/renderer.h"
#include "app/sound/sound_output.h"
#include "app/web/browser.h"
#include "app/web/page_hooks.h"
#include "app/web/touch_router.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/media/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

// See sdl_library_deps.js.
extern "C" void tw_keep_sdl_library_deps();

namespace tw {
namespace {

// The page's data package puts the font at its Debian path, as on the desktop.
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
  WebFrontEnd(Engine& engine, const PlayerSettings& player)
      : engine_(engine), player_(player), input_(PlayerInput::of(engine)), touches_(engine, input_) {}
  bool open();
  // One animation frame.
  void turn();
  void drawFrame();

 private:
  void fitWindow();
  HudCanvas canvas() const;
  // A point in CSS pixels (y down) in canvas units (y up, like the UI's rects).
  Vec2 toCanvas(const HudCanvas& c, float x, float y) const;
  void readEvents(double seconds);
  void handle(const SDL_Event& e);
  void pointerButton(bool down);
  void drawFocus(const HudCanvas& c);
  void applyDeviceRequests();
  void saveIfStored();

  Engine& engine_;
  PlayerSettings player_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  HudFont hudFont_;
  Renderer renderer_;
  HudDraw hudDraw_;
  ClipClock hudClips_;
  PlayerInput& input_;  // every input reaches the game through it, as from the window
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
  bool lookButtonDown_ = false;  // the right mouse button: mouse look
  bool touchedLast_ = false;     // the last pointer input was a finger: ImGui sees no mouse

  bool seenFullScreen_ = false;
  int seenVibrations_ = 0;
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
  if (!renderer_.init(ShaderDialect::Gles300) || !hudDraw_.init(ShaderDialect::Gles300)) return false;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  hudFont_.load();
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init("#version 300 es");

  tw_keep_sdl_library_deps();
  sound_.open();
  sound_.setVolumes(float(player_.masterVolume) / 100.0f, float(player_.musicVolume) / 100.0f,
                    float(player_.effectsVolume) / 100.0f);
  sound_.setAmbienceVolume(float(player_.ambienceVolume) / 100.0f);
  input_.setControlSettings(player_.bindings,
                            {float(player_.mouseSensitivity), float(player_.stickSensitivity), player_.invertY});

  Device& device = Device::of(engine_);
  // The page has no settings screen: the scenes, built from the first frame on, leave their settings buttons out.
  device.setHasSettingsScreen(false);
  // Auto reachability is the browser's: navigator.onLine and its online/offline events.
  device.setAutoReachability([] { return browser::online(); });
  fitWindow();
  seenFullScreen_ = device.fullScreen();
  seenVibrations_ = device.vibrationCount();

  WebDraw* step = engine_.service<WebDraw>();
  if (!step) step = &engine_.add(std::make_unique<WebDraw>());
  step->frontEnd = this;
  return true;
}

// The canvas follows the page's layout (CSS pixels); the drawable is that
// times the display's pixel ratio. The device learns the page's size as the
// screen's, in full screen or not, and the HUD's canvas.
void WebFrontEnd::fitWindow() {
  int width = 0, height = 0;
  browser::canvasSize(width, height);
  if (width != width_ || height != height_ || firstFrame_) {
    width_ = width;
    height_ = height;
    SDL_SetWindowSize(window_, width_, height_);
  }
  const Device& device = Device::of(engine_);
  const bool full = browser::fullScreen();
  if (firstFrame_) {
    input_.screen(width_, height_, width_, height_, full);
    seenFullScreen_ = full;
  } else if (device.screenWidth() != width_ || device.screenHeight() != height_ || device.fullScreen() != full) {
    input_.resolution(width_, height_, full);
    seenFullScreen_ = full;
  }
  const HudCanvas c = canvas();
  input_.canvas(c.size);
  reportHudCanvas(c.origin, c.scale);
}

// Letterboxed at every size: a page smaller than the desktop's least
// letterboxed window is measured as that window, scaled down.
HudCanvas WebFrontEnd::canvas() const {
  const float grow = std::max({1.0f, float(kHudSmallestWidth) / float(width_), float(kHudSmallestHeight) / float(height_)});
  HudCanvas c = hudCanvasFor(int(std::ceil(float(width_) * grow)), int(std::ceil(float(height_) * grow)), player_.hudScale);
  c.scale /= grow;
  return c;
}

Vec2 WebFrontEnd::toCanvas(const HudCanvas& c, float x, float y) const {
  return Vec2(x / c.scale - c.origin.x, c.size.y - (y / c.scale - c.origin.y));
}

void WebFrontEnd::turn() {
  // A hidden page runs nothing, and its time away is not game time.
  if (browser::hidden()) {
    if (!wasHidden_) input_.releaseAll();
    touches_.cancelAll();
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
  readEvents(seconds);
  engine_.frame(seconds);
  sound_.playNew(engine_.scene());
  saveIfStored();
  applyDeviceRequests();
}

void WebFrontEnd::readEvents(double seconds) {
  input_.beginTurn();
  wentDownThisTurn_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERUP && e.type != SDL_FINGERMOTION)
      ImGui_ImplSDL2_ProcessEvent(&e);
    handle(e);
  }
  const HudCanvas c = canvas();
  const Vec2 mouse = toCanvas(c, mouse_.x, mouse_.y);
  // The game's one pointer: the pointer finger while one is down (or has just tapped), else the mouse.
  const bool touchPress = touches_.takePointerPress();
  if (touches_.pointerHeld() || touchPress) input_.enginePointer(touches_.pointerAt(), true);
  else input_.enginePointer(mouse, mouseDown_ || pressLatched_);
  input_.pointer(mouse, wentDownThisTurn_, mouseDown_, c.size);
  input_.padSticks(Vec2(0.0f), Vec2(0.0f));
  input_.endTurn(seconds);
}

void WebFrontEnd::pointerButton(bool down) {
  mouseDown_ = down;
  if (down) pressLatched_ = wentDownThisTurn_ = true;
}

void WebFrontEnd::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) break;
      const std::string name = SDL_GetKeyName(e.key.keysym.sym);
      if (name.empty()) break;
      if (down && name == kNetworkToggleKey) input_.toggleNetwork();
      input_.key(name, down);
      break;
    }
    // Mouse events made up from touches are skipped: the finger events carry them.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      touchedLast_ = false;
      input_.pointerUsed();
      mouse_ = Vec2(float(e.motion.x), float(e.motion.y));
      if (lookButtonDown_) input_.look(float(e.motion.xrel), float(e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      touchedLast_ = false;
      input_.pointerUsed();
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
      input_.pointerUsed(true);
      const HudCanvas c = canvas();
      const Vec2 at = toCanvas(c, e.tfinger.x * float(width_), e.tfinger.y * float(height_));
      const long finger = long(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) touches_.down(finger, at, c.size);
      else if (e.type == SDL_FINGERUP) touches_.up(finger, at, c.size);
      else touches_.move(finger, at, c.size);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input_.releaseAll();
        touches_.cancelAll();
      }
      break;
    default:
      break;
  }
}

void WebFrontEnd::drawFrame() {
  SDL_GL_GetDrawableSize(window_, &drawnWidth_, &drawnHeight_);
  renderer_.playerFieldOfView = float(player_.fieldOfView);
  renderer_.draw(engine_, drawnWidth_, drawnHeight_);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // ImGui's display is the whole page; the HUD's canvas sits in it at its origin.
  const HudCanvas c = canvas();
  setHudDisplay(c, drawnWidth_, drawnHeight_, hudFont_);
  ImGuiIO& io = ImGui::GetIO();
  // Fingers press buttons through the touch router; ImGui sees the mouse only.
  io.MousePos = touchedLast_ ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(mouse_.x / c.scale, mouse_.y / c.scale);
  io.MouseDown[0] = !touchedLast_ && (mouseDown_ || pressLatched_);
  pressLatched_ = false;
  ImGui::NewFrame();
  drawHud(engine_.scene(), c.size, engine_.time(), hudClips_, c.origin, c.window, nullptr,
          [this](Button& button, PointerAction action) { input_.button(button, action); },
          [this](std::string_view control) { return input_.controls().promptWords(control); });
  drawFocus(c);
  drawAds(engine_, c.window, [this](ads::AdNetwork network) { input_.closeAd(network); });
  ImGui::Render();
  hudDraw_.draw(*ImGui::GetDrawData());
}

// The focused button of a screen moved through by keys: a bright frame round
// it. While playing with the keys and mouse, each control shows the key that
// performs it, in a tag along its top edge.
void WebFrontEnd::drawFocus(const HudCanvas& c) {
  for (const PlayerControls::Prompt& p : input_.controls().prompts())
    drawControlPrompt(p.button->gameObject().get<RectTransform>()->rectOn(c.size), p.text, c);
  if (const Button* b = input_.focusedButton())
    drawFocusFrame(b->gameObject().get<RectTransform>()->rectOn(c.size), engine_.time(), c);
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
    EM_ASM({
      if (navigator.vibrate) navigator.vibrate(250);
    });
  }
}

void runTurn(void* frontEnd) { static_cast<WebFrontEnd*>(frontEnd)->turn(); }

}  // namespace

bool startWebFrontEnd(Engine& engine, const PlayerSettings& player) {
  // Lives as long as the page.
  auto* frontEnd = new WebFrontEnd(engine, player);
  if (!frontEnd->open()) return false;
  emscripten_set_main_loop_arg(runTurn, frontEnd, 0, false);
  return true;
}

}  // namespace tw
