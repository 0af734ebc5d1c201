#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/player_controls.h"
#include "game/ads/watchvideobehaviour.h"
#include "game/flow/mainmenu.h"
#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "game/inventory/menuinventory.h"
#include "game/quests/questmanager.h"
#include "game/shark/biteattackshark.h"
#include "game/state/tags.h"
#include "game/survival/playerhealth.h"
#include "platform/addons/first_person_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/media/animation_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"

namespace tw {
namespace {

// Seconds of the run's clock a player takes between two taps.
constexpr double kTapPause = 0.25;
// After a hook comes back the bot looks at the catch for a moment before the next throw.
constexpr double kRestSeconds = 0.3;
// What it takes a full throw to reach before its own throws have told it.
constexpr float kFirstRangeGuess = 6.0f;
// The hook sweeps what lies this close to its way back.
constexpr float kSweepWidth = 0.9f;
// Land this far beyond a piece so that the way back passes through it.
constexpr float kOvershoot = 0.8f;
// Vital levels (gauge fills) at which the bot consumes: health later, as a kit always refills all of it.
constexpr float kDrinkBelow = 0.3f, kEatBelow = 0.3f, kHealBelow = 0.45f;
// A shark this close to the player (horizontally) is attacking.
constexpr float kSharkNear = 10.0f;
constexpr float kSharkGone = 12.0f;
// A video is asked for at most this often per kind, and waited for this long.
constexpr double kVideoEvery = 120.0;
constexpr double kVideoWait = 25.0;
// Game time without a quest or a craft after which the bot asks for a video for what it lacks most.
constexpr double kStuckSeconds = 600.0;
// An inventory errand that has not found its button within this long is put off.
constexpr double kErrandLimit = 8.0;
// The longest the inventory window takes to open.
constexpr double kWindowOpening = 1.5;

Vec3 flat(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(flat(a - b)); }

// Degrees to turn right from horizontal direction `from` to `to`.
float yawBetween(const Vec3& from, const Vec3& to) {
  const float cross = from.z * to.x - from.x * to.z;
  const float dot = from.x * to.x + from.z * to.z;
  return glm::degrees(std::atan2(cross, dot));
}

bool shown(const ObjectRef& o) {
  const GameObject* g = o.get();
  return g && g->activeInHierarchy();
}

float fill(const Ref<Image>& gauge) { return gauge ? static_cast<float>(gauge->fillAmount) : 1.0f; }

// The number after the '/' of a "have/need" label, or -1.
int needOf(const Ref<Text>& label) {
  if (!label) return -1;
  const std::string& t = label->text;
  const std::size_t slash = t.find('/');
  if (slash == std::string::npos) return -1;
  int n = -1;
  return std::sscanf(t.c_str() + slash + 1, "%d", &n) == 1 ? n : -1;
}

bool isUnder(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// " barrels=3 plank=1" (totals) or " barrels+3 plank+1" (a catch).
std::string counts(const Counts& c, char sign = '=') {
  std::string s;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i] != 0) s.append(" ").append(kResourceKinds[i].key).append(1, sign).append(std::to_string(c[i]));
  return s.empty() ? " none" : s;
}

int sum(const Counts& c) {
  int n = 0;
  for (int v : c) n += v;
  return n;
}

Counts stored() {
  Counts c{};
  if (PreferenceStore* store = PreferenceStore::current())
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = store->getInt(kResourceKinds[i].key);
  return c;
}

int storedInt(const char* key) {
  PreferenceStore* store = PreferenceStore::current();
  return store ? store->getInt(key) : 0;
}

}  // namespace

Autoplay::Autoplay(Engine& engine, std::ostream& out, AutoplayOptions options)
    : engine_(engine), out_(out), options_(options) {}

// ---- seeing ----

Scene& Autoplay::scene() const { return engine_.scene(); }
double Autoplay::now() const { return engine_.time(); }
double Autoplay::clock() const { return engine_.unscaledTime(); }

Vec2 Autoplay::screen() const {
  return Device::of(engine_).canvasSize();
}

bool Autoplay::reachable(const Button& b) const {
  const RectTransform* rect = b.gameObject().get<RectTransform>();
  return rect && buttonAtPointer(scene(), screen(), rect->rectOn(screen()).centre()) == &b;
}

