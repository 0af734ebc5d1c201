#pragma once
// The first-person player. It walks where the player points it (the W, A, S,
// D or arrow keys held on the engine's input, or the on-screen joystick),
// turns and looks with look(), and is moved by physics: a dynamic Rigidbody
// with a Capsule Collider on the same object (its rotation is locked here),
// so it stands on the raft, bumps into what is solid and falls off edges.
//
// In the sea it swims: once its middle sinks below `waterLevel` gravity lets
// go and it bobs at the surface, moving at the swimming speed. Swimming
// against something whose flat top lies above the water and at most
// `climbHeight` above its feet (a raft piece) climbs out: it rises until its
// feet clear the top, then steps on until it stands there. Triggers (the
// sea's volume) are never ground, walls or ledges.

#include "platform/addons/joystick.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {

class FirstPersonController : public Behaviour<FirstPersonController> {
 public:
  static constexpr const char* kClassName = "FirstPersonController";
  static void describe(ClassBuilder<FirstPersonController>& b);

  // ---- authored settings ----
  float walkSpeed = 3.0f;    // units per second
  float swimSpeed = 1.5f;
  float waterLevel = 0.0f;   // height of the sea's surface
  float climbHeight = 1.8f;  // the highest ledge above its feet it climbs onto from the water
  float climbSpeed = 2.0f;   // units per second while climbing out
  Ref<Joystick> joystick;    // the on-screen stick, none on a keyboard-only setup
  ObjectRef view;            // the eyes (a child carrying the camera), tilted by look()

  // ---- input ----
  // Turn about the vertical by yaw degrees (positive to the right) and tilt
  // the view by pitch degrees (positive looks down), within +-80.
  void look(float yawDegrees, float pitchDegrees);
  // Where the player points it this frame: x to the right, y forward, length at most 1.
  Vec2 moveInput() const;

  // ---- state ----
  bool isGrounded() const { return grounded; }
  bool isSwimming() const { return swimming; }
  bool isClimbing() const { return climb != Climb::None; }

  void start() override;
  void fixedUpdate() override;

 private:
  enum class Climb { None, Rising, Stepping };
  void turn(float yawDegrees) { look(yawDegrees, 0.0f); }
  void tilt(float pitchDegrees) { look(0.0f, pitchDegrees); }
  // Begin a climb when a ledge lies ahead along `direction` (unit, horizontal).
  bool findLedge(const Vec3& direction, float feet, float radius);

  float pitch = 0.0f;
  bool grounded = false;
  bool swimming = false;
  Climb climb = Climb::None;
  float climbTo = 0.0f;   // the height of its middle once the feet clear the ledge
  Vec3 climbDirection{0.0f};
  float climbTime = 0.0f;  // seconds into the current climb phase
};

}  // namespace tw
