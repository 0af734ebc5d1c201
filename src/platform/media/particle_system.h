#pragma once
// A particle system: play, stop and a particle budget. It holds no particles;
// it records that it was played so the window front end can draw a burst.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

class ParticleSystem : public Behaviour<ParticleSystem> {
 public:
  static constexpr const char* kClassName = "ParticleSystem";
  static void describe(ClassBuilder<ParticleSystem>& b);

  int maxParticles = 1000;
  bool playOnAwake = false;  // start playing when the object wakes (splashes, bursts)

  void awake() override;
  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  // Times play() has been called.
  int playCount() const { return plays_; }

 private:
  bool playing_ = false;
  int plays_ = 0;
};

}  // namespace tw
