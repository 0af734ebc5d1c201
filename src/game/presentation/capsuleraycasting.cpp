/*
 * The contact handler raises a flag shared by all probes, and update does nothing until it is up.
 * The player and the body are looked up once in start and checked again before each use.
 */
#include "game/presentation/capsuleraycasting.h"

#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace tw::probes {

void capsuleraycasting::describe(ClassBuilder<capsuleraycasting>& b) {
  b.classField("collided", &capsuleraycasting::collided, false)
      .field("temp", &capsuleraycasting::temp)
      .field("rb", &capsuleraycasting::rb);
}

void capsuleraycasting::awake() {
  if (!gameObject().get<Rigidbody>())
    gameObject().scene().refuse(gameObject(), "rb", "the probe body has no rigid body");
}

void capsuleraycasting::start() {
  temp = gameObject().scene().findWithTag(tags::kPlayer);
  rb = gameObject().get<Rigidbody>();
}

void capsuleraycasting::update() {
  if (!collided) return;
  GameObject* player = temp.get();
  if (player) player->sendOptionalMessage("RaycastHit");
  if (Rigidbody* body = rb.get()) body->addForce(-kForward * kPushBack);
  // The comparison is exact, so backing away pauses only while both positions coincide. The step
  // is scaled by frame time: a frame of 0.02 s moves 5 * 0.02 = 0.1 units.
  if (player && player->position() != gameObject().position())
    gameObject().translate(kForward * (-kBackAwaySpeed * Time::deltaTime()));
}

void capsuleraycasting::onContactBegin(const Contact& contact) {
  // A contact may come without a partner object, so that is tested before its tag is read.
  if (!contact.other || contact.other->tag() != tags::kBox) return;
  collided = true;
  Log::info(FieldValue::ofTruth(collided).str());
  if (Rigidbody* body = rb.get()) body->setVelocity(Vec3(0.0f));
  contact.other->setParent(&gameObject());
}

}  // namespace tw::probes
