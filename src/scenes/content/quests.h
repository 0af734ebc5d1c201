#pragma once
// The raft-building quests: the ten raft pieces the quests add (hidden until
// built), the quest screen (one panel per quest with a requirement label for
// each kind it asks for, the not-enough panel, the building indicator, the
// quest-completed notice, the cleared screen), the burst shown with a new
// piece, the orbit camera circling the raft, and the QuestManager wired to
// them and to what other builders made.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class QuestManager;
class Scene;

struct QuestsParams {
  ObjectRef raft{};  // the raft the pieces join and the orbit camera circles (required)
  // Piece i is added by quest i. The default raft (pieces at z 0 and -4)
  // grows to the sides and back to a deck of 12 x 16, never forward: its
  // front edge (z 2), where the debris drifts in and the shark bites, stays
  // where the player fishes from.
  std::vector<Vec3> pieces = {{4.0f, 0.1f, 0.0f},   {-4.0f, 0.1f, 0.0f},  {4.0f, 0.1f, -4.0f},  {-4.0f, 0.1f, -4.0f},
                              {0.0f, 0.1f, -8.0f},  {4.0f, 0.1f, -8.0f},  {-4.0f, 0.1f, -8.0f}, {0.0f, 0.1f, -12.0f},
                              {4.0f, 0.1f, -12.0f}, {-4.0f, 0.1f, -12.0f}};
  Vec3 pieceSize{4.0f, 0.4f, 4.0f};
  // From the other builders; a missing one makes the step that needs it do nothing.
  ObjectRef player{};          // the first-person player
  ObjectRef hammer{};          // the hammer tool, carrying the "hammering" clip
  ObjectRef hammerControl{};   // its control, whose button builds
  Ref<Button> hammerButton{};
  // What pulses with the quest's panel once its three counts are met (each with an animator that knows "ready").
  std::vector<ObjectRef> readyCue{};
  ObjectRef hook{};            // the hook tool and its control, handed back after a build
  ObjectRef hookControl{};
  ObjectRef playscreen{};      // the in-play HUD
  float orbitDistance = 16.0f;
  float orbitHeight = 8.0f;
  Vec2 canvas{1280.0f, 720.0f};  // the cleared screen covers it
};

struct QuestScreen {
  Ref<QuestManager> manager;
  std::vector<ObjectRef> pieces;
  ObjectRef orbitCamera;
  ObjectRef clearedScreen;
  // The cleared screen's controls. Next brings the player back from the orbit
  // view, puts the cleared screen away and shows the play screen; the scene
  // binds time running again to it. Menu is the scene's to bind.
  Ref<Button> nextButton;
  Ref<Button> menuButton;
};

QuestScreen addQuests(Scene& scene, const QuestsParams& params);

}  // namespace tw
