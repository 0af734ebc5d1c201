/*
 * Turns input into a velocity for the physics body, one decision per physics step. fixedUpdate()
 * serves a running climb first, then swimming, then walking, and the first that applies sets the
 * velocity. A climb starts in the swimming branch, where findLedge() stores the target height and
 * direction that later steps read. Gravity follows the state: off while rising or swimming, on
 * while stepping or walking. look() works apart from this, turning the whole object for yaw and
 * only the view for pitch.
 */
#include "platform/addons/first_person_controller.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace tw {
namespace {

constexpr float kMaxPitch = 80.0f;
constexpr float kGroundReach = 0.15f;   // below the feet that still counts as standing
constexpr float kSurfaceBand = 0.5f;    // swimming ends once the middle rises this far above the surface
constexpr float kBuoyancy = 10.0f;      // spring toward the surface, per unit of depth
constexpr float kWaterDrag = 4.0f;      // damping of the bobbing
constexpr float kLedgeAhead = 0.4f;     // beyond the capsule's side, where a ledge is looked for
constexpr float kFlatTop = 0.7f;        // a ledge's top faces up at least this much
constexpr float kClearance = 0.05f;     // feet above the ledge when rising ends
constexpr float kLongestClimbPhase = 2.0f;  // a climb that gets stuck gives up

Vec3 flat(const Vec3& v) {
  const Vec3 f(v.x, 0.0f, v.z);
  const float l = glm::length(f);
  // A nearly vertical vector has no usable heading; it gives zero instead of a division by almost
  // nothing.
  return l > 1e-6f ? f / l : Vec3(0.0f);
}

// Half the capsule's height and its radius, as the physics world builds them.
float halfHeight(const GameObject& o, const Collider& c) { return o.lossyScale().y * c.size.y; }
float radiusOf(const GameObject& o, const Collider& c) {
  const Vec3 d = o.lossyScale() * c.size;
  return 0.5f * std::max(d.x, d.z);
}

}  // namespace

void FirstPersonController::describe(ClassBuilder<FirstPersonController>& b) {
  b.field("walkSpeed", &FirstPersonController::walkSpeed)
      .field("swimSpeed", &FirstPersonController::swimSpeed)
      .field("waterLevel", &FirstPersonController::waterLevel)
      .field("climbHeight", &FirstPersonController::climbHeight)
      .field("climbSpeed", &FirstPersonController::climbSpeed)
      .field("joystick", &FirstPersonController::joystick)
      .field("view", &FirstPersonController::view)
      .field("pitch", &FirstPersonController::pitch)
      .field("grounded", &FirstPersonController::grounded)
      .field("swimming", &FirstPersonController::swimming)
      .method("turn", &FirstPersonController::turn)
      .method("tilt", &FirstPersonController::tilt);
}

void FirstPersonController::start() {
  // Or-ed in, so constraints already set on the body stay.
  if (auto* body = gameObject().get<Rigidbody>()) body->setConstraints(body->constraints | kFreezeRotation);
}

void FirstPersonController::look(float yawDegrees, float pitchDegrees) {
  GameObject& self = gameObject();
  // Multiplied from the left, so the turn is about the world's vertical whatever the current
  // rotation.
  if (yawDegrees != 0.0f) self.setRotation(glm::angleAxis(glm::radians(yawDegrees), kUp) * self.rotation());
  pitch = std::clamp(pitch + pitchDegrees, -kMaxPitch, kMaxPitch);
  if (GameObject* eyes = view.get()) eyes->setLocalRotation(fromEuler(Vec3(pitch, 0.0f, 0.0f)));
}

Vec2 FirstPersonController::moveInput() const {
  Vec2 v(0.0f);
  if (Engine::hasCurrent()) {
    const Input& in = Engine::current().input();
    auto held = [&](const char* a, const char* b) { return in.keyHeld(a) || in.keyHeld(b) ? 1.0f : 0.0f; };
    // Opposite keys held together cancel out.
    v.x = held("D", "Right") - held("A", "Left");
    v.y = held("W", "Up") - held("S", "Down");
  }
  if (Joystick* stick = joystick.get()) v += stick->value();
  const float length = glm::length(v);
  // W and D together give (1, 1), cut to about (0.71, 0.71) so diagonals are no faster; a
  // half-pushed stick keeps its 0.5 and moves at half speed.
  return length > 1.0f ? v / length : v;
}

