#pragma once
// The scene the game opens in for now: the hook fishing scene dressed to be
// played in a window. It is the hook fixture's content, with the sea drawn,
// the player's view as the camera, and the spawn points brought within a
// throw of the raft so that debris drifts into reach soon after it appears.

namespace tw {
class Scene;
void buildFishingScene(Scene& scene);
}  // namespace tw
