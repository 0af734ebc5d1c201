/*
 * Creates two objects, each with a looping AudioSource, and returns handles to both so that the
 * caller can reach them later.
 */
#include "scenes/content/soundscape.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"

namespace tw {

Soundscape addSoundscape(Scene& scene, const SoundscapeParams& params) {
  Soundscape out;
  // Shared by both sounds, so they differ only in name, clip, channel and volume.
  auto loop = [&](const char* name, const char* clip, const char* channel, float volume) {
    GameObject& o = scene.create(name);
    o.add<AudioSource>([&](AudioSource& a) {
      a.clip = clip;
      a.loop = true;
      a.channel = channel;
      a.volume = volume;
    });
    return o.ref();
  };
  out.ambience = loop("sea ambience", params.ambience, "ambience", params.ambienceVolume);
  out.music = loop("raft music", params.music, "music", params.musicVolume);
  return out;
}

}  // namespace tw
