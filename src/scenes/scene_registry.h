#pragma once
// Every scene the game knows, registered on an engine under its index.
// 0 menu, 1 new game, 2 continue; 100 and up are fixture scenes for tests and tools.

namespace tw {
class Engine;

// Register every scene and template on the engine.
void registerScenes(Engine& engine);

// Scene indices of the fixtures.
inline constexpr int kRunnerTestScene = 100;
inline constexpr int kHookFixtureScene = 101;  // hook fishing: raft, launcher, sea, debris spawner
inline constexpr int kFrontendDemoScene = 102;  // the window front end: sea, raft, debris, camera, HUD
inline constexpr int kFishingScene = 103;       // the hook fixture dressed to be played in a window

// The scene the game opens in: the fishing scene, until the menu scene exists.
inline constexpr int kStartScene = kFishingScene;
}  // namespace tw
