/*
 * Runs a timed attack cycle from update: during the calm period it clears the attack state, and
 * after it the shark leaves its path, closes on a bite point, bites, then retreats and rejoins the
 * path. Three flags steer this: away separates approach from retreat, ifsharkhit suspends biting,
 * and spline marks the path as rejoined. bite and attackOnShark do not move the shark themselves;
 * they schedule Awayfromraft, which sets away for a later update to act on. setSpline closes the
 * cycle by zeroing timer.
 */
#include "game/shark/biteattackshark.h"

#include "game/state/state_keys.h"
#include "game/state/tags.h"
#include "game/survival/playerhealth.h"
#include "platform/addons/path_follower.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/preference_store.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace tw {
namespace {

// Starting value of a running minimum: any finite distance is smaller, so the first point examined
// is taken.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

void setAnimatorEnabled(const ObjectRef& ref, bool enabled) {
  if (GameObject* o = ref.get())
    if (auto* animator = o->get<AnimationPlayer>()) animator->setEnabled(enabled);
}

}  // namespace

// The delayed calls below find Awayfromraft by its registered string, so the name here and the one
// given to invoke must change together.
void BiteAttackShark::describe(ClassBuilder<BiteAttackShark>& b) {
  b.field("BiteAttackPoints", &BiteAttackShark::BiteAttackPoints)
      .field("BiteAttackPointsfornextquests", &BiteAttackShark::BiteAttackPointsfornextquests)
      .field("AwayPoints", &BiteAttackShark::AwayPoints)
      .field("Player", &BiteAttackShark::Player)
      .field("timer", &BiteAttackShark::timer)
      .field("BiteAttack", &BiteAttackShark::BiteAttack)
      .field("swim", &BiteAttackShark::swim)
      .field("GotHitShark", &BiteAttackShark::GotHitShark)
      .field("tmin", &BiteAttackShark::tmin)
      .field("Awaymin", &BiteAttackShark::Awaymin)
      .field("mindist", &BiteAttackShark::mindist)
      .field("awaymindist", &BiteAttackShark::awaymindist)
      .field("away", &BiteAttackShark::away)
      .field("spline", &BiteAttackShark::spline)
      .field("BloodImage", &BiteAttackShark::BloodImage)
      .field("Spear", &BiteAttackShark::Spear)
      .field("SpearAnim", &BiteAttackShark::SpearAnim)
      .field("RayStartObject", &BiteAttackShark::RayStartObject)
      .field("ifsharkhit", &BiteAttackShark::ifsharkhit)
      .field("Spearcrafttutorial", &BiteAttackShark::Spearcrafttutorial)
      .field("Animofinventorybtn", &BiteAttackShark::Animofinventorybtn)
      .field("SpearActiveininventory", &BiteAttackShark::SpearActiveininventory)
      .field("elseallInventory", &BiteAttackShark::elseallInventory)
      .method("attackOnShark", &BiteAttackShark::attackOnShark)
      .method("Awayfromraft", &BiteAttackShark::Awayfromraft)
      .method("setSpline", &BiteAttackShark::setSpline);
}

// An attack needs somewhere to bite and somewhere to retreat to: a set with
// no point (or a point that is missing) would leave the shark's target unset.
void BiteAttackShark::refuseEmpty(const std::vector<ObjectRef>& points, const char* field) {
  if (points.empty()) {
    gameObject().scene().refuse(gameObject(), field, "needs at least one point");
    return;
  }
  for (const ObjectRef& p : points)
    if (!p) {
      gameObject().scene().refuse(gameObject(), field, "holds a missing point");
      return;
    }
}

void BiteAttackShark::awake() {
  refuseEmpty(BiteAttackPoints, "BiteAttackPoints");
  refuseEmpty(BiteAttackPointsfornextquests, "BiteAttackPointsfornextquests");
  refuseEmpty(AwayPoints, "AwayPoints");
  away = false;
  spline = false;
  playOnShark(swim);
  setActive(BloodImage, false);
  ifsharkhit = false;
  setActive(SpearActiveininventory, false);
}

