/*
 * Draws the settings screen with Dear ImGui and edits the player settings from mouse, keyboard and
 * pad. rows() rebuilds the list on demand, and its value rows point straight at the settings they
 * edit, so drawing, stepping and activating share one description. Keyboard and pad move a focus
 * kept here, as ImGui's own navigation is switched off in these windows. A pending capture takes
 * input first, then a conflict question, then ordinary navigation. Binding edits queue their
 * settings keys in changes_, which draw() hands to its caller.
 */
#include "app/desktop/settings_screen.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// A label's position is the stored quality value (0 is Automatic, 4 is Ultra), so reordering
// changes what existing values mean.
constexpr const char* kQualityLabels[kQualityCount] = {"Automatic", "Low", "Medium", "High", "Ultra"};
constexpr float kPanelWidth = 760.0f, kLabelWidth = 330.0f, kWidgetWidth = 320.0f;
const ImU32 kFocusColour = IM_COL32(255, 220, 90, 255);

bool isConfirm(std::string_view name) { return name == "Return" || name == "Keypad Enter" || name == "Space"; }

}  // namespace

// Drops any unfinished capture or question, but leaves changes_ alone so that keys not yet
// collected still reach the next draw().
void SettingsScreen::open() {
  open_ = true;
  focusRow_ = 0;
  focusColumn_ = 0;
  capture_.reset();
  conflict_.reset();
}

// Each value row fills just the pointer its kind uses (whole, number or truth) and leaves the
// others null. step() and draw() dereference by kind without a check, so kind and pointer must
// agree. An empty section continues the one above.
std::vector<SettingsScreen::Row> SettingsScreen::rows() {
  PlayerSettings& s = settings_;
  std::vector<Row> out = {
      {Kind::Percent, "Volume", "Master volume", "audio.master", &s.masterVolume, nullptr, nullptr, 0, 100},
      {Kind::Percent, "", "Music volume", "audio.music", &s.musicVolume, nullptr, nullptr, 0, 100},
      {Kind::Percent, "", "Effects volume", "audio.effects", &s.effectsVolume, nullptr, nullptr, 0, 100},
      {Kind::Percent, "", "Sea and wind volume", "audio.ambience", &s.ambienceVolume, nullptr, nullptr, 0, 100},
      {Kind::Sensitivity, "Look", "Mouse sensitivity", "look.mouse_sensitivity", nullptr, &s.mouseSensitivity},
      {Kind::Sensitivity, "", "Stick sensitivity", "look.stick_sensitivity", nullptr, &s.stickSensitivity},
      {Kind::Toggle, "", "Invert vertical look", "look.invert_y", nullptr, nullptr, &s.invertY},
      {Kind::Degrees, "", "Field of view", "look.fov", &s.fieldOfView, nullptr, nullptr, 60, 100},
      {Kind::Toggle, "Display", "Full screen", "display.fullscreen", nullptr, nullptr, &s.fullScreen},
      {Kind::Quality, "", "Quality (from the next scene)", "display.quality", &s.quality, nullptr, nullptr, 0,
       kQualityCount - 1},
      {Kind::Percent, "", "HUD scale", "display.hud_scale", &s.hudScale, nullptr, nullptr, 80, 150},
  };
  bool first = true;
  for (const ActionInfo& a : kActions) {
    // The settings key stays null because a binding has two, one per device, built by
    // Bindings::settingsKey.
    Row r{Kind::Binding, first ? "Controls (key, pad)" : "", a.label, nullptr};
    r.action = a.action;
    out.push_back(r);
    first = false;
  }
  out.push_back({Kind::Restore, "", "Restore default controls", nullptr});
  out.push_back({Kind::Close, "", "Back", nullptr});
  return out;
}

// The cast is needed because rows() hands out writable pointers; only the label is read here, and
// it is returned as a copy.
std::string SettingsScreen::focusedLabel() const {
  std::vector<Row> all = const_cast<SettingsScreen*>(this)->rows();
  return all[std::size_t(std::clamp(focusRow_, 0, int(all.size()) - 1))].label;
}

