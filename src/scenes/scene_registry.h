#pragma once
// The game's own scenes, registered on an engine under their index:
// 0 menu, 1 new game, 2 continue (as they arrive), and for now the fishing
// scene. Fixture scenes for tests live with the tests (tests/support/scenes).

namespace tw {
class Engine;

// Register every scene of the game on the engine.
void registerScenes(Engine& engine);

inline constexpr int kFishingScene = 103;  // fishing from the raft, until the real scenes exist

// The scene the game opens in: the fishing scene, until the menu scene exists.
inline constexpr int kStartScene = kFishingScene;
}  // namespace tw
