/*
 * Plays clips by checking the name and appending it to a record that this code never shortens, so
 * a reader can keep an index into it.
 */
#include "platform/media/animation_player.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tw {

void AnimationPlayer::describe(ClassBuilder<AnimationPlayer>& b) {
  b.field("clips", &AnimationPlayer::clips).field("current", &AnimationPlayer::current_);
}

bool AnimationPlayer::play(std::string_view clip) {
  if (!isActiveAndEnabled()) return false;
  if (!clips.empty() && std::find(clips.begin(), clips.end(), clip) == clips.end()) {
    Log::warning("animation player of \"" + gameObject().name() + "\" has no clip \"" + std::string(clip) + "\"");
    return false;
  }
  current_ = AnimationClip(clip);
  // A clip played twice in a row is recorded twice; playCount counts these entries, while current_
  // shows only the latest.
  played_.push_back(current_);
  return true;
}

int AnimationPlayer::playCount(std::string_view clip) const {
  return static_cast<int>(std::count(played_.begin(), played_.end(), clip));
}

}  // namespace tw
