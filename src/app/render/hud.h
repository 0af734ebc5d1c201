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

#include "app/render/clip_clock.h"
#include "platform/core/math.h"

namespace tw {

class Scene;

// Draw the UI of `scene` on a canvas of this size (ImGui draws in canvas units)
// at game time `time`; `clips` follows the labels' animations. Call between
// ImGui::NewFrame() and ImGui::Render().
void drawHud(Scene& scene, const Vec2& screen, double time, ClipClock& clips);

}  // namespace tw
