#pragma once
// Sound out of the window and the browser front ends, through SDL's audio
// (Web Audio in the browser). Audio sources only record the one-shots they
// were asked to play (clips are names), so each new one-shot is heard as its
// clip's sound from the sound bank, synthesised when the device opens, at the
// recorded volume; a looping source (music, the sea) sounds round and round
// while it is active and enabled, at its volume as it stands. Each sound
// answers to its source's channel: effects, music or ambience. Without an
// audio device the game runs silent.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/render/sound_bank.h"

namespace tw {

class Scene;

class SoundOutput {
 public:
  SoundOutput() = default;
  ~SoundOutput() { close(); }
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Open the default audio device; false, with one warning line, when there is none.
  bool open();
  void close();
  bool isOpen() const { return device_ != 0; }

  // Start the sound of every one-shot recorded since the last call.
  void playNew(const Scene& scene);
  // The player's volumes, each in [0, 1]: all sound, the music, the effects
  // (every one-shot). They apply at once, to sounds already playing too.
  void setVolumes(float master, float music, float effects);
  // The sea and wind (sources on the "ambience" channel), in [0, 1].
  void setAmbienceVolume(float ambience);
  float ambienceVolume() const { return ambience_; }
  float masterVolume() const { return master_; }
  float effectsVolume() const { return effects_; }
  float musicVolume() const { return music_; }
  // Sounds started since the device opened, and their clips' names in order.
  int soundsStarted() const { return soundsStarted_; }
  const std::vector<std::string>& clipsStarted() const { return clipsStarted_; }

 private:
  enum class Channel { Effects, Music, Ambience };
  struct Voice {
    const std::vector<float>* samples;  // in the bank
    std::size_t at;
    float volume;
    Channel channel = Channel::Effects;
    const void* loopOf = nullptr;  // the looping source it sounds for; none for a one-shot
  };
  static Channel channelOf(const std::string& name);
  static void callback(void* self, Uint8* stream, int length);
  void mix(float* out, int samples);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  std::vector<Voice> voices_;  // touched by the audio thread under the device lock
  // One-shots already heard, per audio source: its object's slot and generation, and the source.
  using SourceKey = std::tuple<std::uint32_t, std::uint32_t, const void*>;
  std::map<SourceKey, std::size_t> heard_;
  std::set<const void*> looping_;  // the looping sources that have a voice
  std::unique_ptr<SoundBank> bank_;
  int soundsStarted_ = 0;
  std::vector<std::string> clipsStarted_;
  // Read by the audio thread; written under the device lock.
  float master_ = 1.0f, music_ = 1.0f, effects_ = 1.0f, ambience_ = 1.0f;
};

}  // namespace tw
