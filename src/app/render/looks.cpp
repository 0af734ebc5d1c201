/*
 * Builds the looks of game objects from coloured primitive parts, and finds and sizes the one an
 * object should wear. At start-up makeLook() measures each part list through meshExtent() and the
 * results go into two tables, by tag and by name. lookOf() searches those tables, and fitScale()
 * turns the measured size and an object's own extent into the scale to draw at. The tables are
 * filled as the program starts, in the order they are written here, so a part list must stand
 * above the table that uses it.
 */
#include "app/render/looks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace tw {
namespace {

using M = MeshKind;

// Colours shared by several looks.
constexpr Vec3 kDarkWood{0.40f, 0.26f, 0.14f}, kSteel{0.62f, 0.64f, 0.68f};
constexpr Vec3 kBlack{0.08f, 0.08f, 0.09f};

// Three flattened balls turned 0, 60 and -60 degrees about y fan out from a thin stem. Their
// heights differ by 0.02 a leaf, so they overlap without lying in one plane.
const std::vector<LookPart> kLeaves = {
    {M::Sphere, {0.0f, 0.0f, 0.2f}, {0.32f, 0.07f, 0.62f}, {0.48f, 0.78f, 0.24f}},
    {M::Sphere, {0.2f, 0.02f, -0.1f}, {0.3f, 0.07f, 0.6f}, {0.38f, 0.68f, 0.2f}, {0.0f, 60.0f, 0.0f}},
    {M::Sphere, {-0.2f, 0.04f, -0.1f}, {0.3f, 0.07f, 0.6f}, {0.56f, 0.82f, 0.3f}, {0.0f, -60.0f, 0.0f}},
    {M::Box, {0.0f, 0.03f, -0.2f}, {0.03f, 0.03f, 0.3f}, {0.45f, 0.35f, 0.15f}},
};

// The cylinder mesh is 2 tall, so a height of 0.5 gives a body 1 high, from -0.5 to 0.5. The hoops
// are 0.8 wide against 0.76 and stand 0.02 proud all round; the lid's top is at 0.51, clear of the
// body's own top face.
const std::vector<LookPart> kBarrel = {
    {M::Cylinder, {0.0f, 0.0f, 0.0f}, {0.76f, 0.5f, 0.76f}, {0.56f, 0.32f, 0.15f}},
    {M::Cylinder, {0.0f, 0.3f, 0.0f}, {0.8f, 0.035f, 0.8f}, {0.22f, 0.22f, 0.24f}},
    {M::Cylinder, {0.0f, -0.3f, 0.0f}, {0.8f, 0.035f, 0.8f}, {0.22f, 0.22f, 0.24f}},
    {M::Cylinder, {0.0f, 0.5f, 0.0f}, {0.64f, 0.01f, 0.64f}, {0.44f, 0.25f, 0.12f}},
};

// The rod is 0.8 long and leans 75 degrees, but is measured as if upright, from y -0.34 to 0.46.
// It alone sets the pile's natural height of 0.8, so changing its length rescales every piece.
const std::vector<LookPart> kMetal = {
    {M::Box, {0.0f, -0.08f, 0.0f}, {0.8f, 0.08f, 0.5f}, kSteel, {0.0f, 15.0f, 0.0f}},
    {M::Box, {0.15f, 0.04f, 0.05f}, {0.5f, 0.06f, 0.35f}, {0.45f, 0.47f, 0.5f}, {20.0f, -20.0f, 25.0f}},
    {M::Box, {-0.25f, 0.02f, -0.1f}, {0.25f, 0.12f, 0.22f}, {0.58f, 0.36f, 0.2f}, {0.0f, 30.0f, -15.0f}},
    {M::Cylinder, {0.05f, 0.06f, 0.15f}, {0.06f, 0.4f, 0.06f}, {0.35f, 0.36f, 0.4f}, {0.0f, 20.0f, 75.0f}},
};

// A coil seen from above: two rings of hemp with the loose end hanging off.
const std::vector<LookPart> kRope = {
    {M::Cylinder, {0.0f, -0.05f, 0.0f}, {0.8f, 0.06f, 0.8f}, {0.82f, 0.7f, 0.45f}},
    {M::Cylinder, {0.0f, -0.05f, 0.0f}, {0.45f, 0.065f, 0.45f}, {0.32f, 0.26f, 0.15f}},
    {M::Cylinder, {0.0f, 0.07f, 0.0f}, {0.62f, 0.05f, 0.62f}, {0.9f, 0.78f, 0.52f}},
    {M::Cylinder, {0.0f, 0.07f, 0.0f}, {0.36f, 0.055f, 0.36f}, {0.32f, 0.26f, 0.15f}},
    {M::Capsule, {0.42f, -0.05f, 0.12f}, {0.07f, 0.14f, 0.07f}, {0.82f, 0.7f, 0.45f}, {90.0f, 30.0f, 0.0f}},
};

// The board's top is at 0.075. The grain strips run from 0.074 to 0.078, sunk a little so that no
// gap shows and raised enough not to share the board's surface.
const std::vector<LookPart> kPlank = {
    {M::Box, {0.0f, 0.0f, 0.0f}, {0.35f, 0.15f, 1.0f}, {0.68f, 0.5f, 0.3f}},
    {M::Box, {-0.08f, 0.076f, 0.0f}, {0.03f, 0.004f, 0.95f}, {0.48f, 0.33f, 0.18f}},
    {M::Box, {0.09f, 0.076f, 0.1f}, {0.03f, 0.004f, 0.7f}, {0.48f, 0.33f, 0.18f}},
};

// A blanket, folded over, with two red stripes.
const std::vector<LookPart> kCloth = {
    {M::Box, {0.0f, 0.0f, 0.0f}, {0.8f, 0.04f, 0.8f}, {0.93f, 0.9f, 0.82f}, {0.0f, 0.0f, 3.0f}},
    {M::Box, {0.12f, 0.04f, 0.08f}, {0.5f, 0.04f, 0.6f}, {0.86f, 0.83f, 0.74f}, {0.0f, 25.0f, 6.0f}},
    {M::Box, {0.0f, 0.022f, 0.22f}, {0.8f, 0.04f, 0.08f}, {0.78f, 0.18f, 0.22f}, {0.0f, 0.0f, 3.0f}},
    {M::Box, {0.0f, 0.022f, -0.22f}, {0.8f, 0.04f, 0.08f}, {0.78f, 0.18f, 0.22f}, {0.0f, 0.0f, 3.0f}},
};

// The shoulder is a ball centred on the body's top edge at 0.16, so only its upper half shows, up
// to 0.26. The neck starts at 0.20, inside it, and the cap at 0.34, inside the neck's top at 0.36.
// The label is 0.01 wider than the body to stay visible.
const std::vector<LookPart> kBottle = {
    {M::Cylinder, {0.0f, -0.12f, 0.0f}, {0.3f, 0.28f, 0.3f}, {0.5f, 0.8f, 0.97f}},
    {M::Sphere, {0.0f, 0.16f, 0.0f}, {0.3f, 0.2f, 0.3f}, {0.5f, 0.8f, 0.97f}},
    {M::Cylinder, {0.0f, 0.28f, 0.0f}, {0.12f, 0.08f, 0.12f}, {0.6f, 0.85f, 0.98f}},
    {M::Cylinder, {0.0f, 0.37f, 0.0f}, {0.14f, 0.03f, 0.14f}, {0.12f, 0.32f, 0.85f}},
    {M::Cylinder, {0.0f, -0.1f, 0.0f}, {0.31f, 0.08f, 0.31f}, {0.96f, 0.96f, 0.96f}},
};

// A jerrycan: red, black handle, yellow spout, an X pressed into each side.
const std::vector<LookPart> kOil = {
    {M::Box, {0.0f, -0.05f, 0.0f}, {0.5f, 0.7f, 0.25f}, {0.8f, 0.12f, 0.1f}},
    {M::Box, {-0.05f, 0.35f, 0.0f}, {0.28f, 0.08f, 0.08f}, kBlack},
    {M::Cylinder, {0.18f, 0.36f, 0.0f}, {0.08f, 0.06f, 0.08f}, {0.96f, 0.8f, 0.15f}},
    {M::Box, {0.0f, -0.05f, -0.126f}, {0.6f, 0.05f, 0.01f}, {0.52f, 0.07f, 0.05f}, {0.0f, 0.0f, 55.0f}},
    {M::Box, {0.0f, -0.05f, -0.126f}, {0.6f, 0.05f, 0.01f}, {0.52f, 0.07f, 0.05f}, {0.0f, 0.0f, -55.0f}},
    {M::Box, {0.0f, -0.05f, 0.126f}, {0.6f, 0.05f, 0.01f}, {0.52f, 0.07f, 0.05f}, {0.0f, 0.0f, 55.0f}},
    {M::Box, {0.0f, -0.05f, 0.126f}, {0.6f, 0.05f, 0.01f}, {0.52f, 0.07f, 0.05f}, {0.0f, 0.0f, -55.0f}},
};

// White, with a red cross on the lid and on both long sides.
const std::vector<LookPart> kMedikit = {
    {M::Box, {0.0f, 0.0f, 0.0f}, {0.6f, 0.35f, 0.45f}, {0.96f, 0.96f, 0.95f}},
    {M::Box, {0.0f, 0.176f, 0.0f}, {0.3f, 0.01f, 0.09f}, {0.86f, 0.08f, 0.1f}},
    {M::Box, {0.0f, 0.176f, 0.0f}, {0.09f, 0.01f, 0.3f}, {0.86f, 0.08f, 0.1f}},
    {M::Box, {0.0f, 0.0f, -0.226f}, {0.22f, 0.07f, 0.01f}, {0.86f, 0.08f, 0.1f}},
    {M::Box, {0.0f, 0.0f, -0.226f}, {0.07f, 0.22f, 0.01f}, {0.86f, 0.08f, 0.1f}},
    {M::Box, {0.0f, 0.0f, 0.226f}, {0.22f, 0.07f, 0.01f}, {0.86f, 0.08f, 0.1f}},
    {M::Box, {0.0f, 0.0f, 0.226f}, {0.07f, 0.22f, 0.01f}, {0.86f, 0.08f, 0.1f}},
};

// Pale boards in a dark frame, braced across two sides.
const std::vector<LookPart> kCrate = {
    {M::Box, {0.0f, 0.0f, 0.0f}, {0.86f, 0.86f, 0.86f}, {0.8f, 0.63f, 0.35f}},
    {M::Box, {0.0f, 0.4f, 0.0f}, {0.9f, 0.1f, 0.9f}, {0.48f, 0.32f, 0.15f}},
    {M::Box, {0.0f, -0.4f, 0.0f}, {0.9f, 0.1f, 0.9f}, {0.48f, 0.32f, 0.15f}},
    {M::Box, {0.4f, 0.0f, 0.4f}, {0.1f, 0.9f, 0.1f}, {0.48f, 0.32f, 0.15f}},
    {M::Box, {-0.4f, 0.0f, 0.4f}, {0.1f, 0.9f, 0.1f}, {0.48f, 0.32f, 0.15f}},
    {M::Box, {0.4f, 0.0f, -0.4f}, {0.1f, 0.9f, 0.1f}, {0.48f, 0.32f, 0.15f}},
    {M::Box, {-0.4f, 0.0f, -0.4f}, {0.1f, 0.9f, 0.1f}, {0.48f, 0.32f, 0.15f}},
    {M::Box, {0.0f, 0.0f, -0.44f}, {1.0f, 0.1f, 0.03f}, {0.55f, 0.38f, 0.18f}, {0.0f, 0.0f, 45.0f}},
    {M::Box, {0.0f, 0.0f, 0.44f}, {1.0f, 0.1f, 0.03f}, {0.55f, 0.38f, 0.18f}, {0.0f, 0.0f, -45.0f}},
};

// Head forward (+Z); the tail wags.
const std::vector<LookPart> kFish = {
    {M::Sphere, {0.0f, 0.0f, 0.05f}, {0.24f, 0.3f, 0.65f}, {0.96f, 0.52f, 0.16f}},
    {M::Sphere, {0.0f, -0.05f, 0.05f}, {0.2f, 0.2f, 0.55f}, {0.99f, 0.86f, 0.6f}},
    {M::Cone, {0.0f, 0.0f, -0.36f}, {0.04f, 0.3f, 0.28f}, {0.92f, 0.42f, 0.1f}, {90.0f, 0.0f, 0.0f}, Motion::Tail},
    {M::Cone, {0.0f, 0.16f, 0.02f}, {0.03f, 0.12f, 0.2f}, {0.92f, 0.42f, 0.1f}},
    {M::Sphere, {0.1f, 0.05f, 0.26f}, {0.05f, 0.05f, 0.05f}, kBlack},
    {M::Sphere, {-0.1f, 0.05f, 0.26f}, {0.05f, 0.05f, 0.05f}, kBlack},
};

// Dark green leafy balls with a few red berries.
const std::vector<LookPart> kBush = {
    {M::Sphere, {0.0f, -0.05f, 0.0f}, {0.7f, 0.55f, 0.7f}, {0.15f, 0.4f, 0.15f}},
    {M::Sphere, {0.22f, 0.08f, 0.12f}, {0.42f, 0.42f, 0.42f}, {0.2f, 0.5f, 0.18f}},
    {M::Sphere, {-0.2f, 0.06f, -0.12f}, {0.46f, 0.46f, 0.46f}, {0.12f, 0.34f, 0.12f}},
    {M::Sphere, {0.04f, 0.2f, -0.18f}, {0.38f, 0.38f, 0.38f}, {0.18f, 0.46f, 0.16f}},
    {M::Sphere, {0.34f, 0.16f, 0.28f}, {0.08f, 0.08f, 0.08f}, {0.85f, 0.1f, 0.12f}},
    {M::Sphere, {-0.3f, 0.2f, 0.1f}, {0.08f, 0.08f, 0.08f}, {0.85f, 0.1f, 0.12f}},
};

// A raft piece in its own box: five boards on two cross beams.
const std::vector<LookPart> kRaftPiece = {
    {M::Box, {-0.4f, 0.1f, 0.0f}, {0.19f, 0.8f, 1.0f}, {0.62f, 0.44f, 0.25f}},
    {M::Box, {-0.2f, 0.1f, 0.0f}, {0.19f, 0.8f, 0.98f}, {0.52f, 0.36f, 0.2f}},
    {M::Box, {0.0f, 0.1f, 0.0f}, {0.19f, 0.8f, 1.0f}, {0.66f, 0.47f, 0.27f}},
    {M::Box, {0.2f, 0.1f, 0.0f}, {0.19f, 0.8f, 0.97f}, {0.55f, 0.38f, 0.21f}},
    {M::Box, {0.4f, 0.1f, 0.0f}, {0.19f, 0.8f, 1.0f}, {0.6f, 0.42f, 0.23f}},
    {M::Box, {0.0f, -0.3f, 0.33f}, {1.0f, 0.4f, 0.1f}, kDarkWood},
    {M::Box, {0.0f, -0.3f, -0.33f}, {1.0f, 0.4f, 0.1f}, kDarkWood},
};

// Grey back, pale belly, fin up, head forward (+Z); the tail wags and, in a
// bite, the lower jaw drops open over the red mouth and snaps shut.
constexpr Vec3 kSharkGrey{0.4f, 0.46f, 0.53f}, kSharkFin{0.33f, 0.38f, 0.45f};
// The side fins mirror each other: both the x offset and the turn about z change sign. At rest the
// jaw's top, at -0.22, just overlaps the underside of the red mouth box at -0.225, which closes
// the mouth; the box has no motion of its own. Moving the snout or tail changes the natural
// length, now 3.825, and with it the scale of the whole shark.
const std::vector<LookPart> kShark = {
    {M::Sphere, {0.0f, 0.0f, 0.0f}, {0.9f, 0.85f, 3.0f}, kSharkGrey},
    {M::Sphere, {0.0f, -0.14f, 0.1f}, {0.8f, 0.6f, 2.6f}, {0.86f, 0.87f, 0.85f}},
    {M::Sphere, {0.0f, -0.02f, 1.2f}, {0.6f, 0.5f, 0.9f}, kSharkGrey},
    {M::Cone, {0.0f, 0.62f, -0.05f}, {0.08f, 0.65f, 0.55f}, kSharkFin, {-15.0f, 0.0f, 0.0f}},
    {M::Cone, {0.45f, -0.25f, 0.35f}, {0.05f, 0.6f, 0.35f}, kSharkFin, {0.0f, 0.0f, -100.0f}},
    {M::Cone, {-0.45f, -0.25f, 0.35f}, {0.05f, 0.6f, 0.35f}, kSharkFin, {0.0f, 0.0f, 100.0f}},
    {M::Cone, {0.0f, 0.05f, -1.7f}, {0.08f, 0.6f, 0.95f}, kSharkFin, {90.0f, 0.0f, 0.0f}, Motion::Tail},
    {M::Box, {0.0f, -0.2f, 1.25f}, {0.42f, 0.05f, 0.3f}, {0.5f, 0.1f, 0.1f}},
    {M::Box, {0.0f, -0.25f, 1.2f}, {0.4f, 0.06f, 0.42f}, {0.86f, 0.87f, 0.85f}, {0.0f, 0.0f, 0.0f}, Motion::Bite},
    {M::Sphere, {0.25f, 0.12f, 1.28f}, {0.09f, 0.09f, 0.09f}, kBlack},
    {M::Sphere, {-0.25f, 0.12f, 1.28f}, {0.09f, 0.09f, 0.09f}, kBlack},
};

// A sinker on a shank that bends up into a barbed point.
const std::vector<LookPart> kHook = {
    {M::Sphere, {0.0f, 0.05f, 0.0f}, {0.14f, 0.14f, 0.14f}, {0.3f, 0.3f, 0.33f}},
    {M::Cylinder, {0.0f, 0.1f, 0.0f}, {0.04f, 0.2f, 0.04f}, kSteel},
    {M::Cylinder, {0.0f, 0.32f, 0.0f}, {0.12f, 0.015f, 0.12f}, kSteel, {90.0f, 0.0f, 0.0f}},
    {M::Capsule, {0.06f, -0.13f, 0.0f}, {0.04f, 0.05f, 0.04f}, kSteel, {0.0f, 0.0f, 60.0f}},
    {M::Capsule, {0.12f, -0.05f, 0.0f}, {0.04f, 0.06f, 0.04f}, kSteel, {0.0f, 0.0f, -15.0f}},
    {M::Cone, {0.13f, 0.05f, 0.0f}, {0.07f, 0.1f, 0.04f}, kSteel},
};

// All the parts carry the same motion, so the tool moves as one piece; a part added without it
// would be left behind. The handle ends at 0.22, inside the head that starts at 0.20.
const std::vector<LookPart> kHammer = {
    {M::Cylinder, {0.0f, -0.05f, 0.0f}, {0.06f, 0.27f, 0.06f}, {0.58f, 0.38f, 0.2f}, {0.0f, 0.0f, 0.0f}, Motion::Thrust},
    {M::Box, {0.0f, 0.25f, 0.0f}, {0.3f, 0.1f, 0.1f}, {0.48f, 0.5f, 0.55f}, {0.0f, 0.0f, 0.0f}, Motion::Thrust},
    {M::Cone, {-0.18f, 0.25f, 0.0f}, {0.08f, 0.1f, 0.08f}, {0.48f, 0.5f, 0.55f}, {0.0f, 0.0f, 90.0f}, Motion::Thrust},
};

// Along +Z: a wooden shaft, a lashing, a steel point.
const std::vector<LookPart> kSpear = {
    {M::Cylinder, {0.0f, 0.0f, -0.1f}, {0.04f, 0.7f, 0.04f}, {0.6f, 0.42f, 0.22f}, {90.0f, 0.0f, 0.0f}, Motion::Thrust},
    {M::Cylinder, {0.0f, 0.0f, 0.62f}, {0.06f, 0.05f, 0.06f}, {0.3f, 0.22f, 0.12f}, {90.0f, 0.0f, 0.0f}, Motion::Thrust},
    {M::Cone, {0.0f, 0.0f, 0.8f}, {0.1f, 0.3f, 0.1f}, kSteel, {90.0f, 0.0f, 0.0f}, Motion::Thrust},
};

// The extent of a look's parts, rotations aside.
Look makeLook(const std::vector<LookPart>& parts, bool stretch = false) {
  // Starting from zero keeps the origin inside the measured box, even when all the parts lie to
  // one side of it.
  Vec3 lo(0.0f), hi(0.0f);
  for (const LookPart& p : parts) {
    // A part's size multiplies its mesh's own extent: the barrel's body, 0.76 by 0.5 by 0.76, has
    // half sizes 0.38, 0.5 and 0.38.
    const Vec3 half = p.size * meshExtent(p.mesh) * 0.5f;
    lo = glm::min(lo, p.offset - half);
    hi = glm::max(hi, p.offset + half);
  }
  // A stretched look is taken to fill a box of side 1 about the origin, so its parts must be laid
  // out to do so; the raft piece reaches 0.5 each way on every axis.
  return Look{parts, stretch, stretch ? Vec3(1.0f) : hi - lo};
}

// A key is matched whole against a tag, or as part of a lowered name, so a key in the name table
// must itself be lower case to be found.
struct Named {
  const char* key;
  Look look;
};
// Debris, raft pieces and the shark by tag (exactly, as the game compares tags).
const std::array<Named, 14> kByTag = {{{"Leaves", makeLook(kLeaves)},
                                       {"barrel", makeLook(kBarrel)},
                                       {"metal", makeLook(kMetal)},
                                       {"Rope", makeLook(kRope)},
                                       {"plank", makeLook(kPlank)},
                                       {"cloth", makeLook(kCloth)},
                                       {"bottle", makeLook(kBottle)},
                                       {"oil", makeLook(kOil)},
                                       {"medikit", makeLook(kMedikit)},
                                       {"crates", makeLook(kCrate)},
                                       {"Fish", makeLook(kFish)},
                                       {"bush", makeLook(kBush)},
                                       {"Raft", makeLook(kRaftPiece, true)},
                                       {"Shark", makeLook(kShark)}}};
// Tools by a word in the object's name, lower case.
const std::array<Named, 4> kByName = {{{"hook", makeLook(kHook)},
                                       {"hammer", makeLook(kHammer)},
                                       {"hammar", makeLook(kHammer)},
                                       {"spear", makeLook(kSpear)}}};

}  // namespace

