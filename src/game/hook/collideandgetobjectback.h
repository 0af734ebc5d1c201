#pragma once
// The hook: a physics projectile that lives for one throw.
//
// Thrown up and forward with gravity on, it passes through all floating
// debris for its first 3 s. Entering the sea splashes and makes it able to
// complete. After 3 s it turns back and eases toward its rest pose at the
// launcher; every catchable object it touches on the way is pinned to its
// item point (its first child) and, on first contact, counted by kind.
// Within 1 unit of the rest pose, having been in the water, it completes:
// the counts go to the resource keys, a collection label per kind caught
// shows the count, the launcher's flags are updated and the hook is
// destroyed with its catch. A line runs from the rod tip to the hook.
//
// Passing through debris uses the collider's tag rule (set while flying
// out, cleared on the way back), so debris spawned during the flight is
// covered without a call per object; the per-kind arrays are still refilled
// every frame, from the scene's shared per-tag lists (no search, no copy
// while the debris stays the same).

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/media/line_renderer.h"
#include "platform/ui/text.h"

namespace tw {

struct ResourceKind;

class Collideandgetobjectback : public Behaviour<Collideandgetobjectback> {
 public:
  static constexpr const char* kClassName = "Collideandgetobjectback";
  static void describe(ClassBuilder<Collideandgetobjectback>& b);

  // ---- constants of the flight ----
  static constexpr float kUpForce = 300.0f;        // the fixed upward push of every throw
  static constexpr float kTurnDelay = 3.0f;        // seconds out before turning back
  static constexpr float kNearDistance = 7.0f;     // within this, the return speed becomes kNearSpeed
  static constexpr float kNearSpeed = 5.0f;
  static constexpr float kCompleteDistance = 1.0f; // within this of the rest pose, a wet hook completes
  static constexpr float kDryRestLimit = 1.0f;     // seconds a dry hook may rest there before completing anyway
  static constexpr int kWetLocks = 112;            // all rotations
  static constexpr int kCaughtLocks = 118;         // all but position Z
  static constexpr int kCompletedLocks = 120;      // position Z and all rotations

  void start() override;
  void update() override;
  void onTriggerEnter(const Contact& c) override;
  void onContactBegin(const Contact& c) override;
  void onContactPersist(const Contact& c) override;

  // The throw: gravity on, a push up and along the aim, the turn back in 3 s.
  void Throw();

  Vec3 startposition{0.0f};
  ObjectRef startpoint;
  Ref<LineRenderer> line;
  Vec3 hookstartposition{0.0f};
  Quat hookstartpositionrotate = identityRotation();
  ObjectRef hookstartpositionob;
  ObjectRef player;
  std::vector<ObjectRef> Raft;
  ObjectRef instantpoint;
  ObjectRef positionofitem;
  float Speedofhookback = 0.0f;

 private:
  bool getback = false;
  bool fire = false;

 public:
  float Forceget = 0.0f;

 private:
  TaggedObjects leaves, cloth, barrel, wood, metal, fish, bottles, oilcan, medic, crates, bushes;
  int countbarrel = 0, countoil = 0, countmedic = 0, countfood = 0, countwater = 0, countleave = 0, countbush = 0,
      countcloth = 0, countcrate = 0, countplank = 0, countmetal = 0;

 public:
  Ref<Text> CollectionShowFadeBarrel, CollectionShowFadeoil, CollectionShowFademedic, CollectionShowFadecloth,
      CollectionShowFadewoodenplank, CollectionShowFadefood, CollectionShowFadewater, CollectionShowFademetal,
      CollectionShowFadebush, CollectionShowFadeleave, CollectionShowFadecrates;
  AnimationClip textanim;

 private:
  bool grassobject = false, barrelobject = false, woodobject = false, stoneobject = false, clothobject = false,
       bottleobject = false, oilobject = false, medicobject = false, cratesobject = false, bushesobject = false,
       fishobject = false;

 public:
  const Template* Watersplesh = nullptr;

 private:
  // Seconds this returning hook has rested near the rest pose without having been in the water.
  float drytime = 0.0f;

  // One resource kind's working fields, in the order a completing hook tallies them.
  struct Kind {
    const ResourceKind* resource;
    TaggedObjects Collideandgetobjectback::*array;
    int Collideandgetobjectback::*counter;
    bool Collideandgetobjectback::*caught;
    Ref<Text> Collideandgetobjectback::*label;
  };
  static const Kind kKinds[11];
  static const std::array<const Kind*, 11>& labelSearchOrder();
  // Each kind's place in the scene's tag index, found once, and the index's
  // revision when the lists were last taken: while it stands still they are the same.
  std::array<Scene::TagSlot, 11> slots_{};
  bool slotted_ = false;
  unsigned long seenTags_ = 0;
  void takeDebrisLists();

  void getbackon();
  void passThroughDebris(bool on);
  void returnStep();
  void touched(GameObject* other, bool firstContact);
  void capture(GameObject& o);
  void complete();
};

}  // namespace tw
