#include "app/play/player_controls.h"

#include <algorithm>

#include "platform/addons/first_person_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace tw {
namespace {

constexpr std::string_view kPauseKey = "Escape";
// The game screen's handlers that Escape reaches through their buttons.
constexpr const char* kPauseHandlers = "MenuInventory";
constexpr const char* kPause = "Pausebutton";
constexpr const char* kResume = "resumebutton";

// A usable button that calls `method` of the pause handlers when pressed, released or clicked.
Button* buttonCalling(const Scene& scene, const char* method) {
  for (Button* b : scene.findComponents<Button>())
    if (b->usable() && (b->onClick.calls(kPauseHandlers, method) || b->onPress.calls(kPauseHandlers, method) ||
                        b->onRelease.calls(kPauseHandlers, method)))
      return b;
  return nullptr;
}

}  // namespace

void PlayerControls::keyDown(std::string_view name) {
  if (name != kPauseKey) return;
  // The resume button is only there while the game is paused.
  Button* b = buttonCalling(engine_.scene(), kResume);
  if (!b) b = buttonCalling(engine_.scene(), kPause);
  if (!b) return;
  UiInput::current().queue(*b, PointerAction::Press);
  UiInput::current().queue(*b, PointerAction::Release);
}

void PlayerControls::look(float dx, float dy) {
  FirstPersonController* player = engine_.scene().findComponent<FirstPersonController>();
  if (player && player->isActiveAndEnabled()) player->look(dx * kLookDegreesPerPixel, dy * kLookDegreesPerPixel);
}

void PlayerControls::pointer(const Vec2& at, bool wentDown, bool down, const Vec2& screen) {
  if (wentDown)
    for (Joystick* stick : engine_.scene().findComponents<Joystick>()) {
      const RectTransform* rect = stick->gameObject().get<RectTransform>();
      if (stick->enabled() && rect && rect->enabled() && rect->rectOn(screen).contains(at)) stick_ = stick;
    }
  Joystick* stick = stick_.get();
  if (!stick) return;
  if (!down) {
    stick->release();
    stick_ = nullptr;
    return;
  }
  // Full deflection at the rim of the stick's circle.
  const Rect r = stick->gameObject().get<RectTransform>()->rectOn(screen);
  const float radius = std::max(1.0f, std::min(r.size().x, r.size().y) * 0.5f);
  stick->setValue((at - r.centre()) / radius);
}

}  // namespace tw
