#include "platform/media/audio_source.h"

#include <algorithm>

#include "platform/core/time.h"

namespace tw {

void AudioSource::describe(ClassBuilder<AudioSource>& b) { b.field("volume", &AudioSource::volume); }

bool AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  if (clip.empty() || !isActiveAndEnabled()) return false;
  played_.push_back(PlayedSound{clip, volume * volumeScale, Time::time()});
  return true;
}

int AudioSource::playCount(std::string_view clip) const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(), [&](const PlayedSound& s) { return s.clip == clip; }));
}

}  // namespace tw
