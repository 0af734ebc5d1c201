/*
 * Ties the fixture indices of the header to scene names and builder functions, which are handed
 * over here and not called.
 */
#include "support/scenes/fixture_scenes.h"

#include "platform/core/engine.h"
#include "scenes/content/raft.h"
#include "support/scenes/frontend_demo_scene.h"
#include "support/scenes/hook_fixture_scene.h"
#include "support/scenes/presentation_fixture_scenes.h"
#include "support/scenes/quest_fixture_scene.h"
#include "support/scenes/runner_test_scene.h"
#include "support/scenes/shark_fixture_scene.h"
#include "support/scenes/survival_fixture_scene.h"

namespace tw {

void registerFixtureScenes(Engine& engine) {
  // Scenario files and tests load a scene by its index, so each constant must stay paired with its
  // own builder.
  engine.registerScene(kRunnerTestScene, "runner-test", buildRunnerTestScene);
  engine.registerScene(kHookFixtureScene, "hook-fixture", buildHookFixtureScene);
  engine.registerScene(kFrontendDemoScene, "frontend-demo", buildFrontendDemoScene);
  engine.registerScene(kQuestFixtureScene, "quest-fixture", buildQuestFixtureScene);
  engine.registerScene(kSharkFixtureScene, "shark-fixture", buildSharkFixtureScene);
  engine.registerScene(kSurvivalFixtureScene, "survival-fixture", buildSurvivalFixtureScene);
  // Naming pieces with an empty list replaces the default that a plain {} keeps, as in the hook
  // fixture, whose raft has two pieces.
  engine.registerScene(kRefusedRaftScene, "refused-raft", [](Scene& s) { addRaft(s, {.pieces = {}}); });
  engine.registerScene(kHudFixtureScene, "hud-fixture", buildHudFixtureScene);
  engine.registerScene(kMotionFixtureScene, "motion-fixture", buildMotionFixtureScene);
  engine.registerScene(kProbesFixtureScene, "probes-fixture", buildProbesFixtureScene);
}

}  // namespace tw
