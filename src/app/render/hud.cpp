#include "app/render/hud.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/render/prompt_text.h"
#include "game/state/resource_kinds.h"
#include "platform/addons/joystick.h"
#include "platform/media/animation_player.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"

namespace tw {
namespace {

// Sprites have no pictures: a word in the name picks the colour a player
// expects (health red, thirst blue, hunger orange, ...); other names a steady
// muted colour of their own, and no name a dark translucent panel.
struct SpriteColour {
  const char* word;
  ImVec4 colour;
};
const SpriteColour kSpriteColours[] = {
    {"health", {0.85f, 0.2f, 0.2f, 1.0f}},  {"thirst", {0.25f, 0.55f, 0.95f, 1.0f}},
    {"water", {0.25f, 0.55f, 0.95f, 1.0f}}, {"hunger", {0.95f, 0.6f, 0.2f, 1.0f}},
    {"food", {0.95f, 0.6f, 0.2f, 1.0f}},    {"force", {0.98f, 0.8f, 0.2f, 1.0f}},
    {"blood", {0.6f, 0.0f, 0.0f, 0.45f}},   {"drop", {0.7f, 0.85f, 1.0f, 0.3f}},
    {"progress", {0.3f, 0.8f, 0.4f, 1.0f}}, {"load", {0.3f, 0.8f, 0.4f, 1.0f}},
    // A pointing hand (the tutorial's) highlights what it points at without hiding its label.
    {"hand", {1.0f, 1.0f, 1.0f, 0.3f}},
    // A screen that holds the game darkens it (see kVeilAlpha).
    {"veil", {0.02f, 0.05f, 0.09f, 1.0f}},
    // Tips are lines of advice on a steady dark strip.
    {"tip-", {0.06f, 0.1f, 0.14f, 1.0f}},
};

ImU32 spriteColor(const Sprite& sprite, float alpha) {
  if (sprite.empty()) return ImGui::GetColorU32(ImVec4(0.1f, 0.14f, 0.18f, alpha * 0.8f));
  std::string lower = sprite;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const SpriteColour& s : kSpriteColours)
    if (lower.find(s.word) != std::string::npos) {
      ImVec4 c = s.colour;
      c.w *= alpha;
      return ImGui::GetColorU32(c);
    }
  const float hue = static_cast<float>(std::hash<std::string>{}(sprite) % 360) / 360.0f;
  ImVec4 c = ImColor::HSV(hue, 0.45f, 0.7f);
  c.w = alpha;
  return ImGui::GetColorU32(c);
}

// `reachable`: the pointer reaches this button (nothing that takes pointer hits lies over it).
void drawButton(Button& button, const Image* image, ImVec2 min, ImVec2 max, bool reachable, ImDrawList& draw,
                const ButtonHandler& press) {
  if (max.x <= min.x || max.y <= min.y) return;  // ImGui refuses empty items
  const bool usable = button.usable();
  ImU32 color = spriteColor(image ? image->sprite : Sprite{}, usable ? 0.9f : 0.35f);
  draw.AddRectFilled(min, max, color, 6.0f);
  // A button held down stays an item until it is let go, so its release still comes.
  if (reachable || button.pressed()) {
    ImGui::SetCursorScreenPos(min);
    ImGui::PushID(&button);
    ImGui::InvisibleButton("button", ImVec2(max.x - min.x, max.y - min.y));
    const auto hand = [&](PointerAction action) {
      if (press) press(button, action);
      else UiInput::current().queue(button, action);
    };
    if (ImGui::IsItemActivated()) hand(PointerAction::Press);
    if (ImGui::IsItemDeactivated()) hand(PointerAction::Release);
    if (usable && ImGui::IsItemActive()) draw.AddRectFilled(min, max, IM_COL32(0, 0, 0, 90), 6.0f);
    else if (usable && ImGui::IsItemHovered()) draw.AddRectFilled(min, max, IM_COL32(255, 255, 255, 40), 6.0f);
    ImGui::PopID();
  }
  draw.AddRect(min, max, IM_COL32(255, 255, 255, usable ? 160 : 60), 6.0f, 0, 1.5f);
}

// A gauge fills along its long side: from the left, or from the bottom when it stands upright.
// Only a gauge that is not full shows its dark empty part: a full image in a
// see-through colour (blood, drops, a pointing hand) tints what lies under it.
// An image over (nearly) the whole screen is a veil: the game's view shows
// through it (the grown raft behind the cleared screen).
constexpr float kVeilShare = 0.9f, kVeilAlpha = 0.45f, kPanelAlpha = 0.85f;

bool coversScreen(const RectTransform& rect, const Vec2& screen) {
  const Image* image = rect.gameObject().get<Image>();
  const Vec2 size = rect.rectOn(screen).size();
  return image && image->enabled() && image->raycastTarget && size.x * size.y >= kVeilShare * screen.x * screen.y;
}

void drawGauge(const Image& image, ImVec2 min, ImVec2 max, const Vec2& screen, ImDrawList& draw) {
  const float fill = image.fillAmount;
  const float share = (max.x - min.x) * (max.y - min.y) / std::max(1.0f, screen.x * screen.y);
  if (fill < 1.0f) draw.AddRectFilled(min, max, IM_COL32(0, 0, 0, 110), 4.0f);
  if (fill <= 0.0f) return;
  const bool upright = max.y - min.y > max.x - min.x;
  const ImVec2 from = upright ? ImVec2(min.x, max.y - (max.y - min.y) * fill) : min;
  const ImVec2 to = upright ? max : ImVec2(min.x + (max.x - min.x) * fill, max.y);
  draw.AddRectFilled(from, to, spriteColor(image.sprite, share >= kVeilShare ? kVeilAlpha : kPanelAlpha), 4.0f);
}

// Tip sprites are pictures of a line of advice: the HUD writes the line,
// naming the controls it speaks of (see prompt_text.h).
struct TipCaption {
  const char* sprite;
  const char* words;
};
const TipCaption kTipCaptions[] = {
    {"tip-throw", "Tip: hold {Throw} and let go; the hook brings back what it touches"},
    {"tip-craft", "Tip: open the inventory with {Inventory}, turn debris into wood and grass, then craft"},
    {"tip-drink", "Tip: drink and eat before the thirst and hunger gauges run out; {Inventory} opens the inventory"},
    {"tip-shark", "Tip: when the shark bites the raft, take the spear with {Spear} and thrust with {Thrust}"},
    {"tip-build", "Tip: when a quest's three counts are met, take the hammer with {Hammer} and build with {Build}"},
};

const char* tipCaption(const Sprite& sprite) {
  for (const TipCaption& t : kTipCaptions)
    if (sprite == t.sprite) return t.words;
  return nullptr;
}

// A collection label announces a catch: it pops in when its animation plays,
// rises a little and fades out after kLabelSeconds.
constexpr double kLabelSeconds = 2.5, kPopSeconds = 0.25, kFadeSeconds = 0.7;

bool isCollectionLabel(const GameObject& o) {
  for (const ResourceKind& k : kResourceKinds)
    if (k.labelTag && o.tag() == k.labelTag) return true;
  return false;
}

// `since`: seconds since the label's animation last started, negative when it never played.
// `backed`: a label on its own gets a dark backing so it reads over the sky.
// `scale`: the text's size over its font size (titles are larger).
// Returns where the text starts before it rises or pops.
ImVec2 drawLabel(const std::string& words, int fontSize, ImVec2 min, ImVec2 max, double since, bool backed, float scale,
                 ImDrawList& draw) {
  float alpha = 1.0f, rise = 0.0f;
  ImFont* font = ImGui::GetFont();
  const float restSize = static_cast<float>(fontSize > 0 ? fontSize : 14) * scale;
  const ImVec2 restExtent = font->CalcTextSizeA(restSize, FLT_MAX, std::max(0.0f, max.x - min.x), words.c_str());
  const ImVec2 rest((min.x + max.x - restExtent.x) * 0.5f, (min.y + max.y - restExtent.y) * 0.5f);
  if (since >= 0.0) {
    if (since > kLabelSeconds) return rest;
    if (since < kPopSeconds) scale *= 1.0f + 0.6f * float(1.0 - since / kPopSeconds);
    rise = float(since / kLabelSeconds) * 6.0f;  // a little: the labels stand in rows
    if (since > kLabelSeconds - kFadeSeconds) alpha = float((kLabelSeconds - since) / kFadeSeconds);
  }
  const float size = static_cast<float>(fontSize > 0 ? fontSize : 14) * scale;
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, std::max(0.0f, max.x - min.x), words.c_str());
  const ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f - rise);
  const auto a = [alpha](int v) { return ImU32(float(v) * alpha); };
  if (backed)
    draw.AddRectFilled(ImVec2(at.x - 6.0f, at.y - 2.0f), ImVec2(at.x + extent.x + 6.0f, at.y + extent.y + 2.0f),
                       IM_COL32(0, 0, 0, a(110)), 4.0f);
  const float wrap = std::max(0.0f, max.x - min.x);
  draw.AddText(font, size, ImVec2(at.x + 1.0f, at.y + 1.0f), IM_COL32(0, 0, 0, a(170)), words.c_str(), nullptr, wrap);
  draw.AddText(font, size, at, IM_COL32(255, 255, 255, a(255)), words.c_str(), nullptr, wrap);
  return rest;
}

