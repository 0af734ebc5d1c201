#pragma once
// The game's own scenes, registered on an engine under their index:
// 0 menu, 1 new game, 2 continue. Fixture scenes for tests live with the
// tests (tests/support/scenes).

namespace tw {
class Engine;

// Register every scene of the game on the engine.
void registerScenes(Engine& engine);

inline constexpr int kMenuScene = 0;
inline constexpr int kNewGameScene = 1;
inline constexpr int kContinueScene = 2;

// The scene the game opens in.
inline constexpr int kStartScene = kMenuScene;
}  // namespace tw
