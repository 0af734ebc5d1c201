#pragma once
// The scene the game opens in for now: fishing from the raft, played in a
// window. The raft with the player and the launcher, the hook's HUD, the
// drawn sea, and debris appearing within a throw of the raft so that it
// drifts into reach soon after it appears.

namespace tw {
class Scene;
void buildFishingScene(Scene& scene);
}  // namespace tw