// A title is drawn this much larger than its font size, in a band this many
// times its drawn size high.
constexpr float kTitleScale = 1.5f, kTitleBand = 1.8f;

bool holdsElements(const GameObject& o) {
  for (const GameObject* child : o.children())
    if (child->activeInHierarchy() && child->get<RectTransform>()) return true;
  return false;
}

// The on-screen joystick: a ring and its knob where the stick is.
void drawJoystick(const Joystick& stick, ImVec2 min, ImVec2 max, ImDrawList& draw) {
  const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
  const float radius = std::min(max.x - min.x, max.y - min.y) * 0.5f;
  const Vec2 v = stick.value();
  draw.AddCircleFilled(centre, radius, IM_COL32(0, 0, 0, 70), 40);
  draw.AddCircle(centre, radius, IM_COL32(255, 255, 255, 140), 40, 2.0f);
  draw.AddCircleFilled(ImVec2(centre.x + v.x * radius, centre.y - v.y * radius), radius * 0.4f,
                       IM_COL32(255, 255, 255, 150), 32);
}

// An element whose animator is on and playing pulses to draw the eye.
void drawPulse(ImVec2 min, ImVec2 max, double time, ImDrawList& draw) {
  const float glow = 0.5f + 0.5f * float(std::sin(time * 6.0));
  draw.AddRect(ImVec2(min.x - 3.0f, min.y - 3.0f), ImVec2(max.x + 3.0f, max.y + 3.0f),
               IM_COL32(255, 230, 120, int(80.0f + 150.0f * glow)), 8.0f, 0, 3.0f);
}