void BiteAttackShark::update() {
  const float dt = Time::deltaTime();
  timer += dt;
  if (PreferenceStore::readCurrent(keys::kSpeart) == 1) setAnimatorEnabled(Animofinventorybtn, false);
  if (timer < kCalmTime) {
    // Clearing away here also undoes an Awayfromraft that fires once the shark is back on its
    // path, so the next attack still begins with an approach.
    away = false;
    spline = false;
    // The next attack chooses among the points as they stand then.
    mindist = awaymindist = kInfinity;
    return;
  }
  GameObject& self = gameObject();
  // Repeated on every attack frame. The resume in setSpline lasts because it also zeroes timer,
  // which makes the next frame return before this line.
  if (auto* path = self.get<PathFollower>()) path->pause(0.0f);
  const bool firstQuest = PreferenceStore::readCurrent(keys::kQuests) == 0;
  nearest(firstQuest ? BiteAttackPoints : BiteAttackPointsfornextquests, tmin, mindist);
  // Measured during the approach too, so the retreat point is the one that came closest to the
  // shark at any moment of this attack so far.
  nearest(AwayPoints, Awaymin, awaymindist);
  GameObject* target = tmin.get();
  GameObject* retreat = Awaymin.get();
  if (!target || !retreat) return;  // a refused scene never gets here

  if (!away) swimToward(*target);
  const bool atTarget = glm::distance(self.position(), target->position()) < kArrival;
  if (atTarget && !away) {
    if (GameObject* player = Player.get()) self.lookAt(player->position());
    if (!ifsharkhit) bite();
    // Holds the shark at the bite point, even after a spear hit, until Awayfromraft sets away.
    if (!away) return;
  }
  // Still approaching; past this line away is true and the rest is the retreat.
  if (!atTarget && !away) return;
  if (spline) return;
  playOnShark(swim);
  swimToward(*retreat);
  if (glm::distance(self.position(), retreat->position()) < kArrival && away) {
    Log::info("there");
    setSpline();
  }
}

// Runs once per frame at the bite point. At 60 frames a second, ten unpaused seconds cost 600 *
// 0.02 = 12 health points.
void BiteAttackShark::bite() {
  playOnShark(BiteAttack);
  setActive(BloodImage, true);
  // A paused game takes no bites: the damage is per frame, and frames go on during a pause.
  if (Time::timeScale() != 0.0f)
    if (auto* health = gameObject().scene().findComponent<PlayerHealth>()) health->TakeDamage(kBiteDamage);
  if (PreferenceStore::readCurrent(keys::kSpeart) != 1) {
    setAnimatorEnabled(Animofinventorybtn, true);
    setActive(Spearcrafttutorial, true);
    setActive(SpearActiveininventory, true);
    for (const ObjectRef& entry : elseallInventory) setActive(entry, false);
    if (PreferenceStore* store = PreferenceStore::current()) store->setInt(keys::kSpeart, 1);
  }
  // Requested on each bite frame, but the request from the first one starts the retreat; later
  // ones only set the same state again.
  invoke("Awayfromraft", kBiteTime);
}

void BiteAttackShark::attackOnShark() {
  if (GameObject* spear = Spear.get())
    if (auto* anim = spear->get<AnimationPlayer>()) anim->play(SpearAnim);
  GameObject* origin = RayStartObject.get();
  if (!origin) return;
  // The sea's trigger volumes lie between the spear and a swimming shark: the ray passes through triggers.
  RayHit hit;
  if (!PhysicsWorld::current().raycast(origin->position(), origin->forward(), kSpearReach, hit, false)) return;
  if (hit.collider->gameObject().tag() != tags::kShark) return;
  invoke("Awayfromraft", kHitToRetreat);
  // Without this flag the next update would call bite, which deals damage and plays BiteAttack
  // over the hit clip.
  ifsharkhit = true;
  playOnShark(GotHitShark);
}

void BiteAttackShark::Awayfromraft() {
  away = true;
  setActive(BloodImage, false);
  // Cleared with the retreat so that the next attack can bite again.
  ifsharkhit = false;
}

void BiteAttackShark::setSpline() {
  if (auto* path = gameObject().get<PathFollower>()) path->resume();
  spline = true;
  timer = 0.0f;
}

// Both best and bestDistance carry over between frames, so a point replaces the held one only if
// it beats the smallest distance seen in this attack. The strict comparison keeps the earlier of
// equals: distances 12, 9, 9 select the second point.
void BiteAttackShark::nearest(const std::vector<ObjectRef>& points, ObjectRef& best, float& bestDistance) const {
  const Vec3 here = gameObject().position();
  for (const ObjectRef& p : points) {
    const GameObject* point = p.get();
    if (!point) continue;
    const float d = glm::distance(point->position(), here);
    if (d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
}

void BiteAttackShark::swimToward(const GameObject& target) {
  GameObject& self = gameObject();
  const Vec3 here = self.position();
  const Vec3 there = target.position();
  const float gap = glm::distance(here, there);
  const float step = kSwimSpeed * Time::deltaTime();
  // A frame of 0.1 s gives a step of 0.8: from 4 units away the shark covers a fifth of the gap,
  // from 0.5 it lands exactly on the target. The first case also covers a gap of zero, which would
  // otherwise divide by zero.
  self.setPosition(gap <= step ? there : here + (there - here) * (step / gap));
  // Looking at a point it already occupies would give no direction to face.
  if (glm::distance(self.position(), there) > 1e-5f) self.lookAt(there);
}

void BiteAttackShark::playOnShark(const AnimationClip& clip) {
  if (auto* anim = gameObject().get<AnimationPlayer>()) anim->play(clip);
}

}  // namespace tw
