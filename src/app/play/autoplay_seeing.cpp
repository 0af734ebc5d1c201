/*
 * Turns the scene's buttons, labels and gauges and the stored counts into what the bot decides on.
 * The button searches accept a button only if a pointer could hit it; planInput() and vitals()
 * build fresh values on each call and keep nothing. observe() is the part with memory: it compares
 * the present state with what earlier calls left in the members, prints an event for a change and
 * updates them. planInput() takes the quest count from there, so it is as recent as the last
 * observe().
 */
#include "app/play/autoplay.h"

#include <algorithm>
#include <cstdio>

#include "app/play/autoplay_detail.h"
#include "game/ads/watchvideobehaviour.h"
#include "game/inventory/menuinventory.h"
#include "game/quests/questmanager.h"
#include "game/shark/biteattackshark.h"
#include "game/survival/playerhealth.h"
#include "platform/addons/first_person_controller.h"
#include "platform/device/device.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"

namespace tw {

using namespace autoplay_detail;

Scene& Autoplay::scene() const { return engine_.scene(); }
double Autoplay::now() const { return engine_.time(); }
double Autoplay::clock() const { return engine_.unscaledTime(); }

Vec2 Autoplay::screen() const {
  return Device::of(engine_).canvasSize();
}

// Tries the pointer at the centre of the button's rectangle and asks which button it hits. One
// covered at its centre counts as out of reach even if an edge is free.
bool Autoplay::reachable(const Button& b) const {
  const RectTransform* rect = b.gameObject().get<RectTransform>();
  return rect && buttonAtPointer(scene(), screen(), rect->rectOn(screen()).centre()) == &b;
}

// The pointer test comes last, so it runs only for usable buttons with a matching handler. Release
// handlers are not looked at.
Button* Autoplay::control(std::string_view className, std::string_view method, std::string_view argument) const {
  return scene().findComponentWhere<Button>([&](const Button& b) {
    return b.usable() && (b.onClick.calls(className, method, argument) || b.onPress.calls(className, method, argument)) &&
           reachable(b);
  });
}

Button* Autoplay::namedControl(std::string_view name) const {
  return scene().findComponentWhere<Button>(
      [&](const Button& b) { return b.gameObject().name() == name && b.usable() && reachable(b); });
}

// Judged by a button that can be reached, so a window whose button is still covered or unusable
// counts as closed.
bool Autoplay::inventoryOpen() const { return control(MenuInventory::kClassName, "StartTimeWhenrefill") != nullptr; }

PlanInput Autoplay::planInput() const {
  PlanInput in;
  in.have = stored();
  in.hammers = storedInt("Hammar");
  in.spears = storedInt("Spear");
  in.questsDone = questsDone_;
  // The recipes as their entries show them ("3/5": 5 are needed).
  if (const MenuInventory* m = scene().findComponent<MenuInventory>()) {
    // needOf() gives -1 for a missing or unreadable label, stored here as 0. A recipe left with
    // nothing but zeros is one the plan treats as not known yet, so it crafts or converts nothing
    // from it.
    auto need = [](Counts& c, const char* key, const Ref<Text>& label) { c[kindIndex(key)] = std::max(0, needOf(label)); };
    need(in.hammer, "metal", m->metalValueneedinHammarCraft);
    need(in.hammer, "wood", m->WoodValueneedinHammarCraft);
    need(in.hammer, "grass", m->GrassValueneedinHammarCraft);
    need(in.spear, "metal", m->metalValueneedinSpearCraft);
    need(in.spear, "wood", m->WoodValueneedinSpearCraft);
    need(in.spear, "grass", m->GrassValueneedinSpearCraft);
    need(in.wood, "crates", m->CratesValuesinconversion);
    need(in.wood, "plank", m->WoodplankValuesinconversion);
    need(in.wood, "barrels", m->BarrelValuesinconversion);
    need(in.grass, "bush", m->BushesValuesinconversion);
    need(in.grass, "leaves", m->LeavesValuesinconverion);
  }
  // The quest's needs: the requirement labels on the quest panel that is up.
  if (const QuestManager* q = scene().findComponent<QuestManager>()) {
    const GameObject* panel = nullptr;
    // If several panels are up, the last in the list is used.
    for (const ObjectRef& p : q->Quests)
      if (shown(p)) panel = p.get();
    if (panel) {
      const std::pair<const std::vector<Ref<Text>>*, const char*> lists[] = {
          {&q->Barrels, "barrels"}, {&q->cloth, "cloth"},   {&q->Grasses, "grass"},
          {&q->Woods, "wood"},      {&q->planks, "plank"},  {&q->Bushes, "bush"},
          {&q->Leaves, "leaves"},   {&q->crates, "crates"}, {&q->metal, "metal"}};
      for (const auto& [labels, key] : lists)
        for (const Ref<Text>& label : *labels) {
          // needOf() accepts an empty reference, so it may run before the label is checked;
          // isUnder() then drops labels that belong to other quests' panels.
          const int n = needOf(label);
          if (!label || !isUnder(&label->gameObject(), panel) || n < 0) continue;
          in.quest[kindIndex(key)] = n;
          // A need of 0 alone does not count as a quest on screen. If it did, a panel showing only
          // zeros would look fully covered and nextStep() would answer Build with nothing
          // gathered.
          in.questShown = in.questShown || n > 0;
        }
    }
  }
  return in;
}

// A missing gauge reads as full, and so does everything when there is no PlayerHealth; known tells
// that second case from real full gauges.
Autoplay::Vitals Autoplay::vitals() const {
  Vitals v;
  if (const PlayerHealth* h = scene().findComponent<PlayerHealth>()) {
    v.health = fill(h->healthSlider);
    v.thirst = fill(h->ThirstObject);
    v.hunger = fill(h->HungerObject);
    v.known = true;
  }
  return v;
}

void Autoplay::observe() {
  const int quests = storedInt("Quests");
  if (quests > questsDone_) {
    questsDone_ = quests;
    lastProgress_ = now();
    // Quests are numbered from 0, so a stored count of 3 prints "quest 2 done (3 of 10)". A jump
    // of several prints one line, for the latest.
    event("quest " + std::to_string(quests - 1) + " done (" + std::to_string(quests) + " of 10)");
  }
  const int hammers = storedInt("Hammar"), spears = storedInt("Spear");
  if (hammers > hammers_) event("crafted the hammer"), ++conversions_[2], lastProgress_ = now();
  if (spears > spears_) event("crafted the spear"), ++conversions_[3], lastProgress_ = now();
  hammers_ = hammers;
  spears_ = spears;

  const PlayerHealth* health = scene().findComponent<PlayerHealth>();
  const Vitals v = vitals();
  // The failure panel, with the vital that emptied (the panel stands authored until the scene's first frame).
  const char* what = v.hunger < PlayerHealth::kFailBelow   ? "hunger"
                     : v.thirst < PlayerHealth::kFailBelow ? "thirst"
                     : v.health < PlayerHealth::kFailBelow ? "health"
                                                           : nullptr;
  if (health && what && shown(health->failedob)) {
    failure_ = "the player failed at " + std::to_string(static_cast<long long>(now())) + " s of game time: " + what +
               " ran out, with " + std::to_string(questsDone_) + " of 10 quests done";
    event("the player failed: " + std::string(what) + " ran out");
    // The warnings, the shark and a pending video are not looked at in a call that finds the
    // failure.
    return;
  }
  const std::pair<const char*, float> levels[] = {{"health", v.health}, {"thirst", v.thirst}, {"hunger", v.hunger}};
  for (std::size_t i = 0; i < 3; ++i) {
    const bool low = v.known && levels[i].second < PlayerHealth::kWarnBelow;
    if (low && !low_[i]) {
      char level[16];
      std::snprintf(level, sizeof level, "%.2f", levels[i].second);
      event(std::string(levels[i].first) + " is low (" + level + ")");
    }
    // Remembering the state makes the warning print once per fall below the level; it can print
    // again after the gauge has recovered.
    low_[i] = low;
  }

  // The shark: near while it swims in to bite, bites or is held off.
  if (const BiteAttackShark* shark = scene().findComponent<BiteAttackShark>()) {
    const FirstPersonController* player = scene().findComponent<FirstPersonController>();
    const float away = player ? flatDistance(shark->gameObject().position(), player->gameObject().position()) : 1e9f;
    const bool biting = shown(shark->BloodImage);
    // An attack starts nearer than 10 and ends beyond 12, so a shark hovering at 11 neither starts
    // nor ends one. Blood on the screen starts one at any distance and keeps it from ending.
    if (!sharkNear_ && (away < kSharkNear || biting)) {
      sharkNear_ = true;
      attack_ = SharkAttack{now(), 0.0, false};
    }
    if (sharkNear_) {
      // Adds one frame's time per call, so the total is right only with one call a frame: 50 calls
      // at 0.02 s make 1 s.
      if (biting) attack_.bitten += engine_.config().frameTime;
      const AnimationPlayer* anim = shark->gameObject().get<AnimationPlayer>();
      if (!attack_.drivenOff && anim && !shark->GotHitShark.empty() && anim->current() == shark->GotHitShark) {
        attack_.drivenOff = true;
        char line[80];
        std::snprintf(line, sizeof line, "shark driven off (it bit for %.1f s)", attack_.bitten);
        event(line);
      }
      if (away > kSharkGone && !biting) {
        sharkNear_ = false;
        attacks_.push_back(attack_);
        if (!attack_.drivenOff) {
          char line[80];
          std::snprintf(line, sizeof line, "shark left after biting for %.1f s (health %.2f)", attack_.bitten,
                        v.health);
          event(line);
        }
      }
    }
  }

  // A video asked for: granted, none to show, or given up on.
  if (videoKind_ >= 0) {
    const WatchVideoBehaviour* watch = scene().findComponent<WatchVideoBehaviour>();
    // The grant is tested before the time limit, so one that arrives as the wait runs out still
    // counts. Both outcomes must set videoKind_ back to -1, because fish() starts no throw while a
    // video is pending. The limit uses clock(), which keeps running while game time is paused.
    if (stored()[videoKind_] > videoHadBefore_) {
      ++videosGranted_;
      noVideoStreak_ = 0;
      event(std::string("watched a video: ") + kResourceKinds[videoKind_].key + " +1");
      videoKind_ = -1;
    } else if ((watch && shown(watch->novideoob)) || clock() > videoUntil_) {
      ++noVideo_;
      ++noVideoStreak_;
      event("no video to watch");
      videoKind_ = -1;
    }
  }
}

}  // namespace tw