// The width of a text's longest word, and of the whole text on one line, at `size`.
std::pair<float, float> textWidths(ImFont& font, float size, const std::string& text) {
  float widest = 0.0f;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start)
      widest = std::max(widest, font.CalcTextSizeA(size, FLT_MAX, 0.0f, text.data() + start, text.data() + end).x);
    start = end + 1;
  }
  return {widest, font.CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str()).x};
}

bool isDecoration(const Image& image) {
  return (ImGui::ColorConvertU32ToFloat4(spriteColor(image.sprite, 1.0f)).w < 1.0f) || !image.raycastTarget;
}

}  // namespace

std::string tipLine(const Sprite& sprite, const PromptWords& words) {
  const char* caption = tipCaption(sprite);
  return caption ? withPrompts(caption, words) : std::string();
}

void drawControlPrompt(const Rect& control, const std::string& text, const HudCanvas& c) {
  const float size = 15.0f;
  ImFont* font = ImGui::GetFont();
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
  const ImVec2 at(c.origin.x + (control.min.x + control.max.x - extent.x) * 0.5f,
                  c.origin.y + c.size.y - control.max.y + 3.0f);
  ImDrawList& draw = *ImGui::GetForegroundDrawList();
  draw.AddRectFilled(ImVec2(at.x - 4.0f, at.y - 1.0f), ImVec2(at.x + extent.x + 4.0f, at.y + extent.y + 1.0f),
                     IM_COL32(0, 0, 0, 150), 4.0f);
  draw.AddText(font, size, at, IM_COL32(255, 240, 200, 255), text.c_str());
}

