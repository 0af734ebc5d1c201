#pragma once
// What a spear thrust shows, from the shark. It watches the spear's animation
// player for each `thrust` clip and its own object's for the `hit` clip the
// shark plays when a thrust strikes it (both are played in the same call, so
// a thrust with no hit beside it missed). It only shows: what a hit does to
// the shark is the shark's own behaviour, untouched.
//
// A hit plays `hitEffect` above the shark, at the water's `surface` (its
// particle system bursts, its audio source plays its clip) and the shark's
// `recoil`. A miss plays `missEffect` where the spear's point, `reach` units
// along `spearTip`'s forward axis, meets the water; a thrust into the air
// meets none, and only the miss's sound is heard, at the end of its reach.

#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/media/animation_player.h"

namespace tw {

class Recoil;

class ThrustOutcome : public Behaviour<ThrustOutcome> {
 public:
  static constexpr const char* kClassName = "ThrustOutcome";
  static void describe(ClassBuilder<ThrustOutcome>& b);

  ObjectRef spear;
  AnimationClip thrust = "thrust";
  AnimationClip hit = "gothit";
  ObjectRef hitEffect;
  Ref<Recoil> recoil;
  ObjectRef missEffect;
  ObjectRef spearTip;
  float reach = 4.0f;
  float surface = -0.2f;

  void update() override;

  // Thrusts seen so far that hit and that missed.
  int hits() const { return hits_; }
  int misses() const { return misses_; }

 private:
  void showHit();
  void showMiss();
  std::size_t thrustsSeen_ = 0;  // entries of the spear's record already read
  std::size_t hitsSeen_ = 0;     // and of the shark's
  int hits_ = 0;
  int misses_ = 0;
};

}  // namespace tw
