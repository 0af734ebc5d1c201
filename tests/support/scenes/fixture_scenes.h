#pragma once
// Fixture scenes: small scenes for tests, scenario files and benchmarks. They
// and their probe components are linked by tests only, never by the game.
//
// Adding one: write tests/support/scenes/<name>_scene.{h,cpp} composing the
// content builders (src/scenes/content) with the fixture's own parameters,
// give it the next free index below and register it in registerFixtureScenes.
// Then
// - a scenario file loads it with "scene N" (the scenario tests run on
//   tidewrack_fixtures, the game with these scenes registered as well);
// - a test calls registerFixtureScenes(engine) and engine.loadScene(N).
// A test that needs a scene nobody else does registers it on the spot instead:
// engine.registerScene(N, "name", [](Scene& s) { ... }).

namespace tw {
class Engine;

inline constexpr int kRunnerTestScene = 100;    // the scenario runner's counter, fields of each kind, a template
inline constexpr int kHookFixtureScene = 101;   // hook fishing: raft, launcher, sea, debris spawner, HUD
inline constexpr int kFrontendDemoScene = 102;  // the window front end: sea, raft, debris, camera, HUD
inline constexpr int kRefusedRaftScene = 104;   // a raft without pieces: refused as it is built
inline constexpr int kSurvivalFixtureScene = 105;  // the hook fixture with vitals, inventory panel and water immersion
inline constexpr int kHudFixtureScene = 130;     // HUD behaviours: tips, sliding panel, flip-book, drag and drop
inline constexpr int kMotionFixtureScene = 131;  // scene motion: splash logo, spinner, pulse, circling camera, spear clips
inline constexpr int kProbesFixtureScene = 132;  // diagnostic probes: the player's test, probe bodies, barrel probe
inline constexpr int kQuestFixtureScene = 110;   // raft building: raft, first-person player, tools, quest screen
inline constexpr int kSharkFixtureScene = 111;   // the shark around a one-piece raft, the player with the spear

// Register every fixture scene on the engine (the game's own scenes are registerScenes).
void registerFixtureScenes(Engine& engine);
}  // namespace tw
