/*
 * Draws the scene's on-screen controls through ImGui and turns mouse presses on them into queued
 * input. drawHud lays one undecorated window over the screen, finds the button under the pointer,
 * then walks the scene's objects and paints each active one's button or gauge, with its label on
 * top. Presses and releases go into UiInput's queue from drawButton. It has to run inside an open
 * ImGui frame.
 */
#include "app/hud.h"

#include <imgui.h>

#include <functional>
#include <string>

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

// A sprite has no picture yet; its name picks a steady colour.
ImU32 spriteColor(const Sprite& sprite, float alpha) {
  if (sprite.empty()) return ImGui::GetColorU32(ImVec4(0.22f, 0.28f, 0.34f, alpha));
  // The hash picks one of 360 hue steps: a remainder of 90 gives 0.25, a green.
  const float hue = static_cast<float>(std::hash<std::string>{}(sprite) % 360) / 360.0f;
  ImVec4 c = ImColor::HSV(hue, 0.5f, 0.8f);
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
    // Every item below is called "button", so the address is what keeps their ImGui ids apart.
    ImGui::PushID(&button);
    ImGui::InvisibleButton("button", ImVec2(max.x - min.x, max.y - min.y));
    // Each of these is true for one frame only, so a hold queues one Press and one Release.
    // usable() gates just the tint, not the queueing.
    if (ImGui::IsItemActivated()) UiInput::current().queue(button, PointerAction::Press);
    if (ImGui::IsItemDeactivated()) UiInput::current().queue(button, PointerAction::Release);
    if (usable && ImGui::IsItemActive()) draw.AddRectFilled(min, max, IM_COL32(0, 0, 0, 90), 6.0f);
    else if (usable && ImGui::IsItemHovered()) draw.AddRectFilled(min, max, IM_COL32(255, 255, 255, 40), 6.0f);
    ImGui::PopID();
  }
  draw.AddRect(min, max, IM_COL32(255, 255, 255, usable ? 160 : 60), 6.0f, 0, 1.5f);
}

// A gauge fills along its long side: from the left, or from the bottom when it stands upright.
void drawGauge(const Image& image, ImVec2 min, ImVec2 max, ImDrawList& draw) {
  draw.AddRectFilled(min, max, IM_COL32(0, 0, 0, 110), 4.0f);
  const float fill = image.fillAmount;
  if (fill <= 0.0f) return;
  const bool upright = max.y - min.y > max.x - min.x;
  // Upright, y 200 to 300 with fill 0.25 paints 275 to 300. A square gauge counts as lying down
  // and fills from the left.
  const ImVec2 from = upright ? ImVec2(min.x, max.y - (max.y - min.y) * fill) : min;
  const ImVec2 to = upright ? max : ImVec2(min.x + (max.x - min.x) * fill, max.y);
  draw.AddRectFilled(from, to, spriteColor(image.sprite, 0.85f), 4.0f);
}

// Centres one unwrapped run of text; text wider than its box overhangs both sides equally. The
// offset dark copy is drawn first so that it lies beneath as a shadow.
void drawLabel(const Text& text, ImVec2 min, ImVec2 max, ImDrawList& draw) {
  ImFont* font = ImGui::GetFont();
  const float size = static_cast<float>(text.fontSize > 0 ? text.fontSize : 14);
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.text.c_str());
  const ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f);
  draw.AddText(font, size, ImVec2(at.x + 1.0f, at.y + 1.0f), IM_COL32(0, 0, 0, 160), text.text.c_str());
  draw.AddText(font, size, at, IM_COL32(255, 255, 255, 255), text.text.c_str());
}

}  // namespace

void drawHud(Scene& scene, const Vec2& screen) {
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
  // The hit test takes canvas units, so the mouse is flipped: y 700 on a 720 high screen becomes
  // 20.
  const Button* reachable = buttonAtPointer(scene, screen, Vec2(mouse.x, screen.y - mouse.y));
  for (GameObject* object : scene.allObjects()) {
    if (!object->activeInHierarchy()) continue;
    const RectTransform* rect = object->get<RectTransform>();
    if (!rect || !rect->enabled()) continue;
    // Canvas units run up from the bottom; ImGui's run down from the top.
    const Rect r = rect->rectOn(screen);
    // The flip swaps the edges: canvas y 20 to 60 on a 720 high screen becomes 660 to 700.
    const ImVec2 min(r.min.x, screen.y - r.max.y), max(r.max.x, screen.y - r.min.y);
    Image* image = object->get<Image>();
    if (image && !image->enabled()) image = nullptr;
    // A disabled button that still has an image falls through and is drawn as a gauge.
    if (Button* button = object->get<Button>(); button && button->enabled())
      drawButton(*button, image, min, max, button == reachable, draw);
    else if (image) drawGauge(*image, min, max, draw);
    if (const Text* text = object->get<Text>(); text && text->enabled() && !text->text.empty())
      drawLabel(*text, min, max, draw);
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

}  // namespace tw
