#include "app/render/hud.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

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
void drawButton(Button& button, const Image* image, ImVec2 min, ImVec2 max, bool reachable, ImDrawList& draw) {
  if (max.x <= min.x || max.y <= min.y) return;  // ImGui refuses empty items
  const bool usable = button.usable();
  ImU32 color = spriteColor(image ? image->sprite : Sprite{}, usable ? 0.9f : 0.35f);
  draw.AddRectFilled(min, max, color, 6.0f);
  // A button held down stays an item until it is let go, so its release still comes.
  if (reachable || button.pressed()) {
    ImGui::SetCursorScreenPos(min);
    ImGui::PushID(&button);
    ImGui::InvisibleButton("button", ImVec2(max.x - min.x, max.y - min.y));
    if (ImGui::IsItemActivated()) UiInput::current().queue(button, PointerAction::Press);
    if (ImGui::IsItemDeactivated()) UiInput::current().queue(button, PointerAction::Release);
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
void drawLabel(const Text& text, ImVec2 min, ImVec2 max, double since, bool backed, float scale, ImDrawList& draw) {
  float alpha = 1.0f, rise = 0.0f;
  if (since >= 0.0) {
    if (since > kLabelSeconds) return;
    if (since < kPopSeconds) scale *= 1.0f + 0.6f * float(1.0 - since / kPopSeconds);
    rise = float(since / kLabelSeconds) * 24.0f;
    if (since > kLabelSeconds - kFadeSeconds) alpha = float((kLabelSeconds - since) / kFadeSeconds);
  }
  ImFont* font = ImGui::GetFont();
  const float size = static_cast<float>(text.fontSize > 0 ? text.fontSize : 14) * scale;
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, std::max(0.0f, max.x - min.x), text.text.c_str());
  const ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f - rise);
  const auto a = [alpha](int v) { return ImU32(float(v) * alpha); };
  if (backed)
    draw.AddRectFilled(ImVec2(at.x - 6.0f, at.y - 2.0f), ImVec2(at.x + extent.x + 6.0f, at.y + extent.y + 2.0f),
                       IM_COL32(0, 0, 0, a(110)), 4.0f);
  const float wrap = std::max(0.0f, max.x - min.x);
  draw.AddText(font, size, ImVec2(at.x + 1.0f, at.y + 1.0f), IM_COL32(0, 0, 0, a(170)), text.text.c_str(), nullptr, wrap);
  draw.AddText(font, size, at, IM_COL32(255, 255, 255, a(255)), text.text.c_str(), nullptr, wrap);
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

}  // namespace

void drawHud(Scene& scene, const Vec2& screen, double time, ClipClock& clips) {
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
  ImGui::Begin("hud", nullptr, kFlags);
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const Button* reachable = buttonAtPointer(scene, screen, Vec2(mouse.x, screen.y - mouse.y));
  // UI elements from the scene's class index, in their objects' creation order (later ones on top).
  std::vector<const RectTransform*> elements;
  for (const RectTransform* rect : scene.findComponents<RectTransform>())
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
    const ImVec2 min(r.min.x, screen.y - r.max.y), max(r.max.x, screen.y - r.min.y);
    Image* image = object->get<Image>();
    if (image && !image->enabled()) image = nullptr;
    Button* button = object->get<Button>();
    if (button && button->enabled()) drawButton(*button, image, min, max, button == reachable, draw);
    else if (image) drawGauge(*image, min, max, screen, draw);
    if (const Joystick* stick = object->get<Joystick>(); stick && stick->enabled()) drawJoystick(*stick, min, max, draw);

    double since = -1.0;
    if (const AnimationPlayer* player = object->get<AnimationPlayer>();
        player && player->isActiveAndEnabled() && !player->played().empty()) {
      since = time - clips.startedAt(*player, player->played().size(), time);
      if (!isCollectionLabel(*object)) drawPulse(min, max, time, draw);
    }
    if (const Text* text = object->get<Text>(); text && text->enabled() && !text->text.empty()) {
      // The text of a panel that holds other elements is its title, along its
      // top edge, clear of what it holds; a button keeps its label centred.
      ImVec2 textMax = max;
      float scale = 1.0f;
      if (!button && holdsElements(*object)) {
        scale = kTitleScale;
        textMax.y = std::min(max.y, min.y + float(text->fontSize > 0 ? text->fontSize : 14) * kTitleScale * kTitleBand);
      }
      drawLabel(*text, min, textMax, isCollectionLabel(*object) ? since : -1.0, !image && !button, scale, draw);
    }
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  clips.sweep();
}

}  // namespace tw
