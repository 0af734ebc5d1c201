#pragma once
// Contact points between a round shape (a sphere or a capsule) and a box, in
// place of Bullet's general convex test (GJK with EPA), which costs many times
// as much: the player's capsule on the raft and the hook among the boxes of
// the sea and its debris made it a large part of a step.
//
// The answer is the general test's: the box is its core (half extents less
// its margin) rounded by the margin, a capsule its segment and a sphere its
// centre rounded by the radius, and one point a step, the closest, joins the
// pair's manifold while it lies within the manifold's contact breaking threshold.

class btCollisionDispatcher;

namespace tw {

// Sphere and capsule against box, in both orders.
void useRoundBoxContacts(btCollisionDispatcher& dispatcher);

}  // namespace tw
