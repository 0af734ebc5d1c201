#include "app/play/autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/play/autoplay_detail.h"
#include "app/play/player_input.h"
#include "game/ads/watchvideobehaviour.h"
#include "game/flow/mainmenu.h"
#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "game/inventory/menuinventory.h"
#include "game/quests/questmanager.h"
#include "game/shark/biteattackshark.h"
#include "game/state/tags.h"
#include "platform/addons/first_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_input.h"

namespace tw {

using namespace autoplay_detail;

Autoplay::Autoplay(Engine& engine, std::ostream& out, AutoplayOptions options)
    : engine_(engine), out_(out), options_(options) {}

void Autoplay::tap(Button& b) {
  PlayerInput::of(engine_).button(b, PointerAction::Click);
  wait(kTapPause);
}

void Autoplay::beforeFrame() {
  if (clock() < waitUntil_ || failed()) return;
  if (inMenu()) return;
  if (!scene().anyComponent<QuestManager>() && !scene().anyComponent<InstantiateHook>()) return;
  enterGame();
  observe();
  if (failed()) return;
  // While the hook is out nothing else is done (no screen comes up meanwhile): follow it.
  if (fishing_ == Fishing::HookOut && scene().anyComponent<Collideandgetobjectback>()) {
    fish();
    return;
  }
  if (leaveScreens() || defend()) return;
  // Inventory errands and builds wait for the hook: its catch is this throw's report.
  if (fishing_ == Fishing::Idle && (keepAlive() || followPlan())) return;
  fish();
}

// A player taps continue when it is offered, else start, once nothing covers
// the button (the splash and the connecting screen do until the gate opens),
// and then waits for the game to load. A saved game with every quest done is
// played again from the start: start, then yes to erasing it.
bool Autoplay::inMenu() {
  MainMenu* menu = scene().findComponent<MainMenu>();
  if (!menu) return false;
  inGame_ = false;
  if (menu == chosenIn_.get()) return true;
  if (Button* yes = control(MainMenu::kClassName, "newgame")) {
    tap(*yes);
    chosenIn_ = menu;
    event("new game");
    return true;
  }
  Button* b = storedInt("Quests") >= 10 ? nullptr : control(MainMenu::kClassName, "continuegame");
  if (!b) b = control(MainMenu::kClassName, "startgame");
  if (!b) return true;
  tap(*b);
  // Start over a saved game asks first; the answer comes next.
  if (!storedInt("gameplayed") || b->onClick.calls(MainMenu::kClassName, "continuegame")) chosenIn_ = menu;
  event(b->gameObject().name());
  return true;
}

void Autoplay::enterGame() {
  if (inGame_) return;
  inGame_ = true;
  questsDone_ = storedInt("Quests");
  if (questsAtStart_ < 0) questsAtStart_ = questsDone_;
  hammers_ = storedInt("Hammar");
  spears_ = storedInt("Spear");
  lastProgress_ = now();
  fishing_ = Fishing::Idle;
  building_ = false;
  sharkNear_ = false;
  if (const FirstPersonController* p = scene().findComponent<FirstPersonController>()) home_ = p->gameObject().position();
}

// The cleared screen: next. A pause screen: resume. A build under way: wait for its screen.
bool Autoplay::leaveScreens() {
  const QuestManager* q = scene().findComponent<QuestManager>();
  if (q && shown(q->ClearedScreen)) {
    if (Button* next = control(QuestManager::kClassName, "orbitoff")) tap(*next);
    building_ = false;
    return true;
  }
  if (Button* resume = control(MenuInventory::kClassName, "resumebutton")) {
    tap(*resume);
    return true;
  }
  if (building_) {
    // A build that took nothing (short of material) ends at once; one that did ends on its screen.
    if (questsDone_ == buildQuests_ && clock() - buildStarted_ > 1.0) building_ = false;
    return building_;
  }
  return false;
}

// With the spear: out with it, to the raft's edge nearest the shark, look at
// it and thrust while it is within reach. Afterwards, back to where the
// player stood.
bool Autoplay::defend() {
  FirstPersonController* player = scene().findComponent<FirstPersonController>();
  const BiteAttackShark* shark = scene().findComponent<BiteAttackShark>();
  if (!player || !player->isActiveAndEnabled()) return false;
  const Vec3 feet = player->gameObject().position();
  if (!sharkNear_ || !shark || spears_ < 1) {
    // Home again after an attack.
    if (!walking_ && flatDistance(feet, home_) < 0.5f) return false;
    if (flatDistance(feet, home_) < 0.3f) {
      walk(false);
      return false;
    }
    turnToward(home_ - feet, 0.0f);
    walk(true);
    return true;
  }
  if (fishing_ == Fishing::Charging || fishing_ == Fishing::HookOut) return false;
  if (inventoryOpen()) return closeInventory();
  Button* thrust = control(BiteAttackShark::kClassName, "attackOnShark");
  if (!thrust) {
    const MenuInventory* m = scene().findComponent<MenuInventory>();
    Button* spear = m ? m->SpearWorking.get() : nullptr;
    if (spear && spear->usable() && reachable(*spear)) tap(*spear);
    return true;
  }
  const GameObject* tip = shark->RayStartObject.get();
  const Vec3 from = tip ? tip->position() : feet;
  const Vec3 to = shark->gameObject().position();
  const float pitch = glm::degrees(std::atan2(from.y - to.y, std::max(0.01f, flatDistance(from, to))));
  turnToward(to - feet, pitch);
  // Thrust once the shark is under the point of the spear.
  RayHit hit;
  const bool inReach = tip && PhysicsWorld::current().raycast(tip->position(), tip->forward(),
                                                                BiteAttackShark::kSpearReach, hit, false) &&
                       hit.collider->gameObject().tag() == tags::kShark;
  if (inReach) {
    walk(false);
    if (clock() - thrustAt_ > 0.4) {
      tap(*thrust);
      thrustAt_ = clock();
    }
    return true;
  }
  // Closer, as long as there is deck ahead.
  const Vec3 ahead = feet + glm::normalize(flat(to - feet) + Vec3(1e-4f, 0.0f, 0.0f)) * 0.9f;
  RayHit ground;
  const bool deck = PhysicsWorld::current().raycast(ahead + Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 4.0f,
                                                    ground, false) &&
                    ground.collider->gameObject().tag() == tags::kRaft;
  walk(deck && flatDistance(feet, to) > 1.0f);
  return true;
}

// Consume when a vital runs low; with nothing to consume, ask for a video of it.
bool Autoplay::keepAlive() {
  const Vitals v = vitals();
  if (!v.known) return false;
  const Counts have = stored();
  const struct {
    float level, below;
    const char* key;
    const char* method;
    const char* what;
  } needs[] = {{v.thirst, kDrinkBelow, "bottle", "UseofWaterbottle", "drank a water bottle"},
               {v.hunger, kEatBelow, "food", "Useoffoodpack", "ate a food pack"},
               {v.health, kHealBelow, "medic", "Useofhealthkit", "used a medic kit"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& n = needs[i];
    if (n.level >= n.below || clock() - consumedAt_[i] < 3.0) continue;
    const int kind = static_cast<int>(kindIndex(n.key));
    if (have[kind] > 0) {
      if (!pressInInventory(MenuInventory::kClassName, n.method)) continue;
      if (inventoryWant_.empty()) {  // pressed
        ++consumed_[i];
        consumedAt_[i] = clock();
        event(n.what);
      }
      return true;
    }
    if (askForVideo(kind, "to stay alive")) return true;
  }
  return false;
}

bool Autoplay::followPlan() {
  const PlanInput in = planInput();
  const char* method = nullptr;
  switch (nextStep(in)) {
    case PlanStep::CraftHammer: method = "Hammarcraft"; break;
    case PlanStep::CraftSpear: method = "Spearcraft"; break;
    case PlanStep::ConvertWood: method = "WoodConvert"; break;
    case PlanStep::ConvertGrass: method = "GrassConvert"; break;
    case PlanStep::Build: return build();
    case PlanStep::None: break;
  }
  if (method) {
    if (!pressInInventory(MenuInventory::kClassName, method)) return false;
    if (inventoryWant_.empty()) {
      if (method[0] == 'W') ++conversions_[0];
      if (method[0] == 'G') ++conversions_[1];
    }
    return true;
  }
  if (now() - lastProgress_ > kStuckSeconds) {
    const int kind = scarcest(in);
    if (kind >= 0 && askForVideo(kind, "stuck")) return true;
  }
  return inventoryOpen() && closeInventory();
}

// One step toward pressing a button of the inventory window: open it, look
// through its tabs for the button, press it. False when it cannot be done
// now (the inventory's button is not there, or the button was not found in
// time); inventoryWant_ is empty again once the button was pressed.
bool Autoplay::pressInInventory(std::string_view className, std::string_view method, std::string_view argument) {
  const std::string want = std::string(method) + "/" + std::string(argument);
  if (inventoryWant_ != want) {
    if (clock() < errandsFrom_) return false;
    inventoryWant_ = want;
    inventoryTries_ = 0;
    errandStarted_ = clock();
  }
  if (Button* b = control(className, method, argument)) {
    tap(*b);
    inventoryWant_.clear();
    return true;
  }
  if (clock() - errandStarted_ > kErrandLimit) {
    inventoryWant_.clear();
    errandsFrom_ = clock() + 30.0;
    closeInventory();
    return false;
  }
  if (!inventoryOpen()) {
    // The window slides in: one tap, then wait for it.
    if (clock() - openedAt_ < kWindowOpening) return true;
    Button* open = control(MenuInventory::kClassName, "StopTimeWhenrefill");
    if (!open) {
      inventoryWant_.clear();
      return false;
    }
    tap(*open);
    openedAt_ = clock();
    return true;
  }
  // The window's tabs, in turn; after a round of them, close and open again (which puts a hint away).
  std::vector<Button*> tabs;
  for (Button* b : scene().findComponents<Button>())
    if (b->gameObject().name().starts_with("tab ") && b->usable() && reachable(*b)) tabs.push_back(b);
  if (inventoryTries_ < static_cast<int>(tabs.size())) {
    tap(*tabs[inventoryTries_++]);
    return true;
  }
  inventoryTries_ = 0;
  closeInventory();
  return true;
}

bool Autoplay::closeInventory() {
  Button* close = control(MenuInventory::kClassName, "StartTimeWhenrefill");
  if (!close) return false;
  tap(*close);
  return true;
}

// The hammer out, then its control builds.
bool Autoplay::build() {
  if (inventoryOpen()) return closeInventory();
  if (Button* b = control(QuestManager::kClassName, "QuestBuild")) {
    tap(*b);
    building_ = true;
    buildStarted_ = clock();
    buildQuests_ = questsDone_;
    return true;
  }
  const MenuInventory* m = scene().findComponent<MenuInventory>();
  Button* hammer = m ? m->HammarWorking.get() : nullptr;
  if (!hammer || !hammer->usable() || !reachable(*hammer)) return false;
  tap(*hammer);
  return true;
}

bool Autoplay::askForVideo(int kind, const char* why) {
  const char* video = kResourceKinds[kind].videoName;
  // Each time none was there, twice as long before the next ask (at most an hour).
  const double every = std::min(3600.0, kVideoEvery * std::pow(2.0, std::min(noVideoStreak_, 5)));
  if (!video || videoKind_ >= 0 || (videoAskedAt_[kind] != 0.0 && clock() - videoAskedAt_[kind] < every)) return false;
  if (!pressInInventory(WatchVideoBehaviour::kClassName, "WatchVideo", video)) {
    videoAskedAt_[kind] = clock();
    return false;
  }
  if (inventoryWant_.empty()) {
    videoAskedAt_[kind] = clock();
    ++videosAsked_;
    videoKind_ = kind;
    videoHadBefore_ = stored()[kind];
    videoUntil_ = clock() + kVideoWait;
    event(std::string("asked for a video (") + video + ", " + why + ")");
  }
  return true;
}

bool Autoplay::takeOutHook() {
  Button* hook = namedControl("hook button");
  if (!hook) return false;
  tap(*hook);
  return true;
}

}  // namespace tw