// Left and right: a step of the value, or the other column of a binding.
void SettingsScreen::step(const Row& row, int direction) {
  switch (row.kind) {
    case Kind::Percent:
    case Kind::Degrees: {
      // Steps of five stop at the limits: 98 percent goes to 100, and a further step right changes
      // nothing and reports nothing.
      const int v = std::clamp(*row.whole + 5 * direction, row.least, row.most);
      if (v != *row.whole) *row.whole = v, changed(row.key);
      break;
    }
    case Kind::Quality: {
      const int v = std::clamp(*row.whole + direction, row.least, row.most);
      if (v != *row.whole) *row.whole = v, changed(row.key);
      break;
    }
    case Kind::Sensitivity: {
      // Works in whole tenths so repeated steps gather no floating-point drift: 1.2 becomes
      // round(12 + 1) / 10 = 1.3. An uneven 1.26 lands on 1.4.
      const double v = std::clamp(std::round(*row.number * 10.0 + direction) / 10.0, 0.1, 5.0);
      if (v != *row.number) *row.number = v, changed(row.key);
      break;
    }
    case Kind::Toggle:
      *row.truth = !*row.truth;
      // Left and right both flip a toggle, so the direction is not looked at.
      changed(row.key);
      break;
    // Only the focus moves, to the key on the left or the pad button on the right; no setting
    // changes.
    case Kind::Binding: focusColumn_ = direction > 0 ? 1 : 0; break;
    default: break;
  }
}

// Confirm, or a click on the Restore and Back buttons, ends up here. Sliders and quality ignore it
// and change through step() or the mouse.
void SettingsScreen::activate(const Row& row) {
  switch (row.kind) {
    case Kind::Toggle: step(row, 1); break;
    case Kind::Binding:
      // From here the next press on the chosen device goes to offerInput() instead of moving the
      // focus.
      capture_ = Capture{row.action, focusColumn_ == 0 ? InputDevice::Keyboard : InputDevice::Pad};
      break;
    case Kind::Restore:
      settings_.bindings.restoreDefaults();
      // Both devices' keys are queued for every action, whether or not its binding differed from
      // the default.
      for (const ActionInfo& a : kActions)
        for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad}) changes_.push_back(Bindings::settingsKey(a.action, d));
      break;
    case Kind::Close: close(); break;
    default: break;
  }
}

// The focus stops at the first and last row instead of wrapping. The list has the same length on
// each rebuild, so focusRow_ remains a valid index between calls.
void SettingsScreen::navigate(int dy, int dx) {
  std::vector<Row> all = rows();
  navigating_ = true;
  if (dy != 0) {
    focusRow_ = std::clamp(focusRow_ + dy, 0, int(all.size()) - 1);
    scrollToFocus_ = true;
  }
  if (dx != 0) step(all[std::size_t(focusRow_)], dx);
}

void SettingsScreen::changedBinding(Action action, InputDevice device) {
  changes_.push_back(Bindings::settingsKey(action, device));
}

// A key or pad button for the binding being captured.
void SettingsScreen::offerInput(InputDevice device, std::string_view input) {
  // Copied first, because the capture ends here whatever the outcome and its fields are still
  // needed below.
  const Capture c = *capture_;
  capture_.reset();
  if (c.device != device) return;  // the other device's back cancels instead
  // A returned holder means another action has this input. The question is then put to the player,
  // and no key is queued unless the swap is confirmed.
  if (std::optional<Action> holder = settings_.bindings.bind(c.action, device, std::string(input))) {
    conflict_ = Conflict{c.action, device, std::string(input), *holder};
    // Column 0 of the question is Swap, column 1 is Cancel.
    focusColumn_ = 0;
    return;
  }
  changedBinding(c.action, device);
}

// Releases are ignored, so letting go of the Return that began a capture does not become the new
// binding.
void SettingsScreen::key(std::string_view name, bool down) {
  if (!open_ || !down) return;
  if (capture_) {
    // Every key is offered, Escape included, so Escape can itself be bound; cancelling takes the
    // pad's b or the Cancel button.
    if (capture_->device == InputDevice::Keyboard) return offerInput(InputDevice::Keyboard, name);
    if (name == "Escape") capture_.reset();
    return;
  }
  navigating_ = true;
  if (conflict_) {
    // With two buttons, either direction means the other one.
    if (name == "Left" || name == "Right") focusColumn_ = 1 - focusColumn_;
    else if (name == "Escape") conflict_.reset();
    else if (isConfirm(name)) {
      if (focusColumn_ == 0) {
        // Both actions change their input, so both keys are queued, and conflict_ may be reset
        // only after its fields are read.
        settings_.bindings.swap(conflict_->action, conflict_->device, conflict_->input);
        changedBinding(conflict_->action, conflict_->device);
        changedBinding(conflict_->holder, conflict_->device);
      }
      conflict_.reset();
    }
    return;
  }
  if (name == "Up") navigate(-1, 0);
  else if (name == "Down") navigate(1, 0);
  else if (name == "Left") navigate(0, -1);
  else if (name == "Right") navigate(0, 1);
  else if (name == "Escape") close();
  else if (isConfirm(name)) {
    std::vector<Row> all = rows();
    activate(all[std::size_t(focusRow_)]);
  }
}

