/*
 * Turns the one-shots that audio sources record into short fading sine tones on an SDL audio
 * device. playNew, on the caller's side, compares each source's played list with the count in
 * heard_ and queues a voice for each new entry. SDL's audio thread then calls callback, and mix
 * adds the voices together and drops the finished ones. Both sides share voices_, so playNew
 * changes it only under the device lock. Until open succeeds, playNew does nothing.
 */
#include "app/sound_output.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"

namespace tw {
namespace {
constexpr float kToneSeconds = 0.18f;
constexpr float kLoudness = 0.2f;
constexpr std::size_t kMaxVoices = 16;
}  // namespace

bool SoundOutput::open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warning(std::string("audio: no audio driver (") + SDL_GetError() + "), running silent");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SoundOutput::callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    Log::warning(std::string("audio: no audio device (") + SDL_GetError() + "), running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Only the frequency may differ from the request; SDL converts the rest, so mix can count on
  // mono floats.
  rate_ = got.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundOutput::close() {
  if (!device_) return;
  // Closing the device first ends the callbacks, so voices_ can then be cleared without the lock.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  voices_.clear();
  heard_.clear();
}

void SoundOutput::playNew(const Scene& scene) {
  if (!device_) return;
  std::vector<Voice> fresh;
  // Rebuilt each time, so sources that are gone are forgotten.
  std::map<SourceKey, std::size_t> heardNow;
  for (AudioSource* source : scene.findComponents<AudioSource>(true)) {
    const ObjectRef ref = source->gameObject().ref();
    const SourceKey key{ref.index(), ref.generation(), source};
    // A source not seen before starts at 0, so its whole list is new.
    std::size_t& heard = heardNow[key];
    if (auto it = heard_.find(key); it != heard_.end()) heard = it->second;
    const auto& played = source->played();
    for (; heard < played.size(); ++heard) {
      // Pitches from 220 Hz to 880 Hz, two octaves picked by the clip's name.
      const float step = static_cast<float>(std::hash<std::string>{}(played[heard].clip) % 25);
      const int samples = static_cast<int>(kToneSeconds * float(rate_));
      fresh.push_back(Voice{220.0f * std::pow(2.0f, step / 12.0f), played[heard].volume * kLoudness, samples, samples, 0.0f});
    }
  }
  // Must come before the early return, or departed sources would stay in heard_.
  heard_.swap(heardNow);
  if (fresh.empty()) return;
  tonesStarted_ += static_cast<int>(fresh.size());
  SDL_LockAudioDevice(device_);
  // Tones past the limit are dropped, not queued: heard_ already counts them.
  for (const Voice& v : fresh)
    if (voices_.size() < kMaxVoices) voices_.push_back(v);
  SDL_UnlockAudioDevice(device_);
}

void SoundOutput::callback(void* self, Uint8* stream, int length) {
  static_cast<SoundOutput*>(self)->mix(reinterpret_cast<float*>(stream), length / int(sizeof(float)));
}

// Runs on the audio thread with the device locked.
void SoundOutput::mix(float* out, int samples) {
  std::fill(out, out + samples, 0.0f);
  const float dt = 1.0f / float(rate_);
  for (Voice& v : voices_) {
    const int n = std::min(samples, v.samplesLeft);
    for (int i = 0; i < n; ++i) {
      // Squared below, so halfway through (4320 of 8640 samples left) a tone is at a quarter of
      // its volume.
      const float envelope = float(v.samplesLeft - i) / float(v.samplesTotal);
      out[i] += std::sin(v.phase) * v.volume * envelope * envelope;
      v.phase += 2.0f * 3.14159265f * v.frequency * dt;
    }
    // Whole turns are dropped to keep the phase small and precise; the wave continues unbroken
    // into the next buffer.
    v.phase = std::fmod(v.phase, 2.0f * 3.14159265f);
    v.samplesLeft -= n;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.samplesLeft <= 0; });
}

}  // namespace tw
