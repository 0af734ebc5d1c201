/*
 * Each update works out afresh whether the cue is due and on which side, then places and labels it
 * before switching it on. A missing viewer, target or condition object hides it; a missing cue
 * ends the update at once.
 */
#include "game/presentation/offscreencue.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tw {

void OffscreenCue::describe(ClassBuilder<OffscreenCue>& b) {
  b.field("target", &OffscreenCue::target)
      .field("viewer", &OffscreenCue::viewer)
      .field("during", &OffscreenCue::during)
      .field("cue", &OffscreenCue::cue)
      .field("label", &OffscreenCue::label)
      .field("name", &OffscreenCue::name)
      .field("angle", &OffscreenCue::angle);
}

void OffscreenCue::update() {
  GameObject* shown = cue.get();
  if (!shown) return;
  const GameObject* from = viewer.get();
  const GameObject* to = target.get();
  const GameObject* while_ = during.get();
  bool show = false;
  float side = 0.0f;
  if (from && to && while_ && while_->activeInHierarchy()) {
    const Vec3 d = to->position() - from->position();
    const Vec3 ahead = from->forward();
    const Vec2 flatTo(d.x, d.z), flatAhead(ahead.x, ahead.z);
    // Height is left out, so only the horizontal turn counts. A target straight above or a
    // vertical gaze leaves almost no flat length, and normalizing that would give no usable
    // direction.
    if (glm::length(flatTo) > 1e-3f && glm::length(flatAhead) > 1e-3f) {
      const Vec2 a = glm::normalize(flatAhead), t = glm::normalize(flatTo);
      // Rounding can push the dot product just past 1, where acos returns NaN; the clamp prevents
      // that.
      const float off = glm::degrees(std::acos(std::clamp(glm::dot(a, t), -1.0f, 1.0f)));
      // Which side: the sign of the turn from where it looks to the target (x right, z ahead).
      side = a.x * t.y - a.y * t.x > 0.0f ? -1.0f : 1.0f;
      // Looking along +z at a target along +x, off is 90 and the cross term is -1, so side is 1:
      // beyond the default 35, the cue goes right.
      show = off > angle;
    }
  }
  if (show) {
    if (RectTransform* r = shown->get<RectTransform>()) r->anchor.x = side < 0.0f ? 0.3f : 0.7f;  // clear of the catch labels and the quest panel
    if (Text* t = label.get()) t->show(side < 0.0f ? "<< " + name + " <<" : ">> " + name + " >>");
  }
  if (shown->activeSelf() != show) shown->setActive(show);
}

}  // namespace tw
