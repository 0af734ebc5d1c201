#pragma once
// The raft-building fixture: a raft of two pieces with the first-person
// player on it, the hook HUD (the play screen) and launcher, a tool bar of
// three buttons ("hammer tool", "spear tool", "hook tool") taking out the
// hammer, the spear or the hook, and the quest screen with its ten raft
// pieces, panels, cleared screen and orbit camera.

namespace tw {
class Scene;

void buildQuestFixtureScene(Scene& scene);
}  // namespace tw
