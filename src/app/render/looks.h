#pragma once
// What the window draws for an object that shows a MeshShape: its plain
// shape, or, for the things a player must tell apart at a glance (each kind
// of debris, raft pieces, the shark, the hook, the hammer and the spear), a
// look built of several shaded parts in the kind's own colours. A look fills
// the box the plain shape would fill, so a scene's sizes still hold.
//
// Looks are found by the object's tag (debris kinds, "Raft", "Shark"), then
// by a word in its name ("hook", "hammer"/"hammar", "spear"), whatever its
// letter case.

#include <span>
#include <string_view>

#include "platform/core/math.h"

namespace tw {

class GameObject;

// The meshes the renderer builds: the MeshShape kinds, then a cone (diameter
// 1, height 1 along Y, apex up), a coarse sphere for particles, and spheres
// and capsules of fewer faces that stand in for the full ones drawn small
// (see meshForSize in renderer_meshes.h).
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Cone, Blob, SmallSphere, SmallCapsule };
inline constexpr int kMeshKinds = 9;

// How a part moves, from the game time and its object's animation.
enum class Motion {
  None,
  Tail,   // wags side to side (a fish's or a shark's tail)
  Thrust,  // pushes forward when its object plays an animation (the spear's thrust, the hammer's stroke)
  Bite     // a jaw: snaps open and shut while its object's latest clip is a bite
};

struct LookPart {
  MeshKind mesh;
  Vec3 offset;  // centre, in the look's box of [-0.5, 0.5] each way
  Vec3 size;    // the mesh's size as a MeshShape gives it, in that box
  Vec3 color;
  Vec3 euler{0.0f};  // degrees
  Motion motion = Motion::None;
};

struct Look {
  std::span<const LookPart> parts;
  // Raft pieces stretch to fill the box exactly; everything else keeps its
  // proportions and takes the box's bulk (the same volume).
  bool stretch = false;
  Vec3 natural{1.0f};  // the extent of the parts as written
};

// The look of an object, or nullptr for its plain shape.
const Look* lookOf(const GameObject& object);

// The scale that fits a look into a box of this extent.
Vec3 fitScale(const Look& look, const Vec3& extent);

// The extent of a mesh at size 1 (cylinders and capsules are two tall).
Vec3 meshExtent(MeshKind mesh);

}  // namespace tw
