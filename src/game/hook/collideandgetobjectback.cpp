/*
 * Drives one throw of the hook from launch to tally. start resolves scene objects by tag and calls
 * Throw, whose delayed getbackon flips getback; from then on update eases the hook home, while the
 * trigger callback sets fire once water is touched. Contact callbacks pin pieces and raise
 * per-kind counters, which stay on the hook until complete adds them to the preference store. The
 * kKinds table ties each resource to its fields through member pointers, so the loops handle all
 * kinds alike.
 */
#include "game/hook/collideandgetobjectback.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "game/hook/instantiatehook.h"
#include "game/hook/positionget.h"
#include "game/state/resource_kinds.h"
#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/device/preference_store.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace tw {

using C = Collideandgetobjectback;

// The field names do not always match the key: metal uses stoneobject, leaves uses grassobject,
// bottle uses countwater and food uses fish. The row index is also the index into slots_, and the
// row order is the order in which complete tallies.
const C::Kind C::kKinds[11] = {
    {resourceByKey("leaves"), &C::leaves, &C::countleave, &C::grassobject, &C::CollectionShowFadeleave},
    {resourceByKey("plank"), &C::wood, &C::countplank, &C::woodobject, &C::CollectionShowFadewoodenplank},
    {resourceByKey("barrels"), &C::barrel, &C::countbarrel, &C::barrelobject, &C::CollectionShowFadeBarrel},
    {resourceByKey("metal"), &C::metal, &C::countmetal, &C::stoneobject, &C::CollectionShowFademetal},
    {resourceByKey("cloth"), &C::cloth, &C::countcloth, &C::clothobject, &C::CollectionShowFadecloth},
    {resourceByKey("bottle"), &C::bottles, &C::countwater, &C::bottleobject, &C::CollectionShowFadewater},
    {resourceByKey("oil"), &C::oilcan, &C::countoil, &C::oilobject, &C::CollectionShowFadeoil},
    {resourceByKey("medic"), &C::medic, &C::countmedic, &C::medicobject, &C::CollectionShowFademedic},
    {resourceByKey("crates"), &C::crates, &C::countcrate, &C::cratesobject, &C::CollectionShowFadecrates},
    {resourceByKey("food"), &C::fish, &C::countfood, &C::fishobject, &C::CollectionShowFadefood},
    {resourceByKey("bush"), &C::bushes, &C::countbush, &C::bushesobject, &C::CollectionShowFadebush},
};

// The kinds in the order their collection labels are looked up when a hook is created.
const std::array<const C::Kind*, 11>& C::labelSearchOrder() {
  // Built on the first call and shared by later hooks. Each key must match a row of kKinds,
  // because an unmatched one leaves a null entry that start would dereference.
  static const std::array<const Kind*, 11> order = [] {
    const std::string_view keys[] = {"barrels", "oil",    "medic", "cloth", "plank", "food",
                                     "bottle",  "metal", "bush",  "leaves", "crates"};
    std::array<const Kind*, 11> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
      for (const Kind& k : kKinds)
        if (k.resource->key == keys[i]) out[i] = &k;
    return out;
  }();
  return order;
}

namespace {
// The debris tags the hook passes through while flying out (ropes are not among them).
const std::vector<std::string>& debrisTags() {
  static const std::vector<std::string> tags = [] {
    std::vector<std::string> t;
    // Kinds without a debris tag are skipped, since a string cannot be built from a null pointer.
    for (const ResourceKind& k : kResourceKinds)
      if (k.debrisTag) t.push_back(k.debrisTag);
    return t;
  }();
  return tags;
}

void refill(std::vector<ObjectRef>& array, const std::vector<GameObject*>& found) {
  array.assign(found.begin(), found.end());
}

void exclude(Collider& own, GameObject* other) {
  if (!other) return;
  if (Collider* c = other->get<Collider>()) own.ignoreCollision(*c, true);
}
}  // namespace

