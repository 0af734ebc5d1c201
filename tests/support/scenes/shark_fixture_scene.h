#pragma once
// The shark fixture: a one-piece raft (x and z in [-2, 2], deck at 0.3) in
// the sea (surface at -0.2), the first-person player on it with its vitals,
// a tool bar ("hammer tool", "spear tool", "hook tool"), the inventory's hint
// objects ("spear hint", "inventory button" with a switched-off animator,
// "spear entry", "other entries") and the shark on a loop of radius 12
// around the raft, with the bite and away points below.

#include "platform/core/math.h"
#include "scenes/content/shark.h"

namespace tw {
class Scene;

namespace sharkfixture {
inline constexpr float kDepth = -0.6f;
inline constexpr Vec3 kFirstSet[] = {{-3.0f, kDepth, 0.0f}, {3.0f, kDepth, 0.0f}};   // west, east
inline constexpr Vec3 kLaterSet[] = {{0.0f, kDepth, 3.0f}, {0.0f, kDepth, -3.0f}};   // north, south
inline constexpr Vec3 kAway[] = {{-20.0f, kDepth, 0.0f}, {20.0f, kDepth, 0.0f}, {0.0f, kDepth, 20.0f}, {0.0f, kDepth, -20.0f}};
}  // namespace sharkfixture

// The shark's part of the fixture, to change before building a variant.
SharkParams sharkFixtureParams();
void buildSharkFixture(Scene& scene, SharkParams shark);
void buildSharkFixtureScene(Scene& scene);

}  // namespace tw
