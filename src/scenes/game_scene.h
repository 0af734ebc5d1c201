#pragma once
// The game scene, built the same for a new game (1) and a continued one (2):
// what differs between them is what the store holds. The raft with its base
// and the ten pieces the quests add, the sea, the first-person player with the
// launcher turning with it, debris drifting in within a throw, the shark
// circling, and the whole game screen: the play screen (force bar, throw
// button, collection labels, tool controls, joystick, tutorial and tips), the
// vitals with the failure panel, the inventory with its tabs and the pause
// panel, the quest panels and the cleared screen, and the reward buttons.

namespace tw {
class Scene;
void buildGameScene(Scene& scene);
}  // namespace tw
