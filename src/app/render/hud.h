#pragma once
// The HUD: the scene's UI model drawn with ImGui at its rect positions, active
// objects only, parents before children. Text labels are text (collection
// labels pop in and fade out as their animation plays), images are fill
// gauges and panels in colours their sprite names suggest, buttons are
// buttons, dimmed when not interactable, the joystick is a ring and knob, and
// an element whose animator plays pulses. The pointer reaches only the button
// of the topmost element under it that takes pointer hits (see
// pointer_hit.h); going down on that button queues its press and coming up
// its release (UiInput runs them in the next frame's input step, and the
// button decides whether it is usable). The HUD holds no game state.

#include <functional>
#include <string>
#include <vector>

#include "app/render/clip_clock.h"
#include "app/render/hud_font.h"
#include "app/render/prompt_text.h"
#include "platform/core/math.h"
#include "platform/ui/ui_input.h"

namespace tw {

class Button;
class GameObject;
class Scene;
struct Rect;

// Where the HUD's presses and releases go: straight to UiInput when empty; a
// front end that hands all its input through one door passes its own.
using ButtonHandler = std::function<void(Button&, PointerAction)>;

// The HUD is laid out for a 1280 x 720 canvas. A window at least 800 x 450
// draws that canvas as large as it fits, centred, with the game's view
// filling the bands beside it (letterboxed), so no control is ever outside
// the window and the layout keeps its proportions. A smaller window (a test's)
// lays the canvas out at its own size, one unit a pixel. A player's HUD scale
// (`percent`, other than 100) multiplies the scale, never so far that the
// canvas is smaller than the largest panel needs (960 x 560) nor below half;
// the canvas then spans the whole window.
inline constexpr float kHudCanvasWidth = 1280.0f, kHudCanvasHeight = 720.0f;
inline constexpr int kHudSmallestWidth = 800, kHudSmallestHeight = 450;

struct HudCanvas {
  Vec2 size;     // the canvas, in its units
  float scale;   // window pixels per canvas unit
  Vec2 origin;   // the canvas's top-left corner in the window, in canvas units (y down)
  Vec2 window;   // the whole window, in canvas units
};
HudCanvas hudCanvasFor(int windowWidth, int windowHeight, int percent = 100);

// What the HUD drew, for layout checks: every visible text (its drawn extent)
// and control (button, gauge, joystick), in drawing order, in ImGui's
// coordinates (canvas units, y down).
struct HudBox {
  const GameObject* object = nullptr;
  bool text = false;   // a text's drawn extent, else a control's rectangle
  Vec2 min{0.0f}, max{0.0f};
  float boxWidth = 0.0f, boxHeight = 0.0f;  // a text's own box
  float widestWord = 0.0f;                  // a text's longest word at its size
  float lineWidth = 0.0f;                   // a text on one line at its size
  int order = 0;                            // its element's place in drawing order
};
struct HudLayout {
  std::vector<HudBox> boxes;
  // Drawn panels (an image behind other elements) with their place in drawing order.
  std::vector<std::pair<const GameObject*, int>> panels;
};

// Draw the UI of `scene` on a canvas of this size (ImGui draws in canvas units)
// at game time `time`; `clips` follows the labels' animations. `origin` is
// where the canvas starts in ImGui's display (the letterbox's band), and a
// veil covers `display` (all of ImGui's display; zero: the canvas). With
// `layout`, what is drawn is recorded there as well. `press` takes the
// buttons' presses and releases (see ButtonHandler). Texts and tips that
// name a control show it as `words` says (see prompt_text.h). Call between
// ImGui::NewFrame() and ImGui::Render().
void drawHud(Scene& scene, const Vec2& screen, double time, ClipClock& clips, const Vec2& origin = Vec2(0.0f),
             const Vec2& display = Vec2(0.0f), HudLayout* layout = nullptr, const ButtonHandler& press = {},
             const PromptWords& words = {});

// The line of advice a tip sprite stands for, with its controls named as
// `words` says; empty for a sprite that is no tip.
std::string tipLine(const std::string& sprite, const PromptWords& words = {});

// A control's key or pad button ("Hold [Space]") in a tag along the top edge
// of its rectangle (canvas units, y up), over everything else.
void drawControlPrompt(const Rect& control, const std::string& text, const HudCanvas& c);

// The bright frame round a screen's focused control (canvas units, y up),
// glowing with game time `time`, over everything else.
void drawFocusFrame(const Rect& control, double time, const HudCanvas& c);

// ImGui's display for a frame: the whole drawable of this many pixels, with
// the HUD's canvas in it at its origin and `font` fitted to its drawn size.
// Call before ImGui::NewFrame().
void setHudDisplay(const HudCanvas& c, int drawnWidth, int drawnHeight, HudFont& font);

}  // namespace tw
