#pragma once
// An audio player. It records every sound it is asked to play; the window
// front end plays what was recorded since it last looked, tests read it.
//
// As a scene author sets it, a source also has a clip of its own: Play (a
// method a button or event can call by name) plays it once; `playOnEnable`
// plays it each time its object is activated after the scene was built (a
// panel that opens, a message that shows); `loop` has it sound round and
// round for as long as the source is active and enabled (music, the sea).
// `channel` names the volume it answers to: "effects", "music" or "ambience".
// A `spatial` source is heard from a place in the world, to the left or the
// right of the listener (the active camera) and a little quieter far off:
// from its own object, or from `at` when that is set (an overlay on the
// screen whose sound belongs to something in the world, as the blood of a
// bite belongs to the shark). Other sources are heard in the middle.
// Code that plays "on its object's audio player or its nearest ancestor's"
// finds the player with GameObject::getInParents<AudioSource>().

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {

// A sound, by name; the front end maps names to sound files.
using AudioClip = std::string;

struct PlayedSound {
  AudioClip clip;
  float volume = 1.0f;  // the source's volume times the one-shot scale
  double time = 0.0;    // game time when asked
};

class AudioSource : public Behaviour<AudioSource> {
 public:
  static constexpr const char* kClassName = "AudioSource";
  static void describe(ClassBuilder<AudioSource>& b);

  float volume = 1.0f;
  AudioClip clip;
  bool playOnEnable = false;
  bool loop = false;
  std::string channel = "effects";
  bool spatial = false;
  ObjectRef at;

  // Where a spatial source is heard from; nullopt for one that is not
  // spatial, or whose `at` object is gone.
  std::optional<Vec3> heardFrom() const;

  // Play `clip` once (nothing for a source with none).
  void Play();
  void onEnable() override;
  // A looping source that is active and enabled, and has a clip, sounds now.
  bool looping() const { return loop && !clip.empty() && isActiveAndEnabled(); }

  // Play clip once at volumeScale times the source volume. Nothing plays for
  // an empty clip or a source that is not active and enabled; false then.
  bool playOneShot(const AudioClip& clip, float volumeScale = 1.0f);

  // ---- what was played ----
  const std::vector<PlayedSound>& played() const { return played_; }
  int playCount(std::string_view clip) const;

 private:
  std::vector<PlayedSound> played_;
};

}  // namespace tw
