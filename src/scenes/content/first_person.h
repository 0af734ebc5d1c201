#pragma once
// The first-person player: an object tagged "Player" on a dynamic capsule
// body, moved by a first-person controller, with its eyes (the scene's
// camera) as a child. It walks with the W, A, S, D or arrow keys, or a drag
// on the on-screen joystick (bottom left); a drag across the upper right of
// the screen looks around.

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Joystick;
class Scene;

struct FirstPersonParams {
  Vec3 position{0.0f, 1.3f, -1.0f};  // the capsule's middle: 1 above the deck it stands on
  float waterLevel = -0.2f;          // where it swims
  float eyeHeight = 0.6f;            // above the middle
  float walkSpeed = 3.0f;
  float swimSpeed = 1.5f;
  bool camera = true;  // put the scene's camera in the eyes
  float lookDegreesPerUnit = 0.25f;  // turn per canvas unit dragged on the look pad
};

struct FirstPerson {
  ObjectRef player;
  ObjectRef view;  // the eyes: tools held in view go here
  Ref<Joystick> joystick;
};

FirstPerson addFirstPersonPlayer(Scene& scene, const FirstPersonParams& params);

}  // namespace tw
