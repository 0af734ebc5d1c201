/*
 * Turns the clip records of two animation players into hit and miss effects. Each update reads
 * only the entries added since the last one, shows a hit for each new hit clip and a miss for each
 * thrust beyond that number. The read positions persist between frames, so both records must be
 * read in the same update for the difference to mean misses.
 */
#include "game/presentation/thrustoutcome.h"

#include <algorithm>

#include "game/presentation/recoil.h"
#include "platform/core/game_object.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"

namespace tw {
namespace {

// How many of `record`'s entries from `seen` on are `clip`; `seen` moves to its end.
int newPlays(const AnimationPlayer* player, const AnimationClip& clip, std::size_t& seen) {
  if (!player) return 0;
  const auto& record = player->played();
  // A record that has become shorter would put the start of the count past its end. With seen at 5
  // and 2 entries left, seen drops to 2 and nothing is counted.
  seen = std::min(seen, record.size());
  const int n = int(std::count(record.begin() + std::ptrdiff_t(seen), record.end(), clip));
  seen = record.size();
  return n;
}

// Burst the effect's particles (when `burst`) and play its sound.
void play(GameObject& effect, bool burst) {
  if (auto* particles = effect.get<ParticleSystem>(); particles && burst) particles->play();
  if (auto* sound = effect.get<AudioSource>()) sound->Play();
}

}  // namespace

void ThrustOutcome::describe(ClassBuilder<ThrustOutcome>& b) {
  b.field("spear", &ThrustOutcome::spear)
      .field("thrust", &ThrustOutcome::thrust)
      .field("hit", &ThrustOutcome::hit)
      .field("hitEffect", &ThrustOutcome::hitEffect)
      .field("recoil", &ThrustOutcome::recoil)
      .field("missEffect", &ThrustOutcome::missEffect)
      .field("spearTip", &ThrustOutcome::spearTip)
      .field("reach", &ThrustOutcome::reach)
      .field("surface", &ThrustOutcome::surface)
      .field("hits", &ThrustOutcome::hits_)
      .field("misses", &ThrustOutcome::misses_);
}

void ThrustOutcome::update() {
  const GameObject* spearObject = spear.get();
  const int thrusts = newPlays(spearObject ? spearObject->get<AnimationPlayer>() : nullptr, thrust, thrustsSeen_);
  const int struck = newPlays(gameObject().get<AnimationPlayer>(), hit, hitsSeen_);
  for (int i = 0; i < struck; ++i) showHit();
  // With 3 new thrusts and 1 hit, two misses are shown; more hits than thrusts give none.
  for (int i = struck; i < thrusts; ++i) showMiss();
}

void ThrustOutcome::showHit() {
  ++hits_;
  if (GameObject* effect = hitEffect.get()) {
    Vec3 at = gameObject().position();
    at.y = std::max(at.y, surface);
    effect->setPosition(at);
    play(*effect, true);
  }
  if (Recoil* r = recoil.get()) r->Play();
}

void ThrustOutcome::showMiss() {
  // Counted before the references are tested, so the total does not depend on the effects being
  // set.
  ++misses_;
  GameObject* effect = missEffect.get();
  const GameObject* tip = spearTip.get();
  if (!effect || !tip) return;
  const Vec3 from = tip->position(), along = tip->forward();
  // Where the point's path crosses the surface, if it goes down that far.
  const float toWater = along.y < -1e-3f ? (from.y - surface) / -along.y : -1.0f;
  // From height 0.8 with the surface at -0.2 and along.y at -0.5, the crossing is 2 units along,
  // within a reach of 4. A level or rising spear, or a tip already below the surface, gives a
  // negative distance and counts as out of the water.
  const bool inWater = toWater >= 0.0f && toWater <= reach;
  effect->setPosition(from + along * (inWater ? toWater : reach));
  play(*effect, inWater);
}

}  // namespace tw
