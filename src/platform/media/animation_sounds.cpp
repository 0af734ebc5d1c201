/*
 * Turns new entries in the animation player's record into one-shot sounds, using seen_ as a cursor
 * that moves forward once per entry.
 */
#include "platform/media/animation_sounds.h"

#include "platform/core/game_object.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"

namespace tw {

void AnimationSounds::describe(ClassBuilder<AnimationSounds>& b) {
  b.field("animations", &AnimationSounds::animations).field("sounds", &AnimationSounds::sounds);
}

void AnimationSounds::update() {
  const AnimationPlayer* player = gameObject().get<AnimationPlayer>();
  AudioSource* source = gameObject().get<AudioSource>();
  if (!player) return;
  const auto& played = player->played();
  // Entries are passed even without an audio source, so a source added later does not play old
  // sounds.
  for (; seen_ < played.size(); ++seen_)
    for (std::size_t i = 0; i < animations.size() && i < sounds.size(); ++i)
      if (played[seen_] == animations[i] && source) source->playOneShot(sounds[i]);
}

}  // namespace tw