void drawFocusFrame(const Rect& control, double time, const HudCanvas& c) {
  const float glow = 0.6f + 0.4f * float(std::sin(time * 5.0));
  const Vec2 o = c.origin;
  ImGui::GetForegroundDrawList()->AddRect(ImVec2(o.x + control.min.x - 4.0f, o.y + c.size.y - control.max.y - 4.0f),
                                          ImVec2(o.x + control.max.x + 4.0f, o.y + c.size.y - control.min.y + 4.0f),
                                          IM_COL32(255, 220, 90, int(255.0f * glow)), 8.0f, 0, 4.0f);
}

void setHudDisplay(const HudCanvas& c, int drawnWidth, int drawnHeight, HudFont& font) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(c.window.x, c.window.y);
  io.DisplayFramebufferScale = ImVec2(float(drawnWidth) / c.window.x, float(drawnHeight) / c.window.y);
  font.fit(float(drawnHeight) / c.window.y);
}

HudCanvas hudCanvasFor(int windowWidth, int windowHeight, int percent) {
  const Vec2 window(float(std::max(windowWidth, 1)), float(std::max(windowHeight, 1)));
  const bool small = windowWidth < kHudSmallestWidth || windowHeight < kHudSmallestHeight;
  const float base = small ? 1.0f : std::min(window.x / kHudCanvasWidth, window.y / kHudCanvasHeight);
  if (percent == 100 || percent <= 0) {
    if (small) return {window, 1.0f, Vec2(0.0f), window};
    const Vec2 size(kHudCanvasWidth, kHudCanvasHeight), inUnits = window / base;
    return {size, base, (inUnits - size) * 0.5f, inUnits};
  }
  constexpr float kLeastWidth = 960.0f, kLeastHeight = 560.0f;
  const float most = std::max(base, std::min(window.x / kLeastWidth, window.y / kLeastHeight));
  const float scale = std::clamp(base * float(percent) / 100.0f, std::min(base, 0.5f * base), most);
  return {window / scale, scale, Vec2(0.0f), window / scale};
}

