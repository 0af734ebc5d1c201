/*
 * Each update parses the labels into one yes or no and passes it to show, which touches the
 * animators only when the answer changes.
 */
#include "game/presentation/countsmetcue.h"

#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/media/animation_player.h"
#include "platform/ui/text.h"

namespace tw {

void CountsMetCue::describe(ClassBuilder<CountsMetCue>& b) {
  b.field("counts", &CountsMetCue::counts).field("pulsing", &CountsMetCue::pulsing).field("clip", &CountsMetCue::clip);
}

bool CountsMetCue::met() const {
  if (counts.empty()) return false;
  readings_.resize(counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const Text* t = counts[i].get();
    if (!t) return false;
    Reading& r = readings_[i];
    // Parsing is repeated only when the text differs from the one kept. "3/5" is not met, "5/5"
    // is, and text without two numbers is not.
    if (!r.taken || r.text != t->text()) {
      int have = 0, need = 0;
      // "0/0" is a row not written yet, not a met one.
      r.met = std::sscanf(t->text().c_str(), "%d/%d", &have, &need) == 2 && need > 0 && have >= need;
      r.text = t->text();
      r.taken = true;
    }
    if (!r.met) return false;
  }
  return true;
}

void CountsMetCue::update() { show(met()); }

void CountsMetCue::show(bool on) {
  // Without this return the clip would be started again on every frame while the counts stay met.
  if (on == shown_) return;
  shown_ = on;
  for (const ObjectRef& o : pulsing) {
    GameObject* g = o.get();
    AnimationPlayer* player = g ? g->get<AnimationPlayer>() : nullptr;
    if (!player) continue;
    player->setEnabled(on);
    if (on) player->play(clip);
  }
}

}  // namespace tw
