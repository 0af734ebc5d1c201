/*
 * Turns menu clicks into delayed scene loads. The presence of a saved game, read from the
 * preference store, decides both whether continue is visible and whether startgame loads directly
 * or first opens a question. newgame wipes the store and then shares loadscenestart with
 * startgame, while continuegame leaves the store alone and goes to loadscenecon. Ad calls are made
 * only when a manager instance exists, so the menu works without one.
 */
#include "game/flow/mainmenu.h"

#include "game/ads/adscallermanager.h"
#include "game/state/state_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"

namespace tw {
namespace {

constexpr int kNewGameScene = 1;
constexpr int kContinueScene = 2;
constexpr float kLoadDelay = 3.0f;

// Presence is what counts: a saved game whose flag reads 0 is still a saved game.
bool savedGameExists() {
  // With no store this counts as no saved game: continue stays hidden and startgame loads without
  // asking.
  const PreferenceStore* store = PreferenceStore::current();
  return store && store->hasKey(keys::kGamePlayed);
}

}  // namespace

void MainMenu::describe(ClassBuilder<MainMenu>& b) {
  using M = MainMenu;
  b.field("continuebtn", &M::continuebtn)
      .field("btnsound", &M::btnsound)
      .field("earsegamedata", &M::earsegamedata)
      .field("loadingscreen", &M::loadingscreen)
      .method("startgame", &M::startgame)
      .method("newgame", &M::newgame)
      .method("continuegame", &M::continuegame)
      .method("loadscenestart", &M::loadscenestart)
      .method("loadscenecon", &M::loadscenecon)
      .method("quitgame", &M::quitgame)
      .method("yes", &M::yes)
      .method("no", &M::no)
      .method("RateUs", &M::RateUs)
      .method("btnsoundeffect", &M::btnsoundeffect);
}

void MainMenu::awake() {
  Scene& scene = gameObject().scene();
  if (!continuebtn) scene.refuse(gameObject(), "continuebtn", "no button is set");
  if (!earsegamedata) scene.refuse(gameObject(), "earsegamedata", "no object is set");
  if (!loadingscreen) scene.refuse(gameObject(), "loadingscreen", "no object is set");
  // Evaluated once per menu load; a later wipe by newgame does not hide the button during the 3 s
  // before the scene changes.
  setActive(continuebtn.object(), savedGameExists());
}

// A menu reached from a paused game must not stay frozen.
void MainMenu::start() {
  // The delayed loads run on game time too, so with a scale left at 0 they would never come due.
  Engine::current().setTimeScale(1.0f);
  Device::current().setOrientation(ScreenOrientation::LandscapeLeft);
  setActive(earsegamedata, false);
  setActive(loadingscreen, false);
}

void MainMenu::startgame() {
  if (savedGameExists()) {
    // Nothing is erased or scheduled on this path; the wipe belongs to newgame.
    setActive(earsegamedata, true);
    return;
  }
  setActive(loadingscreen, true);
  invoke("loadscenestart", kLoadDelay);
}

// The wipe happens at the click, so nothing of the old game reaches the new one.
void MainMenu::newgame() {
  // Clears the whole store, not just the saved-game key, so anything else kept there is lost as
  // well.
  if (PreferenceStore* store = PreferenceStore::current()) store->deleteAll();
  if (AdsCallerManager* ads = AdsCallerManager::Instance()) ads->LoadAdCall();
  invoke("loadscenestart", kLoadDelay);
}

void MainMenu::continuegame() {
  if (AdsCallerManager* ads = AdsCallerManager::Instance()) ads->LoadAdCall();
  invoke("loadscenecon", kLoadDelay);
}

void MainMenu::loadscenestart() { Engine::current().loadScene(kNewGameScene); }

void MainMenu::loadscenecon() { Engine::current().loadScene(kContinueScene); }

void MainMenu::quitgame() {
  // Only requests an ad; the application is asked to quit in yes.
  if (AdsCallerManager* ads = AdsCallerManager::Instance()) ads->LevelCompleteAdCall();
}

void MainMenu::yes() { Engine::current().requestQuit(); }

void MainMenu::btnsoundeffect() {
  // An object without an audio source simply stays silent.
  if (AudioSource* source = gameObject().get<AudioSource>()) source->playOneShot(btnsound);
}

}  // namespace tw