bool FirstPersonController::findLedge(const Vec3& direction, float feet, float radius) {
  const Vec3 ahead = gameObject().position() + direction * (radius + kLedgeAhead);
  const Vec3 from(ahead.x, feet + climbHeight, ahead.z);
  RayHit hit;
  // The ray starts climbHeight above the feet and is just as long, so it finds tops between that
  // height and the feet, and nothing lower.
  if (!PhysicsWorld::current().raycast(from, -kUp, climbHeight, hit, false)) return false;
  if (hit.normal.y < kFlatTop || hit.point.y <= waterLevel) return false;
  climb = Climb::Rising;
  // Turns the ledge's height into one for the object's middle: a top at 0.5 with a half height of
  // 0.9 gives 0.5 + 0.05 + 0.9 = 1.45.
  climbTo = hit.point.y + kClearance + (gameObject().position().y - feet);
  climbDirection = direction;
  climbTime = 0.0f;
  return true;
}

void FirstPersonController::fixedUpdate() {
  GameObject& self = gameObject();
  auto* body = self.get<Rigidbody>();
  auto* collider = self.get<Collider>();
  if (!body || !collider || !body->isActiveAndEnabled()) return;
  const float dt = Time::deltaTime();
  const Vec3 position = self.position();
  const float half = halfHeight(self, *collider);
  const float feet = position.y - half;
  grounded = PhysicsWorld::current().raycastAny(position, -kUp, half + kGroundReach, false);
  Vec3 velocity = body->velocity();

  if (climb == Climb::Rising) {
    climbTime += dt;
    if (position.y >= climbTo) {
      climb = Climb::Stepping;
      // Stepping gets a time limit of its own, and its branch below already runs in this same
      // step.
      climbTime = 0.0f;
    } else if (climbTime > kLongestClimbPhase) {
      // Giving up falls through to ordinary swimming or walking within this step.
      climb = Climb::None;
    } else {
      if (body->useGravity) body->setUseGravity(false);
      body->setVelocity(Vec3(0.0f, climbSpeed, 0.0f));
      return;
    }
  }
  if (climb == Climb::Stepping) {
    climbTime += dt;
    if (grounded || climbTime > kLongestClimbPhase) {
      climb = Climb::None;
    } else {
      if (!body->useGravity) body->setUseGravity(true);
      // The min drops the upward speed left from rising but keeps a fall that has begun.
      body->setVelocity(climbDirection * walkSpeed + Vec3(0.0f, std::min(velocity.y, 0.0f), 0.0f));
      return;
    }
  }

  const Vec2 in = moveInput();
  const Vec3 wish = flat(self.right()) * in.x + flat(self.forward()) * in.y;
  // Ground wins over depth, so it wades where it can stand. Between waterLevel and 0.5 above it
  // the previous state holds, which stops bobbing from flipping it: a swimmer at 0.3 swims on, one
  // at 0.6 stops.
  if (grounded) swimming = false;
  else if (position.y < waterLevel) swimming = true;
  else if (position.y > waterLevel + kSurfaceBand) swimming = false;

  if (swimming) {
    if (glm::length(wish) > 0.1f && findLedge(glm::normalize(wish), feet, radiusOf(self, *collider))) {
      swimming = false;
      return;  // the climb starts on the next step
    }
    if (body->useGravity) body->setUseGravity(false);
    // A damped spring: at rest 0.2 below the surface the pull is 2 units per second squared,
    // adding 0.04 to the speed in a 0.02 s step.
    velocity.y += ((waterLevel - position.y) * kBuoyancy - velocity.y * kWaterDrag) * dt;
    body->setVelocity(wish * swimSpeed + Vec3(0.0f, velocity.y, 0.0f));
    return;
  }
  if (!body->useGravity) body->setUseGravity(true);
  // The vertical speed is passed on unchanged, otherwise each step would cancel the fall.
  body->setVelocity(wish * walkSpeed + Vec3(0.0f, velocity.y, 0.0f));
}

}  // namespace tw
