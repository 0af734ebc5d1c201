/*
 * Prepares the shark's parameters and builds the scene around them. The geometry comes from shared
 * constants, so tests can compare positions with the same numbers. Callers may alter the returned
 * parameters before building, but the builder then fills in the player, spear and inventory
 * references itself. The shark is added last, once all those objects exist.
 */
#include "support/scenes/shark_fixture_scene.h"

#include "game/survival/playerhealth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/ui/button.h"
#include "scenes/content/first_person.h"
#include "scenes/content/raft.h"
#include "scenes/content/sea.h"
#include "scenes/content/tools.h"

namespace tw {

using namespace sharkfixture;

SharkParams sharkFixtureParams() {
  // Drops y, since depth travels separately: (-3, -0.6, 0) becomes (-3, 0).
  auto flat = [](const Vec3& p) { return Vec2(p.x, p.z); };
  SharkParams p;
  p.depth = kDepth;
  p.biteDepth = kDepth;
  p.centre = Vec3(0.0f);
  p.pathRadius = 12.0f;
  // Bite points lie 3 from the centre, 1 unit beyond the raft's edge at 2 and well inside the loop
  // of radius 12.
  p.bitePoints = {flat(kFirstSet[0]), flat(kFirstSet[1])};
  p.laterBitePoints = {flat(kLaterSet[0]), flat(kLaterSet[1])};
  // Emptied first so that the list holds exactly the four points of kAway, whatever it started
  // with.
  p.awayPoints.clear();
  for (const Vec3& a : kAway) p.awayPoints.push_back(flat(a));
  return p;
}

void buildSharkFixture(Scene& scene, SharkParams shark) {
  addSea(scene, {.centre = {0.0f, 0.0f}, .size = {100.0f, 20.0f, 100.0f}});
  addRaft(scene, {.pieces = {{0.0f, 0.1f, 0.0f}}});
  // At 1.3 the player's position is 1 unit above the deck at 0.3.
  const FirstPerson player = addFirstPersonPlayer(scene, {.position = {0.0f, 1.3f, 0.0f}});
  scene.resolve(player.player)->add<PlayerHealth>();
  auto toolButton = [&](const char* name) { return Ref<Button>(&scene.create(name).add<Button>()); };
  const Tools tools = addTools(scene, {.view = player.view,
                                       .hammerTool = toolButton("hammer tool"),
                                       .spearTool = toolButton("spear tool"),
                                       .hookTool = toolButton("hook tool")});
  GameObject& hint = scene.create("spear hint");
  hint.setActive(false);
  GameObject& button = scene.create("inventory button");
  button.add<AnimationPlayer>().setEnabled(false);
  // From here on, references set by the caller in these fields are overwritten.
  shark.player = player.player;
  shark.spear = tools.spear;
  shark.spearTip = tools.spearTip;
  shark.spearButton = tools.spearButton;
  shark.spearHint = &hint;
  shark.inventoryButton = &button;
  shark.spearEntry = &scene.create("spear entry");
  shark.otherEntries = {&scene.create("other entries")};
  addShark(scene, shark);
}

void buildSharkFixtureScene(Scene& scene) { buildSharkFixture(scene, sharkFixtureParams()); }

}  // namespace tw