// The tag decides first, and the name is looked at only when no tag matches. The pointer leads
// into the static tables: the caller does not own it, and it stays good while the program runs.
const Look* lookOf(const GameObject& object) {
  for (const Named& n : kByTag)
    if (object.tag() == n.key) return &n.look;
  // A copy, so lowering the letters leaves the object's name as it was. The cast to unsigned char
  // matters because std::tolower is undefined for negative values, which a plain char can hold for
  // bytes outside ASCII.
  std::string name = object.name();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // The key may stand anywhere in the name, so "Stone Hammer (2)" finds "hammer". When a name
  // holds two keys, the earlier entry in the table wins.
  for (const Named& n : kByName)
    if (name.find(n.key) != std::string::npos) return &n.look;
  // Objects that match neither table have no look, and callers must check for null.
  return nullptr;
}

// Stretched looks get a scale for each axis; the others get one scale for all three, which keeps
// their proportions.
Vec3 fitScale(const Look& look, const Vec3& extent) {
  // The natural size here is 1 on each axis, so the scale equals the extent.
  if (look.stretch) return extent / look.natural;
  const float volume = extent.x * extent.y * extent.z;
  const float natural = look.natural.x * look.natural.y * look.natural.z;
  // Matches volumes, not sides. The metal pile is naturally 0.8 by 0.8 by 0.5, a volume of 0.32;
  // for an extent of 2 by 1.28 by 1, volume 2.56, the ratio is 8 and the scale 2. The pile is then
  // 1.6 high and reaches past the box's 1.28, while falling short of its width.
  if (volume > 0.0f && natural > 0.0f) return Vec3(std::cbrt(volume / natural));
  // A flat box (a plane) has no bulk: match the longest sides instead.
  const float longest = std::max({look.natural.x, look.natural.y, look.natural.z});
  // For the same pile, an extent of 4 by 0 by 2 gives 4 / 0.8, a scale of 5.
  return Vec3(std::max({extent.x, extent.y, extent.z}) / longest);
}

// The size of each mesh at scale 1. These numbers must agree with the meshes as they are built,
// since makeLook() measures every part with them.
Vec3 meshExtent(MeshKind mesh) {
  switch (mesh) {
    case MeshKind::Capsule:
    case MeshKind::SmallCapsule:
    case MeshKind::Cylinder:
      return Vec3(1.0f, 2.0f, 1.0f);
    case MeshKind::Plane:
      // No thickness, so a look made only of level planes at one height would have no volume and
      // be fitted by its longest side.
      return Vec3(10.0f, 0.0f, 10.0f);
    // Boxes, balls and cones fill a cube of side 1. A new kind of mesh with another size needs its
    // own case, as it would otherwise be measured as 1 without any warning.
    default:
      return Vec3(1.0f);
  }
}

}  // namespace tw
