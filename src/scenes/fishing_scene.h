#pragma once
// Fishing from the raft, played in a window (scenes 1 and 2 for now, until
// the game scenes exist). The raft with the player and the launcher, the
// hook's HUD, the drawn sea, and debris appearing within a throw of the raft
// so that it drifts into reach soon after it appears.

namespace tw {
class Scene;
void buildFishingScene(Scene& scene);
}  // namespace tw