void SettingsScreen::padButton(std::string_view name, bool down) {
  if (!open_ || !down) return;
  if (capture_) {
    // Raw names are offered before the translation below, so a and b can be bound like the rest.
    if (capture_->device == InputDevice::Pad) return offerInput(InputDevice::Pad, name);
    if (name == "b") capture_.reset();
    return;
  }
  // The pad's moves are the keyboard's.
  static constexpr std::pair<std::string_view, std::string_view> kAsKeys[] = {
      {"dpup", "Up"}, {"dpdown", "Down"}, {"dpleft", "Left"}, {"dpright", "Right"}, {"a", "Return"}, {"b", "Escape"}};
  // Translated presses go through key() and so obey the same order of question and navigation;
  // buttons outside the table do nothing.
  for (const auto& [pad, as] : kAsKeys)
    if (name == pad) return key(as, true);
}

// While closed it draws nothing but still returns the queued keys, so a change made just before
// closing is not lost.
std::vector<std::string> SettingsScreen::draw(const Vec2& canvas) {
  if (open_) {
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(canvas.x, canvas.y));
    // Begin() paints the background, so the colour is pushed just around it and does not spill
    // into later windows.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.03f, 0.06f, 0.72f));
    constexpr ImGuiWindowFlags kScreen = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    ImGui::Begin("settings screen", nullptr, kScreen);
    ImGui::PopStyleColor();
    // Leaves a margin of at least 20 on each side: a canvas 1280 wide gives a panel of 760 at x
    // 260, one 700 wide gives 660 at x 20.
    const float width = std::min(kPanelWidth, canvas.x - 40.0f), height = canvas.y - 40.0f;
    ImGui::SetCursorPos(ImVec2((canvas.x - width) * 0.5f, 20.0f));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.08f, 0.13f, 0.18f, 0.96f));
    ImGui::BeginChild("panel", ImVec2(width, height), true, ImGuiWindowFlags_NoNav);
    ImGui::SetWindowFontScale(1.5f);
    ImGui::TextUnformatted("Settings");
    ImGui::SetWindowFontScale(1.0f);
    constexpr const char* kHelp = "Esc / B: back    Enter / A: change";
    ImGui::SameLine(width - ImGui::CalcTextSize(kHelp).x - 24.0f);
    ImGui::TextDisabled("%s", kHelp);
    ImGui::Separator();
    // A negative height reserves that much at the bottom, 34 when a warning line has to fit below
    // the rows.
    ImGui::BeginChild("rows", ImVec2(0.0f, warning_.empty() ? -4.0f : -34.0f), false, ImGuiWindowFlags_NoNav);
    std::vector<Row> all = rows();
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Row& row = all[i];
      if (*row.section) {
        ImGui::Spacing();
        ImGui::TextColored(ImVec4(0.55f, 0.8f, 1.0f, 1.0f), "%s", row.section);
        ImGui::Separator();
      }
      // The widgets share labels such as "##v", so the row index is what keeps their ImGui ids
      // apart.
      ImGui::PushID(int(i));
      // Grouping makes label and widget one item, whose rectangle the focus frame uses after
      // EndGroup().
      ImGui::BeginGroup();
      const bool rowFocused = int(i) == focusRow_;
      if (row.kind != Kind::Restore && row.kind != Kind::Close) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(row.label);
        ImGui::SameLine(kLabelWidth);
      }
      ImGui::SetNextItemWidth(kWidgetWidth);
      ImVec2 cellMin, cellMax;  // the focused cell of a binding row
      switch (row.kind) {
        case Kind::Percent:
          if (ImGui::SliderInt("##v", row.whole, row.least, row.most, "%d %%")) changed(row.key);
          break;
        case Kind::Degrees:
          if (ImGui::SliderInt("##v", row.whole, row.least, row.most, "%d\xC2\xB0")) changed(row.key);
          break;
        case Kind::Sensitivity: {
          float v = float(*row.number);
          if (ImGui::SliderFloat("##v", &v, 0.1f, 5.0f, "%.1f")) {
            *row.number = std::clamp(std::round(double(v) * 10.0) / 10.0, 0.1, 5.0);
            changed(row.key);
          }
          break;
        }
        case Kind::Toggle:
          if (ImGui::Checkbox(*row.truth ? "On##v" : "Off##v", row.truth)) changed(row.key);
          break;
        case Kind::Quality:
          if (ImGui::Combo("##v", row.whole, kQualityLabels, kQualityCount)) changed(row.key);
          break;
        case Kind::Binding:
          for (InputDevice d : {InputDevice::Keyboard, InputDevice::Pad}) {
            const int column = d == InputDevice::Keyboard ? 0 : 1;
            if (column == 1) ImGui::SameLine();
            const bool waiting = capture_ && capture_->action == row.action && capture_->device == d;
            const std::string text = waiting ? std::string("press...") : promptFor(d, settings_.bindings.of(row.action, d));
            // Both cells could show the same text, so the column is part of the id.
            ImGui::PushID(column);
            if (ImGui::Button(text.c_str(), ImVec2(kWidgetWidth * 0.5f - 4.0f, 0.0f))) {
              capture_ = Capture{row.action, d};
              // A click also moves the focus, so the keyboard carries on from the clicked cell.
              focusRow_ = int(i), focusColumn_ = column;
            }
            ImGui::PopID();
            // The rectangle belongs to the item drawn last, so it has to be taken before the next
            // button.
            if (rowFocused && column == focusColumn_) cellMin = ImGui::GetItemRectMin(), cellMax = ImGui::GetItemRectMax();
          }
          break;
        case Kind::Restore:
        case Kind::Close:
          if (ImGui::Button(row.label, ImVec2(kWidgetWidth, 0.0f))) activate(row);
          break;
      }
      ImGui::EndGroup();
      if (rowFocused && navigating_) {
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        draw.AddRect(ImVec2(min.x - 4.0f, min.y - 2.0f), ImVec2(max.x + 4.0f, max.y + 2.0f), kFocusColour, 4.0f, 0, 2.0f);
        if (row.kind == Kind::Binding)
          draw.AddRect(ImVec2(cellMin.x - 2.0f, cellMin.y - 2.0f), ImVec2(cellMax.x + 2.0f, cellMax.y + 2.0f),
                       kFocusColour, 4.0f, 0, 3.0f);
        // Scrolls to the current drawing position, so it must run while the focused row is being
        // drawn. Clearing the flag leaves the player free to scroll with the mouse afterwards.
        if (scrollToFocus_) ImGui::SetScrollHereY(0.5f), scrollToFocus_ = false;
      }
      ImGui::PopID();
    }
    ImGui::EndChild();
    if (!warning_.empty()) ImGui::TextColored(ImVec4(1.0f, 0.6f, 0.3f, 1.0f), "%s", warning_.c_str());
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::End();

    // A question over the screen while a binding waits for its input or a swap.
    if (capture_ || conflict_) {
      ImGui::SetNextWindowPos(ImVec2(canvas.x * 0.5f, canvas.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
      // Keeps the question in front of the full-canvas window behind it.
      ImGui::SetNextWindowFocus();
      ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.12f, 0.2f, 0.28f, 1.0f));
      ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(1.0f, 0.86f, 0.35f, 1.0f));
      ImGui::Begin("binding question", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoNav);
      if (capture_) {
        const bool key = capture_->device == InputDevice::Keyboard;
        ImGui::Text("%s: press the new %s", infoOf(capture_->action).label, key ? "key" : "pad button");
        // Names the other device's back button, since the captured device's own would be taken as
        // the new binding.
        ImGui::TextDisabled("%s cancels", key ? "B on the pad or Cancel" : "Escape or Cancel");
        if (ImGui::Button("Cancel")) capture_.reset();
      } else {
        const Conflict& c = *conflict_;
        ImGui::Text("%s is bound to %s.", promptFor(c.device, c.input).c_str(), infoOf(c.holder).label);
        ImGui::Text("Swap: %s gets %s, %s gets %s?", infoOf(c.action).label, promptFor(c.device, c.input).c_str(),
                    infoOf(c.holder).label, promptFor(c.device, settings_.bindings.of(c.action, c.device)).c_str());
        bool swap = false, cancel = false;
        swap = ImGui::Button("Swap", ImVec2(120.0f, 0.0f));
        if (navigating_ && focusColumn_ == 0)
          ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), kFocusColour, 4.0f, 0, 2.0f);
        ImGui::SameLine();
        cancel = ImGui::Button("Cancel", ImVec2(120.0f, 0.0f));
        if (navigating_ && focusColumn_ == 1)
          ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), kFocusColour, 4.0f, 0, 2.0f);
        if (swap) {
          // The mouse path of the swap in key(); both must queue the same two keys.
          settings_.bindings.swap(c.action, c.device, c.input);
          changedBinding(c.action, c.device);
          changedBinding(c.holder, c.device);
          // c refers into conflict_, so this reset has to come after its last use.
          conflict_.reset();
        } else if (cancel) {
          conflict_.reset();
        }
      }
      ImGui::End();
      ImGui::PopStyleColor(2);
    }
  }
  std::vector<std::string> out;
  // Swapping empties the queue, so each change is handed out once.
  out.swap(changes_);
  return out;
}

}  // namespace tw