Button* Autoplay::control(std::string_view className, std::string_view method, std::string_view argument) const {
  for (Button* b : scene().findComponents<Button>())
    if (b->usable() && (b->onClick.calls(className, method, argument) || b->onPress.calls(className, method, argument)) &&
        reachable(*b))
      return b;
  return nullptr;
}

Button* Autoplay::namedControl(std::string_view name) const {
  for (Button* b : scene().findComponents<Button>())
    if (b->gameObject().name() == name && b->usable() && reachable(*b)) return b;
  return nullptr;
}

bool Autoplay::inventoryOpen() const { return control(MenuInventory::kClassName, "StartTimeWhenrefill") != nullptr; }

PlanInput Autoplay::planInput() const {
  PlanInput in;
  in.have = stored();
  in.hammers = storedInt("Hammar");
  in.spears = storedInt("Spear");
  in.questsDone = questsDone_;
  // The recipes as their entries show them ("3/5": 5 are needed).
  if (const MenuInventory* m = scene().findComponent<MenuInventory>()) {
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
    for (const ObjectRef& p : q->Quests)
      if (shown(p)) panel = p.get();
    if (panel) {
      const std::pair<const std::vector<Ref<Text>>*, const char*> lists[] = {
          {&q->Barrels, "barrels"}, {&q->cloth, "cloth"},   {&q->Grasses, "grass"},
          {&q->Woods, "wood"},      {&q->planks, "plank"},  {&q->Bushes, "bush"},
          {&q->Leaves, "leaves"},   {&q->crates, "crates"}, {&q->metal, "metal"}};
      for (const auto& [labels, key] : lists)
        for (const Ref<Text>& label : *labels) {
          const int n = needOf(label);
          if (!label || !isUnder(&label->gameObject(), panel) || n < 0) continue;
          in.quest[kindIndex(key)] = n;
          in.questShown = in.questShown || n > 0;
        }
    }
  }
  return in;
}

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

// ---- acting ----

void Autoplay::tap(Button& b) {
  UiInput::current().queue(b, PointerAction::Click);
  wait(kTapPause);
}

void Autoplay::turnToward(const Vec3& direction, float pitchDownDegrees) {
  const FirstPersonController* player = scene().findComponent<FirstPersonController>();
  if (!player || !player->isActiveAndEnabled()) return;
  const GameObject* eyes = player->view.get();
  const Vec3 looking = eyes ? eyes->forward() : player->gameObject().forward();
  const float pitchNow = glm::degrees(std::asin(std::clamp(-looking.y, -1.0f, 1.0f)));
  const float yaw = glm::length(flat(direction)) > 1e-4f ? yawBetween(player->gameObject().forward(), direction) : 0.0f;
  // Turned as the mouse turns it, in pixels.
  PlayerControls(engine_).look(yaw / kLookDegreesPerPixel, (pitchDownDegrees - pitchNow) / kLookDegreesPerPixel);
}

void Autoplay::walk(bool forward) {
  const FirstPersonController* player = scene().findComponent<FirstPersonController>();
  Joystick* stick = player ? player->joystick.get() : nullptr;
  if (!stick) return;
  forward ? stick->setValue(Vec2(0.0f, 1.0f)) : stick->release();
  walking_ = forward;
}

void Autoplay::event(const std::string& line) {
  out_ << "autoplay: " << line << " at " << static_cast<long long>(now()) << " s\n";
}

// ---- the frame ----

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

