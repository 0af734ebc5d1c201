/*
 * Builds the quest scene by chaining content builders, each taking handles that earlier ones
 * returned. The raft and HUD come before the launcher, which needs both; the player's view and the
 * launcher then go into the tools. Quests come last because they tie together the raft, player,
 * hammer, hook and HUD panel.
 */
#include "support/scenes/quest_fixture_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "scenes/content/first_person.h"
#include "scenes/content/hook_hud.h"
#include "scenes/content/launcher.h"
#include "scenes/content/quests.h"
#include "scenes/content/raft.h"
#include "scenes/content/tools.h"

namespace tw {

void buildQuestFixtureScene(Scene& scene) {
  GameObject& raft = addRaft(scene, {});
  const FirstPerson player = addFirstPersonPlayer(scene, {});
  const HookHud hud = addHookHud(scene, {});
  GameObject& launcher =
      addLauncher(scene, {.raft = raft.ref(), .forceBar = hud.forceBar, .throwButton = hud.throwButton});
  // Each call creates a new object holding a Button and returns a reference to that component, not
  // to the object.
  auto toolButton = [&](const char* name) { return Ref<Button>(&scene.create(name).add<Button>()); };
  const Tools tools = addTools(scene, {.view = player.view,
                                       .hook = launcher.ref(),
                                       .hookControl = hud.throwButton.object(),
                                       .hammerTool = toolButton("hammer tool"),
                                       .spearTool = toolButton("spear tool"),
                                       .hookTool = toolButton("hook tool")});
  // The launcher and throw button passed here are the same ones the tools received, so both act on
  // one hook.
  addQuests(scene, {.raft = raft.ref(),
                    .player = player.player,
                    .hammer = tools.hammer,
                    .hammerControl = tools.hammerControl,
                    .hammerButton = tools.hammerButton,
                    .hook = launcher.ref(),
                    .hookControl = hud.throwButton.object(),
                    .playscreen = hud.panel});
}

}  // namespace tw
