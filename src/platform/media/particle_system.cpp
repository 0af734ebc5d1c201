/*
 * Tracks whether an effect is playing and how often it was started.
 */
#include "platform/media/particle_system.h"

namespace tw {

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& b) {
  b.field("maxParticles", &ParticleSystem::maxParticles)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("playing", &ParticleSystem::playing_)
      .method("play", &ParticleSystem::play)
      .method("stop", &ParticleSystem::stop);
}

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

// Playing again without a stop still counts, and so does the start from awake.
void ParticleSystem::play() {
  playing_ = true;
  ++plays_;
}

}  // namespace tw