void C::describe(ClassBuilder<C>& b) {
  b.field("startposition", &C::startposition)
      .field("startpoint", &C::startpoint)
      .field("line", &C::line)
      .field("hookstartposition", &C::hookstartposition)
      .field("hookstartpositionrotate", &C::hookstartpositionrotate)
      .field("hookstartpositionob", &C::hookstartpositionob)
      .field("player", &C::player)
      .field("Raft", &C::Raft)
      .field("instantpoint", &C::instantpoint)
      .field("positionofitem", &C::positionofitem)
      .field("Speedofhookback", &C::Speedofhookback)
      .field("getback", &C::getback)
      .field("fire", &C::fire)
      .field("Forceget", &C::Forceget)
      .field("leaves", &C::leaves)
      .field("cloth", &C::cloth)
      .field("barrel", &C::barrel)
      .field("wood", &C::wood)
      .field("metal", &C::metal)
      .field("fish", &C::fish)
      .field("bottles", &C::bottles)
      .field("oilcan", &C::oilcan)
      .field("medic", &C::medic)
      .field("crates", &C::crates)
      .field("bushes", &C::bushes)
      .field("countbarrel", &C::countbarrel)
      .field("countoil", &C::countoil)
      .field("countmedic", &C::countmedic)
      .field("countfood", &C::countfood)
      .field("countwater", &C::countwater)
      .field("countleave", &C::countleave)
      .field("countbush", &C::countbush)
      .field("countcloth", &C::countcloth)
      .field("countcrate", &C::countcrate)
      .field("countplank", &C::countplank)
      .field("countmetal", &C::countmetal)
      .field("CollectionShowFadeBarrel", &C::CollectionShowFadeBarrel)
      .field("CollectionShowFadeoil", &C::CollectionShowFadeoil)
      .field("CollectionShowFademedic", &C::CollectionShowFademedic)
      .field("CollectionShowFadecloth", &C::CollectionShowFadecloth)
      .field("CollectionShowFadewoodenplank", &C::CollectionShowFadewoodenplank)
      .field("CollectionShowFadefood", &C::CollectionShowFadefood)
      .field("CollectionShowFadewater", &C::CollectionShowFadewater)
      .field("CollectionShowFademetal", &C::CollectionShowFademetal)
      .field("CollectionShowFadebush", &C::CollectionShowFadebush)
      .field("CollectionShowFadeleave", &C::CollectionShowFadeleave)
      .field("CollectionShowFadecrates", &C::CollectionShowFadecrates)
      .field("textanim", &C::textanim)
      .field("grassobject", &C::grassobject)
      .field("barrelobject", &C::barrelobject)
      .field("woodobject", &C::woodobject)
      .field("stoneobject", &C::stoneobject)
      .field("clothobject", &C::clothobject)
      .field("bottleobject", &C::bottleobject)
      .field("oilobject", &C::oilobject)
      .field("medicobject", &C::medicobject)
      .field("cratesobject", &C::cratesobject)
      .field("bushesobject", &C::bushesobject)
      .field("fishobject", &C::fishobject)
      .field("Watersplesh", &C::Watersplesh)
      .field("drytime", &C::drytime)
      .method("Throw", &C::Throw)
      .method("getbackon", &C::getbackon);
}

void C::start() {
  // The counters are zeroed only here, which is enough because a hook is destroyed after its
  // single tally.
  for (const Kind& k : kKinds) this->*k.counter = 0;
  GameObject& self = gameObject();
  Scene& scene = self.scene();
  line = self.get<LineRenderer>();
  startpoint = scene.findWithTag(tags::kStartpoint);
  hookstartpositionob = scene.findWithTag(tags::kHookstartpoint);
  player = scene.findWithTag(tags::kPlayer);
  instantpoint = scene.findWithTag(tags::kInstant);
  refill(Raft, scene.findAllWithTag(tags::kRaft));
  fire = false;
  // Taken before any catch is parented to the hook, while the first child is still the item point.
  positionofitem = self.firstChild();
  for (const Kind* k : labelSearchOrder()) {
    GameObject* label = scene.findWithTag(k->resource->labelTag);
    // A missing label object or text component becomes null, and complete then stores the count
    // without showing it.
    this->*k->label = label ? label->get<Text>() : nullptr;
  }
  // Throw aims along instantpoint, so the tag lookups above have to come first.
  Throw();
  for (const Kind& k : kKinds) this->*k.caught = false;
}

