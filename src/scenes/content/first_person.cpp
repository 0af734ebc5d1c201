/*
 * Builds the player's body with its eyes, plus two screen controls: a joystick pad for moving and
 * a larger pad for looking. The joystick comes first because the controller takes it as a field,
 * and the look pad last because its listener needs the controller. Both pads' listeners hold Refs
 * and test them at each event, so a drag does nothing once its target is gone.
 */
#include "scenes/content/first_person.h"

#include "game/state/tags.h"
#include "platform/addons/first_person_controller.h"
#include "platform/addons/joystick.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tw {

FirstPerson addFirstPersonPlayer(Scene& scene, const FirstPersonParams& params) {
  FirstPerson out;
  GameObject& stick = scene.create("move joystick");
  stick.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.12f, 0.2f);
    r.size = Vec2(160.0f, 160.0f);
  });
  stick.add<Image>([](Image& i) { i.sprite = "joystick"; });
  Joystick& joystick = stick.add<Joystick>();
  out.joystick = &joystick;
  // A drag on the stick's pad moves it: the pad's rim is full deflection.
  DragHandler& drag = stick.add<DragHandler>();
  const Ref<Joystick> j = &joystick;
  const Ref<RectTransform> stickRect = stick.get<RectTransform>();
  drag.onDrag.addListener([j, stickRect] {
    if (!j || !stickRect) return;
    // Worked out at each drag rather than once, so the pad's rectangle follows a change of canvas
    // size.
    const Rect r = stickRect->rectOn(Device::current().canvasSize());
    const Vec2 half = r.size() * 0.5f;
    // The 160-unit pad has a half of 80, so a pointer 40 units right of its centre gives x = 0.5.
    // The test keeps a pad without extent from dividing by zero.
    if (half.x > 0.0f && half.y > 0.0f) j->setValue((Engine::current().input().pointerPosition() - r.centre()) / half);
  });
  drag.onEndDrag.addListener([j] {
    if (j) j->release();
  });

  GameObject& player = scene.create("player", tags::kPlayer);
  player.setPosition(params.position);
  player.add<Rigidbody>([](Rigidbody& b) {
    b.mass = 70.0f;
    // Without this, a bump could tip the capsule over and the eyes with it.
    b.constraints = kFreezeRotation;
  });
  player.add<Collider>([](Collider& c) { c.shape = ColliderShape::Capsule; });
  GameObject& eyes = player.addChild("player view");
  eyes.setLocalPosition(Vec3(0.0f, params.eyeHeight, 0.0f));
  // The eyes object is made even without a camera, since the controller and the returned view both
  // refer to it.
  if (params.camera) eyes.add<Camera>();
  player.add<FirstPersonController>([&](FirstPersonController& c) {
    c.waterLevel = params.waterLevel;
    c.walkSpeed = params.walkSpeed;
    c.swimSpeed = params.swimSpeed;
    c.joystick = out.joystick;
    c.view = &eyes;
  });
  out.player = &player;
  out.view = &eyes;

  // Dragging across the upper right of the screen looks around, as on a
  // phone (and with the mouse held on desktop); the controls below stay clear.
  GameObject& pad = scene.create("look pad");
  pad.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.72f, 0.62f);
    r.size = Vec2(720.0f, 480.0f);
  });
  DragHandler& look = pad.add<DragHandler>();
  const Ref<FirstPersonController> controller = player.get<FirstPersonController>();
  // The rate is copied into the listener, because params is only a reference and may be gone by
  // the time of a drag.
  look.onDrag.addListener([controller, degrees = params.lookDegreesPerUnit] {
    const Vec2 moved = DragInput::current().moved();
    // At 0.25 degrees per unit, a drag of 40 right and 20 up passes 10 and -5.
    if (controller) controller->look(moved.x * degrees, -moved.y * degrees);
  });
  return out;
}

}  // namespace tw
