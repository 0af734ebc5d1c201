#include "app/sound/sound_output.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"

namespace tw {
namespace {
constexpr float kLoudness = 0.3f;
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
  rate_ = got.freq;
  bank_ = std::make_unique<SoundBank>(rate_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundOutput::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  voices_.clear();
  heard_.clear();
  looping_.clear();
  bank_.reset();
}

SoundOutput::Channel SoundOutput::channelOf(const std::string& name) {
  if (name == "music") return Channel::Music;
  if (name == "ambience") return Channel::Ambience;
  return Channel::Effects;
}

void SoundOutput::playNew(const Scene& scene) {
  if (!device_) return;
  std::vector<Voice> fresh;
  // Looping sources as they stand: the voice's source key and its volume.
  std::map<const void*, float> loops;
  // Rebuilt each time, so sources that are gone are forgotten.
  std::map<SourceKey, std::size_t> heardNow;
  for (AudioSource* source : scene.findComponents<AudioSource>(true)) {
    const ObjectRef ref = source->gameObject().ref();
    const SourceKey key{ref.index(), ref.generation(), source};
    std::size_t& heard = heardNow[key];
    if (auto it = heard_.find(key); it != heard_.end()) heard = it->second;
    const auto& played = source->played();
    const Channel channel = channelOf(source->channel);
    for (; heard < played.size(); ++heard) {
      fresh.push_back(Voice{&bank_->sound(played[heard].clip), 0, played[heard].volume * kLoudness, channel});
      clipsStarted_.push_back(played[heard].clip);
    }
    if (source->looping()) {
      loops[source] = source->volume * kLoudness;
      if (!looping_.count(source)) {
        fresh.push_back(Voice{&bank_->sound(source->clip), 0, source->volume * kLoudness, channel, source});
        clipsStarted_.push_back(source->clip);
      }
    }
  }
  heard_.swap(heardNow);
  soundsStarted_ += static_cast<int>(fresh.size());
  SDL_LockAudioDevice(device_);
  // A loop whose source stopped (hidden, gone) stops; the others follow its volume.
  std::erase_if(voices_, [&](const Voice& v) { return v.loopOf && !loops.count(v.loopOf); });
  for (Voice& v : voices_)
    if (v.loopOf) v.volume = loops[v.loopOf];
  for (const Voice& v : fresh)
    if (voices_.size() < kMaxVoices || v.loopOf) voices_.push_back(v);
  SDL_UnlockAudioDevice(device_);
  looping_.clear();
  for (const auto& [source, volume] : loops) looping_.insert(source);
}

void SoundOutput::setAmbienceVolume(float ambience) {
  if (device_) SDL_LockAudioDevice(device_);
  ambience_ = std::clamp(ambience, 0.0f, 1.0f);
  if (device_) SDL_UnlockAudioDevice(device_);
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
    const float channel = v.channel == Channel::Music ? music_ : v.channel == Channel::Ambience ? ambience_ : effects_;
    const float gain = v.volume * channel * master_;
    if (v.samples->empty()) continue;
    // A loop starts again from its beginning as it ends.
    for (int done = 0; done < samples;) {
      const std::size_t n = std::min(std::size_t(samples - done), v.samples->size() - v.at);
      for (std::size_t i = 0; i < n; ++i) out[done + int(i)] += (*v.samples)[v.at + i] * gain;
      v.at += n;
      done += int(n);
      if (v.at < v.samples->size() || !v.loopOf) break;
      v.at = 0;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loopOf && v.at >= v.samples->size(); });
  for (int i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace tw