void C::Throw() {
  if (auto* body = gameObject().get<Rigidbody>()) {
    body->setUseGravity(true);
    body->addForce(kUp * kUpForce, ForceMode::Force);
    // Without an aim object the hook gets only the upward push and still turns back on time.
    if (GameObject* aim = instantpoint.get()) body->addForce(aim->forward() * Forceget, ForceMode::Force);
  }
  // The string must match the name registered in describe.
  invoke("getbackon", kTurnDelay);
}

void C::getbackon() {
  getback = true;
  // Clears whatever calls are still pending on this behaviour; Throw queues only the turn back,
  // which is already running.
  cancelInvoke();
}

void C::takeDebrisLists() {
  Scene& scene = gameObject().scene();
  // slotted_ forces the first pass: a scene whose revision is still 0 would otherwise equal the
  // initial seenTags_ and leave the lists empty.
  if (slotted_ && scene.tagIndexRevision() == seenTags_) return;
  if (!slotted_) {
    // Slots are looked up once per hook and reused, so later passes do not search by tag name.
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = scene.tagSlot(kKinds[i].resource->debrisTag);
    slotted_ = true;
  }
  // A new revision need not concern every kind, so only lists that differ are assigned again.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (const TaggedObjects& now = scene.sharedWithTag(slots_[i]); this->*kKinds[i].array != now)
      this->*kKinds[i].array = now;
  seenTags_ = scene.tagIndexRevision();
}

void C::update() {
  GameObject& self = gameObject();
  // Followed every frame, so that debris spawned during the flight is included.
  takeDebrisLists();

  // Keeps the hook from being knocked off course by the player or the raft it is thrown from. The
  // raft pieces are those found in start, and null references are skipped by exclude.
  if (Collider* own = self.get<Collider>()) {
    exclude(*own, player.get());
    for (const ObjectRef& piece : Raft) exclude(*own, piece.get());
  }
  if (GameObject* tip = startpoint.get()) startposition = tip->position();
  // Read again each frame so that the return follows a moving launcher. It must come before
  // returnStep and the distance check, because hookstartposition is the origin until the first
  // read.
  if (GameObject* rest = hookstartpositionob.get()) {
    hookstartposition = rest->position();
    hookstartpositionrotate = rest->rotation();
  }
  if (LineRenderer* l = line.get()) {
    l->setPosition(0, startposition);
    l->setPosition(1, self.position());
  }

  passThroughDebris(!getback);
  if (getback) returnStep();

  // Measured after returnStep, so a hook that arrives in this frame can complete in this frame.
  const float d = glm::distance(self.position(), hookstartposition);
  // fire is needed because a freshly thrown hook is still close to the rest pose and would
  // otherwise complete at once.
  if (d < kCompleteDistance && fire) {
    complete();
    return;
  }
  // A hook that never reached the water would rest here for good, blocking
  // the launcher: after a short rest it completes all the same.
  if (getback && d < kCompleteDistance) {
    // Only unbroken rest adds up: 0.6 s near the pose, a drift beyond 1 unit and another 0.6 s
    // leave drytime at 0.6, not 1.2.
    drytime += Time::deltaTime();
    if (drytime >= kDryRestLimit) complete();
  } else {
    drytime = 0.0f;
  }
}

// The collider's tag rule stands for excluding every debris object each frame.
// The hook collider carries no tag rule of its own, so an empty list means "not passing through".
void C::passThroughDebris(bool on) {
  Collider* own = gameObject().get<Collider>();
  // Returns when the collider is already in the wanted state. On with an empty list sets the tags,
  // off with a filled list clears them, so the tags are written once on the way out and once at
  // the turn rather than every frame.
  if (!own || own->ignoredTags().empty() != on) return;
  own->setIgnoredTags(on ? debrisTags() : std::vector<std::string>{});
}

