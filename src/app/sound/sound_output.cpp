#include "app/sound/sound_output.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"

namespace tw {
namespace {
constexpr float kLoudness = 0.3f;
constexpr std::size_t kMaxVoices = 16;
// A sound wholly to one side is this much softer in the far ear: plainly
// from that side, yet never gone from the other ear, as a real sound is not.
constexpr float kPanDepth = 0.8f;
// Spatial sounds keep their full volume out to kNear units, then soften as
// one over the distance, never below kFarthest: the shark across the water
// is still heard.
constexpr float kNear = 6.0f;
constexpr float kFarthest = 0.35f;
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
  want.channels = 2;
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

SoundOutput::Ears SoundOutput::earsFor(const Vec3& listener, const Vec3& right, const Vec3& from) {
  const Vec3 d = from - listener;
  const float distance = glm::length(d);
  if (distance < 1e-3f) return {};
  // -1 wholly to the left, 1 wholly to the right; ahead, behind, above and below are 0.
  const float side = std::clamp(glm::dot(d / distance, right), -1.0f, 1.0f);
  const float fade = std::clamp(kNear / std::max(distance, kNear), kFarthest, 1.0f);
  return {fade * (1.0f - kPanDepth * std::max(side, 0.0f)), fade * (1.0f - kPanDepth * std::max(-side, 0.0f))};
}

void SoundOutput::noteStarted(const std::string& clip) {
  if (clipsStarted_.size() == kClipsKept) clipsStarted_.erase(clipsStarted_.begin());
  clipsStarted_.push_back(clip);
}

void SoundOutput::playNew(const Scene& scene) {
  if (!device_) return;
  const Camera* camera = Camera::active(scene);
  std::vector<Voice> fresh;
  // Looping sources as they stand: the voice's source key and its volume.
  std::map<const void*, float> loops;
  // Where each spatial source is heard now, so its voices follow it and the listener.
  std::map<SourceKey, Ears> placed;
  // Rebuilt each time, so sources that are gone are forgotten.
  std::map<SourceKey, std::size_t> heardNow;
  for (AudioSource* source : scene.findComponents<AudioSource>(true)) {
    const ObjectRef ref = source->gameObject().ref();
    const SourceKey key{ref.index(), ref.generation(), source};
    Ears ears;
    if (const std::optional<Vec3> from = source->heardFrom(); from && camera) {
      const GameObject& eye = camera->gameObject();
      ears = earsFor(eye.position(), eye.right(), *from);
    }
    if (source->spatial) placed[key] = ears;
    std::size_t& heard = heardNow[key];
    if (auto it = heard_.find(key); it != heard_.end()) heard = it->second;
    const auto& played = source->played();
    const Channel channel = channelOf(source->channel);
    for (; heard < played.size(); ++heard) {
      fresh.push_back(
          Voice{&bank_->sound(played[heard].clip), 0, played[heard].volume * kLoudness, channel, nullptr, key, ears});
      noteStarted(played[heard].clip);
    }
    if (source->looping()) {
      loops[source] = source->volume * kLoudness;
      if (!looping_.count(source)) {
        fresh.push_back(Voice{&bank_->sound(source->clip), 0, source->volume * kLoudness, channel, source, key, ears});
        noteStarted(source->clip);
      }
    }
  }
  heard_.swap(heardNow);
  soundsStarted_ += static_cast<int>(fresh.size());
  SDL_LockAudioDevice(device_);
  // A loop whose source stopped (hidden, gone) stops; the others follow its volume.
  std::erase_if(voices_, [&](const Voice& v) { return v.loopOf && !loops.count(v.loopOf); });
  for (Voice& v : voices_) {
    if (v.loopOf) v.volume = loops[v.loopOf];
    if (auto it = placed.find(v.source); it != placed.end()) v.ears = it->second;
  }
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
  static_cast<SoundOutput*>(self)->mix(reinterpret_cast<float*>(stream), length / int(2 * sizeof(float)));
}

void SoundOutput::listen(float* stereo, int frames) {
  if (!device_) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    return;
  }
  SDL_LockAudioDevice(device_);
  mix(stereo, frames);
  SDL_UnlockAudioDevice(device_);
}

// Runs on the audio thread with the device locked (or under the lock in listen()).
void SoundOutput::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    const float channel = v.channel == Channel::Music ? music_ : v.channel == Channel::Ambience ? ambience_ : effects_;
    const float gain = v.volume * channel * master_;
    const float left = gain * v.ears.left, right = gain * v.ears.right;
    if (v.samples->empty()) continue;
    // A loop starts again from its beginning as it ends.
    for (int done = 0; done < frames;) {
      const std::size_t n = std::min(std::size_t(frames - done), v.samples->size() - v.at);
      float* frame = out + 2 * done;
      for (std::size_t i = 0; i < n; ++i, frame += 2) {
        const float sample = (*v.samples)[v.at + i];
        frame[0] += sample * left;
        frame[1] += sample * right;
      }
      v.at += n;
      done += int(n);
      if (v.at < v.samples->size() || !v.loopOf) break;
      v.at = 0;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loopOf && v.at >= v.samples->size(); });
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace tw
