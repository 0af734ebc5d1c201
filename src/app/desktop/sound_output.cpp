/*
 * Turns the plays recorded by a scene's audio sources into mono sound on an SDL device. playNew
 * compares each source's list of plays with the count already heard and queues a voice for each
 * new one; SDL then calls back on its audio thread, where mix adds the voices up. The voices and
 * volumes are shared between the two threads, so the device lock guards them. Until open succeeds,
 * playNew does nothing.
 */
#include "app/desktop/sound_output.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"

namespace tw {
namespace {
constexpr float kLoudness = 0.3f;
// New sounds are dropped, not queued for later, while this many are playing.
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
  // Only the rate may differ from the request, so mix can rely on mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    Log::warning(std::string("audio: no audio device (") + SDL_GetError() + "), running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = got.freq;
  // Built at the granted rate, and before the device is unpaused.
  bank_ = std::make_unique<SoundBank>(rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundOutput::close() {
  if (!device_) return;
  // Closing ends the callback first, so the voices can go without a lock, and before the bank
  // whose samples they point to.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  voices_.clear();
  heard_.clear();
  bank_.reset();
}

void SoundOutput::playNew(const Scene& scene) {
  if (!device_) return;
  std::vector<Voice> fresh;
  // Rebuilt each time, so sources that are gone are forgotten.
  std::map<SourceKey, std::size_t> heardNow;
  for (AudioSource* source : scene.findComponents<AudioSource>(true)) {
    const ObjectRef ref = source->gameObject().ref();
    const SourceKey key{ref.index(), ref.generation(), source};
    // A source not seen before starts at 0, so plays made before this call still sound.
    std::size_t& heard = heardNow[key];
    if (auto it = heard_.find(key); it != heard_.end()) heard = it->second;
    const auto& played = source->played();
    for (; heard < played.size(); ++heard)
      fresh.push_back(Voice{&bank_->sound(played[heard].clip), 0, played[heard].volume * kLoudness});
  }
  heard_.swap(heardNow);
  if (fresh.empty()) return;
  soundsStarted_ += static_cast<int>(fresh.size());
  SDL_LockAudioDevice(device_);
  for (const Voice& v : fresh)
    if (voices_.size() < kMaxVoices) voices_.push_back(v);
  SDL_UnlockAudioDevice(device_);
}

void SoundOutput::setVolumes(float master, float music, float effects) {
  if (device_) SDL_LockAudioDevice(device_);
  master_ = std::clamp(master, 0.0f, 1.0f);
  music_ = std::clamp(music, 0.0f, 1.0f);
  effects_ = std::clamp(effects, 0.0f, 1.0f);
  if (device_) SDL_UnlockAudioDevice(device_);
}

void SoundOutput::callback(void* self, Uint8* stream, int length) {
  static_cast<SoundOutput*>(self)->mix(reinterpret_cast<float*>(stream), length / int(sizeof(float)));
}

// Runs on the audio thread with the device locked.
void SoundOutput::mix(float* out, int samples) {
  std::fill(out, out + samples, 0.0f);
  for (Voice& v : voices_) {
    // A 1500-sample voice gives 1024 samples to one 1024-sample buffer, 476 to the next, then is
    // erased.
    const std::size_t n = std::min(std::size_t(samples), v.samples->size() - v.at);
    // Every voice is an effect (one-shot); music has no voices of its own yet.
    const float gain = v.volume * effects_ * master_;
    for (std::size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.at + i] * gain;
    v.at += n;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
  // Four full-volume voices can sum to 1.2, beyond the float range.
  for (int i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace tw
