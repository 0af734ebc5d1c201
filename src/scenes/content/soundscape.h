#pragma once
// What a scene sounds like under its actions: loops that play for as long as
// the scene runs, each on its own channel and at its own volume (the player's
// settings scale each channel again).

#include "platform/core/handle.h"

namespace tw {
class Scene;

struct SoundscapeParams {
  const char* ambience = "sea and wind ambience";
  float ambienceVolume = 0.45f;
  const char* music = "raft music";
  float musicVolume = 0.22f;  // quiet: under the sea and every effect
};

struct Soundscape {
  ObjectRef ambience;
  ObjectRef music;
};

Soundscape addSoundscape(Scene& scene, const SoundscapeParams& params);

}  // namespace tw