void Autoplay::observe() {
  const int quests = storedInt("Quests");
  if (quests > questsDone_) {
    questsDone_ = quests;
    lastProgress_ = now();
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
    low_[i] = low;
  }

  // The shark: near while it swims in to bite, bites or is held off.
  if (const BiteAttackShark* shark = scene().findComponent<BiteAttackShark>()) {
    const FirstPersonController* player = scene().findComponent<FirstPersonController>();
    const float away = player ? flatDistance(shark->gameObject().position(), player->gameObject().position()) : 1e9f;
    const bool biting = shown(shark->BloodImage);
    if (!sharkNear_ && (away < kSharkNear || biting)) {
      sharkNear_ = true;
      attack_ = SharkAttack{now(), 0.0, false};
    }
    if (sharkNear_) {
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
      if (!b) {
        fishing_ = Fishing::Idle;
        return;
      }
      UiInput::current().queue(*b, PointerAction::Press);
      fishing_ = Fishing::Charging;
      return;
    }
    case Fishing::Charging: {
      const float bar = launcher && launcher->ForceBar ? static_cast<float>(launcher->ForceBar->fillAmount) : 1.0f;
      // The bar fills by 1 a second: let go within a frame of the fill wanted.
      if (bar + 0.5f * static_cast<float>(engine_.config().frameTime) < wantFill_ && bar < 1.0f) return;
      for (Button* b : s.findComponents<Button>())
        if (b->onRelease.calls(InstantiateHook::kClassName, "UpForceApply") && b->usable())
          UiInput::current().queue(*b, PointerAction::Release);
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
      if (now() - thrownAt_ < 0.5) return;
      if (reached_ > 0.0f) {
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
  float best = 0.0f;
  Vec3 bestDirection = flat(aimer->forward());
  float bestReach = range;
  for (const Piece& target : pieces) {
    const float distance = glm::length(target.at);
    if (target.worth <= 0.0f || distance < 1.0f || distance > range + 0.5f) continue;
    const Vec3 direction = target.at / distance;
    const float reach = std::min(distance + kOvershoot, range);
    float score = 0.0f;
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

// This throw's catch: what the store gained between the release and the
// hook's return (the bot does nothing else with the store meanwhile).
void Autoplay::reportThrow() {
  const Counts after = stored();
  Counts got{};
  for (std::size_t i = 0; i < got.size(); ++i) {
    got[i] = std::max(0, after[i] - atRelease_[i]);
    caught_[i] += got[i];
  }
  if (!options_.reportThrows) return;
  std::string line = "throw " + std::to_string(throws_) + ":";
  line += sum(got) == 0 ? " nothing caught" : counts(got, '+');
  event(line);
}

void Autoplay::progress() {
  const Vitals v = vitals();
  char vit[80];
  std::snprintf(vit, sizeof vit, "; health %.2f thirst %.2f hunger %.2f", v.health, v.thirst, v.hunger);
  out_ << "autoplay: progress at " << static_cast<long long>(now()) << " s: " << questsDone_ << " of 10 quests, "
       << throws_ << " throws, " << sum(caught_) << " caught; held" << counts(stored()) << (v.known ? vit : "")
       << '\n';
}

void Autoplay::summary() {
  char perThrow[32];
  std::snprintf(perThrow, sizeof perThrow, "%.2f", throws_ ? double(sum(caught_)) / throws_ : 0.0);
  out_ << "autoplay: " << questsDone_ << " of 10 quests done (" << std::max(0, questsDone_ - std::max(0, questsAtStart_))
       << " this run) at " << static_cast<long long>(now()) << " s of game time; " << throws_ << " throws\n";
  out_ << "autoplay: caught this run: " << sum(caught_) << " pieces, " << perThrow << " a throw:" << counts(caught_)
       << '\n';
  out_ << "autoplay: stored totals:" << counts(stored()) << '\n';
  out_ << "autoplay: made " << conversions_[2] << " hammer, " << conversions_[3] << " spear, " << conversions_[0]
       << " wood, " << conversions_[1] << " grass; consumed " << consumed_[0] << " water, " << consumed_[1]
       << " food, " << consumed_[2] << " medic kits\n";
  int drivenOff = 0;
  double bitten = 0;
  for (const SharkAttack& a : attacks_) drivenOff += a.drivenOff, bitten += a.bitten;
  char shark[160];
  const double every = attacks_.size() > 1 ? (attacks_.back().start - attacks_.front().start) / (attacks_.size() - 1) : 0;
  std::snprintf(shark, sizeof shark, "%zu shark attacks survived (%d driven off, %.0f s of biting, one every %.0f s)",
                attacks_.size(), drivenOff, bitten, every);
  out_ << "autoplay: " << shark << "; videos: " << videosAsked_ << " asked, " << videosGranted_ << " granted, "
       << noVideo_ << " without a video\n";
}

}  // namespace tw