void drawHud(Scene& scene, const Vec2& screen, double time, ClipClock& clips, const Vec2& origin,
             const Vec2& displaySize, HudLayout* layout, const ButtonHandler& press, const PromptWords& words) {
  const Vec2 display = displaySize.x > 0.0f ? displaySize : screen;
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(display.x, display.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
  ImGui::Begin("hud", nullptr, kFlags);
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const Button* reachable = buttonAtPointer(scene, screen, Vec2(mouse.x - origin.x, screen.y - (mouse.y - origin.y)));
  // UI elements from the scene's class index, by layer and then in their objects' creation order (later ones on top).
  std::vector<const RectTransform*> elements;
  for (const RectTransform* rect : inDrawingOrder(scene.findComponents<RectTransform>()))
    if (rect->enabled() && rect->gameObject().get<RectTransform>() == rect) elements.push_back(rect);
  // A screen over the whole screen that takes pointer hits (connecting,
  // loading, cleared) hides the HUD beneath it: through its veil only the
  // game's view shows.
  std::size_t first = 0;
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (coversScreen(*elements[i], screen)) first = i;
  for (std::size_t i = first; i < elements.size(); ++i) {
    const RectTransform* rect = elements[i];
    GameObject* object = &rect->gameObject();
    // Canvas units run up from the bottom; ImGui's run down from the top.
    const Rect r = rect->rectOn(screen);
    ImVec2 min(origin.x + r.min.x, origin.y + screen.y - r.max.y), max(origin.x + r.max.x, origin.y + screen.y - r.min.y);
    Image* image = object->get<Image>();
    if (image && !image->enabled()) image = nullptr;
    Button* button = object->get<Button>();
    const Joystick* stick = object->get<Joystick>();
    if (stick && !stick->enabled()) stick = nullptr;
    const int order = int(i);
    if (layout) {
      const bool control = (button && button->enabled()) || stick || (image && !holdsElements(*object) && !isDecoration(*image) && !coversScreen(*rect, screen));
      if (control) layout->boxes.push_back({object, false, Vec2(min.x, min.y), Vec2(max.x, max.y), 0, 0, 0, 0, order});
      else if (image && !isDecoration(*image)) layout->panels.emplace_back(object, order);
    }
    // A veil reaches over the whole display, the letterbox's bands too.
    if (image && !(button && button->enabled()) && coversScreen(*rect, screen)) {
      min = ImVec2(0.0f, 0.0f);
      max = ImVec2(display.x, display.y);
    }
    if (button && button->enabled()) drawButton(*button, image, min, max, button == reachable, draw, press);
    else if (image) drawGauge(*image, min, max, display, draw);
    if (const std::string caption = image ? tipLine(image->sprite, words) : std::string(); !caption.empty()) {
      constexpr int kTipSize = 14;
      const ImVec2 at = drawLabel(caption, kTipSize, min, max, -1.0, false, 1.0f, draw);
      if (layout) {
        const auto [widest, line] = textWidths(*ImGui::GetFont(), float(kTipSize), caption);
        const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(float(kTipSize), FLT_MAX, max.x - min.x, caption.c_str());
        layout->boxes.push_back({object, true, Vec2(at.x, at.y), Vec2(at.x + extent.x, at.y + extent.y), max.x - min.x,
                                 max.y - min.y, widest, line, order});
      }
    }
    if (stick) drawJoystick(*stick, min, max, draw);

    double since = -1.0;
    if (const AnimationPlayer* player = object->get<AnimationPlayer>();
        player && player->isActiveAndEnabled() && !player->played().empty()) {
      since = time - clips.startedAt(*player, player->played().size(), time);
      if (!isCollectionLabel(*object)) drawPulse(min, max, time, draw);
    }
    if (const Text* text = object->get<Text>(); text && text->enabled() && !text->text().empty()) {
      // A text that names a control shows how it is worked on the player's device.
      const std::string filled = namesControls(text->text()) ? withPrompts(text->text(), words) : std::string();
      const std::string& said = filled.empty() ? text->text() : filled;
      // The text of a panel that holds other elements is its title, along its
      // top edge, clear of what it holds; a button keeps its label centred.
      ImVec2 textMax = max;
      float scale = 1.0f;
      if (!button && holdsElements(*object)) {
        scale = kTitleScale;
        textMax.y = std::min(max.y, min.y + float(text->fontSize > 0 ? text->fontSize : 14) * kTitleScale * kTitleBand);
      }
      const ImVec2 at = drawLabel(said, text->fontSize, min, textMax, isCollectionLabel(*object) ? since : -1.0, !image && !button,
                                  scale, draw);
      if (layout) {
        const float size = float(text->fontSize > 0 ? text->fontSize : 14) * scale;
        const auto [widest, line] = textWidths(*ImGui::GetFont(), size, said);
        const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, std::max(0.0f, textMax.x - min.x), said.c_str());
        const bool shown = !isCollectionLabel(*object) || (since >= 0.0 && since <= kLabelSeconds);
        if (shown)
          layout->boxes.push_back({object, true, Vec2(at.x, at.y), Vec2(at.x + extent.x, at.y + extent.y),
                                   textMax.x - min.x, textMax.y - min.y, widest, line, order});
      }
    }
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  clips.sweep();
}

}  // namespace tw
