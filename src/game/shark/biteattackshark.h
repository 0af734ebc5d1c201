#pragma once
// The shark. It circles the raft on its path (a PathFollower on the same
// object) and, 180 s of game time after it last came back to the path,
// attacks: it leaves the path, swims at 8 units/s to the bite point nearest
// to it, bites for 10 s (health damage every frame, a blood overlay), swims
// to the nearest away point and goes back to its path. Until the first quest
// is done it bites at the first set of points, then at the second.
//
// A spear thrust (attackOnShark, bound to the spear control) whose 4-unit
// ray hits the shark's collider stops the biting at once and sends it away
// 2 s later. The first bite of a saved game shows the spear-crafting hint.
//
// Each attack picks its points afresh from the current set: both running
// minima start at +infinity with every attack.

#include <limits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"

namespace tw {

class BiteAttackShark : public Behaviour<BiteAttackShark> {
 public:
  static constexpr const char* kClassName = "BiteAttackShark";
  static void describe(ClassBuilder<BiteAttackShark>& b);

  static constexpr float kCalmTime = 180.0f;      // seconds of game time between attacks
  static constexpr float kSwimSpeed = 8.0f;       // units per second toward a bite or away point
  static constexpr float kArrival = 0.5f;         // closer than this is there
  static constexpr float kBiteDamage = 0.02f;     // health points per bite frame
  static constexpr float kBiteTime = 10.0f;       // seconds from the first bite frame to the retreat
  static constexpr float kHitToRetreat = 2.0f;    // seconds from a spear hit to the retreat
  static constexpr float kSpearReach = 4.0f;

  void awake() override;
  void update() override;

  // The spear thrust, bound to the spear control.
  void attackOnShark();

  std::vector<ObjectRef> BiteAttackPoints;               // while "Quests" is 0
  std::vector<ObjectRef> BiteAttackPointsfornextquests;  // once it is not
  std::vector<ObjectRef> AwayPoints;
  ObjectRef Player;

 private:
  float timer = 0.0f;

 public:
  AnimationClip BiteAttack;
  AnimationClip swim;
  AnimationClip GotHitShark;

 private:
  ObjectRef tmin;
  ObjectRef Awaymin;
  float mindist = std::numeric_limits<float>::infinity();
  float awaymindist = std::numeric_limits<float>::infinity();
  bool away = false;
  bool spline = false;

 public:
  ObjectRef BloodImage;
  ObjectRef Spear;
  AnimationClip SpearAnim;
  ObjectRef RayStartObject;

 private:
  bool ifsharkhit = false;

 public:
  ObjectRef Spearcrafttutorial;
  ObjectRef Animofinventorybtn;
  ObjectRef SpearActiveininventory;
  std::vector<ObjectRef> elseallInventory;

 private:
  // Delayed-call targets and steps.
  void Awayfromraft();
  void setSpline();
  void bite();
  // Keep the nearest of `points` to the shark seen so far in `best` and `bestDistance`.
  void nearest(const std::vector<ObjectRef>& points, ObjectRef& best, float& bestDistance) const;
  // Move toward target by at most the swimming speed times the frame time, then face it.
  void swimToward(const GameObject& target);
  void playOnShark(const AnimationClip& clip);
  // Refuse the scene when a set of points is empty or holds a missing point.
  void refuseEmpty(const std::vector<ObjectRef>& points, const char* field);
};

}  // namespace tw
