#pragma once
// The shark: a body tagged "Shark" swimming below the surface on a loop
// around the raft, its bite points (a set at the edge of the first raft, a
// set at the edge of the raft once it has grown), its away points, the
// blood overlay on the screen (its sound heard from the shark), the spear
// control bound to its thrust, and what a thrust shows: on a hit a splash
// and the body's flinch, on a miss a note of its own and a splash where the
// spear's point meets the water.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class BiteAttackShark;
class Button;
class Scene;

struct SharkParams {
  float depth = -0.6f;              // the height it swims at
  float surface = -0.2f;            // the sea's, where a thrust's splash shows
  Vec3 centre{0.0f, 0.0f, -6.0f};   // of the grown raft, on the water
  float pathRadius = 16.0f;         // its loop around the centre, through eight points
  float pathSpeed = 3.0f;
  // Bite points and away points, relative to the centre (away points at
  // `depth`, bite points at `biteDepth`). The shark bites off the raft's front
  // edge (z 2), which the raft never grows past: 2.5 out (z 4.5) and near the
  // surface, so that a player at the edge sees it without looking down more
  // than about 40 degrees and a spear thrust from there reaches it however far
  // the raft has grown since the attack chose its point: first along the base
  // raft's front, later also beside the first quest's piece.
  float biteDepth = -0.3f;
  std::vector<Vec2> bitePoints = {{-1.2f, 10.5f}, {0.0f, 10.5f}, {1.2f, 10.5f}};
  std::vector<Vec2> laterBitePoints = {{-1.5f, 10.5f}, {1.5f, 10.5f}, {4.0f, 10.5f}};
  std::vector<Vec2> awayPoints = {{24.0f, 0.0f}, {-24.0f, 0.0f}, {0.0f, 24.0f}, {0.0f, -24.0f}};
  // From the other builders; a missing one makes the step that needs it do nothing.
  ObjectRef player;      // faced while biting
  ObjectRef spear;       // carries the "thrust" clip
  ObjectRef spearTip;    // the thrust's ray starts here, along its forward axis
  Ref<Button> spearButton;
  // The inventory's spear hint, its button with the attention animator, its spear entry and the other entries.
  ObjectRef spearHint;
  ObjectRef inventoryButton;
  ObjectRef spearEntry;
  std::vector<ObjectRef> otherEntries;
};

Ref<BiteAttackShark> addShark(Scene& scene, const SharkParams& params);

}  // namespace tw
