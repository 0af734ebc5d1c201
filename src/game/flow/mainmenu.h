#pragma once
// The main menu of the menu scene: start, new game, continue and quit.
// Continue is offered only when the store holds "gameplayed" (a game scene
// has been entered since the last wipe); start then asks before a new game
// erases it. Every scene change waits 3 s of game time and cannot be called
// off once asked for.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"  // field traits of object references
#include "platform/media/audio_source.h"
#include "platform/ui/button.h"

namespace tw {

class MainMenu : public Behaviour<MainMenu> {
 public:
  static constexpr const char* kClassName = "MainMenu";
  static void describe(ClassBuilder<MainMenu>& b);

  // Shows or hides continue; a menu missing one of its objects refuses the scene.
  void awake() override;
  void start() override;

  // ---- bound to the menu's controls ----
  void startgame();
  void newgame();
  void continuegame();
  void quitgame();
  void yes();
  void no() {}
  void RateUs() {}
  void btnsoundeffect();

  // ---- fields, in declaration order ----
  Ref<Button> continuebtn;
  AudioClip btnsound;
  ObjectRef earsegamedata;
  ObjectRef loadingscreen;

 private:
  // Delayed-call targets.
  void loadscenestart();
  void loadscenecon();
};

}  // namespace tw
