#include "platform/media/audio_source.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace tw {

void AudioSource::describe(ClassBuilder<AudioSource>& b) {
  b.field("volume", &AudioSource::volume)
      .field("clip", &AudioSource::clip)
      .field("playOnEnable", &AudioSource::playOnEnable)
      .field("loop", &AudioSource::loop)
      .field("channel", &AudioSource::channel)
      .field("spatial", &AudioSource::spatial)
      .field("at", &AudioSource::at)
      .method("Play", &AudioSource::Play);
}

void AudioSource::Play() {
  if (!loop) playOneShot(clip);
}

// Not as the scene is built: a panel that the scene shows and hides as it starts is silent.
void AudioSource::onEnable() {
  if (playOnEnable && !loop && Time::frameCount() > gameObject().scene().builtInFrame()) playOneShot(clip);
}

bool AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  if (clip.empty() || !isActiveAndEnabled()) return false;
  played_.push_back(PlayedSound{clip, volume * volumeScale, Time::time()});
  return true;
}

std::optional<Vec3> AudioSource::heardFrom() const {
  if (!spatial) return std::nullopt;
  if (at == ObjectRef()) return gameObject().position();
  if (const GameObject* o = at.get()) return o->position();
  return std::nullopt;  // the object it belonged to is gone: heard in the middle
}

int AudioSource::playCount(std::string_view clip) const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(), [&](const PlayedSound& s) { return s.clip == clip; }));
}

}  // namespace tw