void C::returnStep() {
  GameObject& self = gameObject();
  Rigidbody* body = self.get<Rigidbody>();
  // With rotation locked, physics cannot turn the hook against the slerp below.
  if (body) body->setConstraints(kWetLocks);
  const float d = glm::distance(self.position(), hookstartposition);
  if (body) body->setUseGravity(true);
  // Nothing restores the earlier speed, so once within 7 units the hook keeps this one until it
  // completes.
  if (d < kNearDistance) Speedofhookback = kNearSpeed;
  // A fraction of the remaining distance, so the hook slows as it nears: at speed 5 and a 0.02 s
  // frame t is 0.1, and 7 units become 6.3. The clamp makes a long frame land on the pose: 0.3 s
  // would give 1.5, which becomes 1.
  const float t = std::clamp(Speedofhookback * Time::deltaTime(), 0.0f, 1.0f);
  self.setPose(lerpClamped(self.position(), hookstartposition, t),
               slerpClamped(self.rotation(), hookstartpositionrotate, t));
}

void C::onTriggerEnter(const Contact& c) {
  if (!c.other || c.other->tag() != tags::kWater) return;
  GameObject& self = gameObject();
  GameObject* splash = nullptr;
  if (Watersplesh) {
    // The splash appears at the item point, or at the hook itself if it has no child.
    const GameObject* at = self.firstChild();
    splash = &self.scene().instantiate(*Watersplesh, (at ? at : &self)->position(), identityRotation());
  }
  // Set whether or not there is a splash template, since completing depends on it.
  fire = true;
  if (auto* body = self.get<Rigidbody>()) body->setConstraints(kWetLocks);
  if (splash) self.scene().destroy(*splash, 2.0f);
}

// Both contact events pin the piece, but only the beginning of a contact counts it.
void C::onContactBegin(const Contact& c) { touched(c.other, true); }
void C::onContactPersist(const Contact& c) { touched(c.other, false); }

// The partner's tag is compared with the catchable tags in their fixed order;
// a rope is pinned like the rest but has nothing to count.
void C::touched(GameObject* other, bool firstContact) {
  if (!other) return;
  const std::string& tag = other->tag();
  for (const char* catchable : tags::kCatchable) {
    if (tag != catchable) continue;
    capture(*other);
    if (!firstContact) return;
    for (const Kind& k : kKinds) {
      // The count stays on the hook for now; a hook destroyed before complete adds nothing to the
      // store.
      if (tag != k.resource->debrisTag) continue;
      this->*k.caught = true;
      ++(this->*k.counter);
    }
    return;
  }
}

void C::capture(GameObject& o) {
  if (auto* body = o.get<Rigidbody>()) body->setConstraints(kCaughtLocks);
  // A trigger makes no further contacts, so each piece is counted once.
  if (auto* collider = o.get<Collider>()) collider->setTrigger(true);
  if (auto* follow = o.get<positionget>()) follow->setEnabled(true);
  // Parenting comes before the move to the item point, so the piece then travels with the hook and
  // is destroyed with it.
  o.setParent(&gameObject(), true);
  if (GameObject* item = positionofitem.get()) o.setPosition(item->position());
}

void C::complete() {
  GameObject& self = gameObject();
  if (auto* body = self.get<Rigidbody>()) body->setConstraints(kCompletedLocks);
  // With both flags down neither completion test in update can pass again, so the catch cannot be
  // tallied twice.
  getback = false;
  fire = false;
  InstantiateHook::findoff = true;
  PreferenceStore* store = PreferenceStore::current();
  for (const Kind& k : kKinds) {
    if (!(this->*k.caught)) continue;
    // Without a store the loop still clears the flags and shows the labels; only the saving is
    // skipped.
    const int count = this->*k.counter;
    if (store) {
      // Saturating: a stored count near the top of the range must not wrap negative.
      const std::int64_t sum = std::int64_t(store->getInt(k.resource->key)) + count;
      // For example, 2147483646 stored plus 3 caught is 2147483649 in 64 bits and is saved as
      // 2147483647.
      store->setInt(k.resource->key, static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
    }
    this->*k.caught = false;
    if (Text* label = (this->*k.label).get()) {
      // Shows what this throw caught, not the stored total: with 12 stored and 3 caught, the label
      // says 3 and the store holds 15.
      label->show(std::string(k.resource->labelText) + std::to_string(count));
      if (auto* anim = label->gameObject().get<AnimationPlayer>()) anim->play(textanim);
    }
  }
  InstantiateHook::Fire = false;
  // Comes last because the steps above still use the hook's own fields and scene.
  self.scene().destroy(self);
}

}  // namespace tw
