#include "scenes/game_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/inventory/menuinventory.h"
#include "game/presentation/crossbowanimation.h"
#include "game/shark/biteattackshark.h"
#include "game/state/tags.h"
#include "game/survival/playerhealth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content/debris.h"
#include "scenes/content/first_person.h"
#include "scenes/content/flow.h"
#include "scenes/content/hook_hud.h"
#include "scenes/content/inventory.h"
#include "scenes/content/launcher.h"
#include "scenes/content/quests.h"
#include "scenes/content/raft.h"
#include "scenes/content/rewards.h"
#include "scenes/content/sea.h"
#include "scenes/content/shark.h"
#include "scenes/content/soundscape.h"
#include "scenes/content/spear_clips.h"
#include "scenes/content/tools.h"
#include "scenes/content/tutorial.h"
#include "scenes/content/vitals.h"
#include "scenes/content/water.h"

namespace tw {
namespace {

// The current's angle toward the raft, off straight across (radians), and
// how far to either side of the raft's middle debris appears and leaves.
constexpr float kCurrentAngle = 3.0f * 3.14159265f / 180.0f;
constexpr float kDebrisSide = 7.5f;

}  // namespace

void buildGameScene(Scene& scene) {
  const Vec2 canvas(1280.0f, 720.0f);
  // What the quests hide while the raft is shown off and the cleared screen is up.
  GameObject& playScreen = scene.create("play screen");
  playScreen.add<RectTransform>([&](RectTransform& r) { r.size = canvas; });
  auto onPlayScreen = [&](const ObjectRef& o) {
    if (GameObject* g = o.get()) g->setParent(&playScreen, true);
  };

  GameObject& raft = addRaft(scene, {});
  const SeaParams sea{.drawn = true};
  addSea(scene, sea);
  const FirstPerson player = addFirstPersonPlayer(scene, {});
  const HookHud hud = addHookHud(scene, {.canvas = canvas});
  // Held low on the right, so that the rod stays clear of what the player
  // aims at; the throw still goes along the player's forward axis.
  GameObject& launcher = addLauncher(scene, {.position = Vec3(0.35f, 1.2f, 0.5f),
                                             .raft = raft.ref(),
                                             .forceBar = hud.forceBar,
                                             .throwButton = hud.throwButton,
                                             .carrier = player.player});
  // The current runs across the raft's front, from the player's left to the
  // right and a little toward the raft, so that debris passes within a throw
  // and drifts on by instead of running into the front edge. Five lanes, 1.05
  // units apart (wider than any piece, so that pieces from two points never
  // meet), cross the middle from 3.3 to 7.5 units out, where the returning
  // hook comes up out of the water; the nearest still clears the front edge
  // at the grown raft's corner (x 6) by almost half a unit. Pieces appear
  // seven and a half units to the left, out of view of a player facing
  // forward, and leave as far to the right, past the grown raft: at 0.2 units
  // per second a piece spends a minute within a throw and is gone soon after
  // it has passed.
  // The ten quests ask for some two hundred planks, barrels and crates each
  // (most of it as wood), so a piece comes every 1.2 s from one of the five
  // points (a point still held by the last piece it released skips its turn).
  // The mix follows what the raft asks for: four times as many planks,
  // barrels and crates (wood is made of them) as the rest, three times as many
  // leaves and bushes (grass), twice as much metal; one of everything else.
  // A point stands just above the sea, where a new piece is held for its
  // first second: the spawner would count one inside the sea's volume as taken.
  const Vec3 current(std::cos(kCurrentAngle), 0.0f, -std::sin(kCurrentAngle));
  std::vector<Vec3> points;
  for (int lane = 0; lane < 5; ++lane) {
    const float across = 3.3f + 1.05f * float(lane);
    points.push_back(Vec3(-kDebrisSide, sea.surface + 0.15f, across + kDebrisSide * std::tan(kCurrentAngle)));
  }
  addDebris(scene, {.spawnPoints = points,
                    .firstSpawn = 2.0f,
                    .spawnPeriod = 1.2f,
                    .mix = {"plank", "plank", "plank", "plank", "barrel", "barrel", "barrel", "barrel",
                            "crates", "crates", "crates", "crates", "Leaves", "Leaves", "Leaves", "Leaves",
                            "bush", "bush", "bush", "bush", "bush", "metal", "metal", "cloth", "bottle", "Fish", "medikit", "oil", "Rope"},
                    .current = current,
                    .surface = sea.surface,
                    .endAt = Vec3(kDebrisSide + 1.0f, -1.0f, 6.0f),  // a wall the lanes run into
                    .endSize = Vec3(1.0f, 6.0f, 20.0f)});
  // The HUD draws and hits its elements in creation order: the teaching
  // overlays and the vitals come before the inventory, so that its window
  // opens over them. The failure panel's controls are bound by the inventory.
  const Tutorial tutorial = addTutorial(scene, {.throwButton = hud.throwButton});
  const VitalsPanel vitals = addVitals(scene, {.player = player.player, .canvas = canvas});
  const InventoryPanel inventory = addInventory(scene, {.restartButtons = {vitals.restartButton},
                                                        .menuButtons = {vitals.menuButton},
                                                        .canvas = canvas});
  const Tools tools = addTools(scene, {.view = player.view,
                                       .hook = launcher.ref(),
                                       .hookControl = hud.throwButton.object(),
                                       .hammerTool = inventory.hammerButton,
                                       .spearTool = inventory.spearButton});
  // The thrust also plays the spear model's clip pair.
  const Ref<CrossbowAnimation> spearClips = addSpearClips(scene, {.spear = tools.spear});
  if (Button* b = tools.spearButton.get())
    if (CrossbowAnimation* c = spearClips.get()) b->onClick.addListener(*c, "animtionshoot");
  // In the water the tools take no touches: their buttons and the controls they bring out.
  // The raft's middle, where the way back points while the player is in the water.
  addWaterImmersion(scene, {.weapons = {inventory.hammerButton, inventory.spearButton, tools.hammerButton,
                                        tools.spearButton},
                            .wayBack = Vec3(0.0f, 0.3f, -2.0f)});
  // What the failure panel takes the place of; an open inventory window goes too, as it would cover the panel.
  if (PlayerHealth* health = vitals.health.get()) {
    health->whenFailed = inventory.controls;
    for (const ObjectRef& o : {inventory.window, hud.panel, tools.hammerControl, tools.spearControl,
                               tools.hookButton.object(), player.joystick.object()})
      health->whenFailed.push_back(o);
  }
  const QuestScreen quests = addQuests(scene, {.raft = raft.ref(),
                                               .player = player.player,
                                               .hammer = tools.hammer,
                                               .hammerControl = tools.hammerControl,
                                               .hammerButton = tools.hammerButton,
                                               .readyCue = {inventory.hammerButton.object(), tools.hammerControl},
                                               .hook = launcher.ref(),
                                               .hookControl = hud.throwButton.object(),
                                               .playscreen = playScreen.ref(),
                                               .canvas = canvas});
  // The cleared screen's controls: next runs time again, menu leaves for the menu.
  if (MenuInventory* m = inventory.inventory.get()) {
    if (Button* b = quests.nextButton.get()) b->onClick.addListener(*m, "Nextbutton");
    if (Button* b = quests.menuButton.get()) b->onClick.addListener(*m, "Menubutton");
  }
  const Ref<BiteAttackShark> shark = addShark(scene, {.player = player.player,
                                                      .spear = tools.spear,
                                                      .spearTip = tools.spearTip,
                                                      .spearButton = tools.spearButton,
                                                      .spearHint = inventory.spearHint,
                                                      .inventoryButton = inventory.openButton.object(),
                                                      .spearEntry = inventory.hintedSpear,
                                                      .otherEntries = inventory.entries});
  // The shark swims through the debris lanes and up to the front edge. A
  // piece can only rise or sink, so a shark that bumped it would throw it out
  // of the sea: the two pass through each other.
  if (BiteAttackShark* s = shark.get())
    if (Collider* body = s->gameObject().get<Collider>())
      body->setIgnoredTags(std::vector<std::string>(tags::kCatchable.begin(), tags::kCatchable.end()));
  addRewards(scene, {.page = inventory.freeResources, .canvas = canvas});

  for (const ObjectRef& o : {hud.panel, tools.hammerControl, tools.spearControl, tools.hookButton.object(),
                             player.joystick.object(), tutorial.root})
    onPlayScreen(o);
  addSoundscape(scene, {});
  addDeviceTuning(scene, {});
}

}  // namespace tw
