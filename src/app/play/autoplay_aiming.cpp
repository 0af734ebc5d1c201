/*
 * Turns the bot's view, moves it with the joystick and carries a throw from the choice of a line
 * to the hook's return. fish() is a state machine that takes one step per call: it aims, presses,
 * lets go at the wanted fill, follows the hook out and back, then rests. aim() leaves its choice
 * in aimDirection_ and wantFill_ for the later steps. The reach measured on finished throws goes
 * into two running sums, from which the next aim() works out how much fill a distance takes.
 */
#include "app/play/autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/play/autoplay_detail.h"
#include "app/play/player_input.h"
#include "app/play/player_controls.h"
#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "game/state/tags.h"
#include "platform/addons/first_person_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_input.h"

namespace tw {

using namespace autoplay_detail;

void Autoplay::turnToward(const Vec3& direction, float pitchDownDegrees) {
  const FirstPersonController* player = scene().findComponent<FirstPersonController>();
  if (!player || !player->isActiveAndEnabled()) return;
  const GameObject* eyes = player->view.get();
  const Vec3 looking = eyes ? eyes->forward() : player->gameObject().forward();
  // forward().y is the sine of the upward angle, so its negative gives degrees below the horizon;
  // the clamp keeps a rounding excess past 1 from making asin return NaN.
  const float pitchNow = glm::degrees(std::asin(std::clamp(-looking.y, -1.0f, 1.0f)));
  const float yaw = glm::length(flat(direction)) > 1e-4f ? yawBetween(player->gameObject().forward(), direction) : 0.0f;
  // Turned as the mouse turns it, in pixels.
  PlayerInput::of(engine_).turn(yaw / kLookDegreesPerPixel, (pitchDownDegrees - pitchNow) / kLookDegreesPerPixel);
}

void Autoplay::walk(bool forward) {
  const FirstPersonController* player = scene().findComponent<FirstPersonController>();
  Joystick* stick = player ? player->joystick.get() : nullptr;
  if (!stick) return;
  if (forward) PlayerInput::of(engine_).stick(*stick, Vec2(0.0f, 1.0f));
  else PlayerInput::of(engine_).releaseStick(*stick);
  walking_ = forward;
}

void Autoplay::fish() {
  Scene& s = scene();
  const bool hookOut = s.anyComponent<Collideandgetobjectback>();
  // The launcher is put away (inactive) while another tool is out.
  const InstantiateHook* launcher = s.findComponent<InstantiateHook>(true);
  switch (fishing_) {
    case Fishing::Idle: {
      if (inventoryOpen()) {
        closeInventory();
        return;
      }
      // Waiting for a video's grant keeps it out of the next throw's catch.
      if (hookOut || !launcher || videoKind_ >= 0) return;
      if (!control(InstantiateHook::kClassName, "PressForceApply")) {
        takeOutHook();
        return;
      }
      aim();
      fishing_ = Fishing::Aiming;
      return;
    }
    case Fishing::Aiming: {
      turnToward(aimDirection_, 0.0f);
      Button* b = control(InstantiateHook::kClassName, "PressForceApply");
      // Without the button the choice of line is dropped: back in Idle, aim() chooses afresh
      // before another press.
      if (!b) {
        fishing_ = Fishing::Idle;
        return;
      }
      PlayerInput::of(engine_).button(*b, PointerAction::Press);
      fishing_ = Fishing::Charging;
      return;
    }
    case Fishing::Charging: {
      // Without a bar the charge counts as full, so the button is let go at once instead of being
      // held for good. With 0.02 s frames and 0.5 wanted, the release comes at the first reading
      // of about 0.49 or more.
      const float bar = launcher && launcher->ForceBar ? static_cast<float>(launcher->ForceBar->fillAmount) : 1.0f;
      // The bar fills by 1 a second: let go within a frame of the fill wanted.
      if (bar + 0.5f * static_cast<float>(engine_.config().frameTime) < wantFill_ && bar < 1.0f) return;
      // control() looks at click and press handlers only, so the release handler is searched for
      // here, without asking whether the pointer reaches the button.
      for (Button* b : s.findComponents<Button>())
        if (b->onRelease.calls(InstantiateHook::kClassName, "UpForceApply") && b->usable())
          PlayerInput::of(engine_).button(*b, PointerAction::Release);
      ++throws_;
      thrownAt_ = now();
      thrownFill_ = std::max(0.05f, bar);
      reached_ = 0.0f;
      atRelease_ = stored();
      fishing_ = Fishing::HookOut;
      return;
    }
    case Fishing::HookOut: {
      if (const Collideandgetobjectback* hook = s.findComponent<Collideandgetobjectback>()) {
        if (const GameObject* rest = s.findWithTag(tags::kHookstartpoint))
          reached_ = std::max(reached_, flatDistance(hook->gameObject().position(), rest->position()));
        return;
      }
      // No hook just after the release may mean it is not out yet; half a second must pass before
      // its absence counts as its return.
      if (now() - thrownAt_ < 0.5) return;
      if (reached_ > 0.0f) {
        // Sums for a least squares fit of reach = range * fill. Fill 0.5 reaching 3 and fill 1
        // reaching 7 give (1.5 + 7) / (0.25 + 1) = 6.8 for a full throw.
        sumFillDistance_ += thrownFill_ * reached_;
        sumFillSquared_ += thrownFill_ * thrownFill_;
      }
      reportThrow();
      fishing_ = Fishing::Resting;
      phaseEnds_ = now() + kRestSeconds;
      return;
    }
    case Fishing::Resting:
      if (now() >= phaseEnds_) fishing_ = Fishing::Idle;
      return;
  }
}

// The line to throw along: through the piece whose line, from the launcher
// out to just beyond it, passes the most worth; the force for that distance.
void Autoplay::aim() {
  Scene& s = scene();
  const GameObject* rest = s.findWithTag(tags::kHookstartpoint);
  const GameObject* aimer = s.findWithTag(tags::kInstant);
  if (!rest || !aimer) return;
  const Vec3 origin = rest->position();
  const float range = sumFillSquared_ > 0 ? static_cast<float>(sumFillDistance_ / sumFillSquared_) : kFirstRangeGuess;

  // What each kind is worth: the plan's, with what keeps the player alive raised as the vitals fall.
  const PlanInput in = planInput();
  std::array<float, kResourceKinds.size()> worth = pieceWorth(in);
  const Vitals v = vitals();
  const std::pair<const char*, float> keep[] = {{"bottle", v.thirst}, {"food", v.hunger}, {"medic", v.health}};
  // 2.5 ranks these above the 2 of inputs for missing wood or grass and below the 3 of what the
  // goal lacks. Holding two already, or a gauge at 0.7 or more, leaves the plan's worth.
  for (const auto& [key, level] : keep) {
    const std::size_t k = kindIndex(key);
    if (in.have[k] < 2 && level < 0.7f) worth[k] = 2.5f;
  }

  struct Piece {
    Vec3 at;
    float worth;
  };
  std::vector<Piece> pieces;
  for (const char* tag : tags::kCatchable) {
    const ResourceKind* kind = resourceByDebrisTag(tag);
    const float w = kind ? worth[kindIndex(kind->key)] : 0.0f;
    for (const GameObject* o : s.findAllWithTag(tag)) pieces.push_back({flat(o->position() - origin), w});
  }
  if (options_.novice) {
    // The nearest piece it could want, whatever it is worth; a full charge.
    const Piece* nearest = nullptr;
    for (const Piece& p : pieces)
      if (glm::length(p.at) >= 1.0f && (!nearest || glm::length(p.at) < glm::length(nearest->at))) nearest = &p;
    aimDirection_ = nearest ? glm::normalize(nearest->at) : Vec3(0.0f, 0.0f, 1.0f);
    wantFill_ = 1.0f;
    return;
  }
  float best = 0.0f;
  // Stands when no line scores above zero: straight ahead of the aimer at full charge.
  Vec3 bestDirection = flat(aimer->forward());
  float bestReach = range;
  for (const Piece& target : pieces) {
    const float distance = glm::length(target.at);
    if (target.worth <= 0.0f || distance < 1.0f || distance > range + 0.5f) continue;
    const Vec3 direction = target.at / distance;
    const float reach = std::min(distance + kOvershoot, range);
    float score = 0.0f;
    // With range 6, a target 4 ahead worth 3 and a piece 3 ahead, 0.5 aside, worth 1: reach is
    // 4.8, both are swept, the score is 4 - 0.048 = 3.952 and the fill becomes 4.8 / 6 = 0.8.
    for (const Piece& p : pieces) {
      const float along = glm::dot(p.at, direction);
      const float aside = glm::length(p.at - direction * along);
      if (along > 0.0f && along < reach + 0.3f && aside < kSweepWidth) score += p.worth;
    }
    // Nearer lines win ties: the hook comes back sooner.
    score -= 0.01f * reach;
    if (score > best) {
      best = score;
      bestDirection = direction;
      bestReach = reach;
    }
  }
  aimDirection_ = glm::length(bestDirection) > 1e-4f ? glm::normalize(bestDirection) : Vec3(0.0f, 0.0f, 1.0f);
  wantFill_ = std::clamp(bestReach / range, 0.1f, 1.0f);
}

}  // namespace tw
