#pragma once
// Sound out of the window and the browser front ends, through SDL's audio
// (Web Audio in the browser). Audio sources only record the one-shots they
// were asked to play (clips are names), so each new one-shot is heard as its
// clip's sound from the sound bank, synthesised when the device opens, at the
// recorded volume; a looping source (music, the sea) sounds round and round
// while it is active and enabled, at its volume as it stands. Each sound
// answers to its source's channel: effects, music or ambience. Without an
// audio device the game runs silent.
//
// The output is stereo. A spatial source is panned toward the side of the
// listener (the scene's active camera) it lies on and softened with distance,
// following the source and the listener from frame to frame while it sounds;
// every other sound is heard equally in both ears.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/render/sound_bank.h"
#include "platform/core/math.h"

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
  // The next `frames` frames of what the device plays, left and right
  // interleaved, mixed as its own thread mixes them (for tests and tools).
  void listen(float* stereo, int frames);
  // Sounds started since the device opened, and the latest clips' names in order
  // (at most the last kClipsKept, so an hour of play does not hoard every name).
  static constexpr std::size_t kClipsKept = 256;
  int soundsStarted() const { return soundsStarted_; }
  const std::vector<std::string>& clipsStarted() const { return clipsStarted_; }

 private:
  enum class Channel { Effects, Music, Ambience };
  // An audio source, as its object's slot and generation and the source itself.
  using SourceKey = std::tuple<std::uint32_t, std::uint32_t, const void*>;
  // How loud a sound is in each ear; both 1 in the middle, near.
  struct Ears {
    float left = 1.0f, right = 1.0f;
  };
  struct Voice {
    const std::vector<float>* samples;  // in the bank
    std::size_t at;
    float volume;
    Channel channel = Channel::Effects;
    const void* loopOf = nullptr;  // the looping source it sounds for; none for a one-shot
    SourceKey source{};            // the source it sounds for
    Ears ears{};                   // followed while its source is spatial and still there
  };
  static Channel channelOf(const std::string& name);
  // How a sound at `from` is heard by a listener at `at` whose right hand points along `right`.
  static Ears earsFor(const Vec3& at, const Vec3& right, const Vec3& from);
  static void callback(void* self, Uint8* stream, int length);
  // Write the next `frames` stereo frames to `out`; the device lock is held.
  void mix(float* out, int frames);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  std::vector<Voice> voices_;  // touched by the audio thread under the device lock
  std::map<SourceKey, std::size_t> heard_;  // one-shots already heard, per source
  std::set<const void*> looping_;  // the looping sources that have a voice
  std::unique_ptr<SoundBank> bank_;
  int soundsStarted_ = 0;
  std::vector<std::string> clipsStarted_;
  void noteStarted(const std::string& clip);
  // Read by the audio thread; written under the device lock.
  float master_ = 1.0f, music_ = 1.0f, effects_ = 1.0f, ambience_ = 1.0f;
};

}  // namespace tw
