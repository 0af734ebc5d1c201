#include "scenes/fishing_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "scenes/content/debris.h"
#include "scenes/content/hook_hud.h"
#include "scenes/content/launcher.h"
#include "scenes/content/player.h"
#include "scenes/content/raft.h"
#include "scenes/content/sea.h"

namespace tw {

void buildFishingScene(Scene& scene) {
  GameObject& raft = addRaft(scene, {});
  // The player's eyes, above the raft's deck, looking out over the launcher.
  addPlayer(scene, {.view = true});
  const HookHud hud = addHookHud(scene, {});
  addLauncher(scene, {.raft = raft.ref(), .forceBar = hud.forceBar, .throwButton = hud.throwButton});
  addSea(scene, {.drawn = true});
  // A full throw lands about six units out straight ahead; debris appears a
  // few units beyond, close to that line, and drifts toward the raft at 0.2
  // units per second, so the returning hook can sweep it up. It comes a
  // little more often than the default, to keep the sea stocked.
  addDebris(scene, {.spawnPoints = {{-0.4f, 0.5f, 8.0f}, {0.0f, 0.5f, 9.5f}, {0.4f, 0.5f, 11.0f}},
                    .firstSpawn = 2.0f,
                    .spawnPeriod = 4.0f});
}

}  // namespace tw
