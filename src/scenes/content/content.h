#pragma once
// Scene content, one builder per subsystem.
//
// A builder adds one part of a scene: a free function taking the scene and a
// small parameter struct, returning what later builders need to refer to
// (the object it made, or a struct of handles for a panel):
//
//     struct RaftParams { std::vector<Vec3> pieces = {...}; };
//     GameObject& addRaft(Scene& scene, const RaftParams& params);
//
// - Parameters default to the game's own layout, so a scene states only what
//   it changes; fixtures pass their own numbers the same way.
// - A builder creates objects and sets the fields the scene author would; it
//   never finds or edits objects another builder made. What it needs from
//   them comes in through its parameters (an ObjectRef, a Ref<Button>).
// - A content error (a missing reference, a number out of range) is reported
//   with scene.refuse(object, field, why) and the builder carries on; never
//   patch the author's value. The engine does not start a refused scene.
// - The templates a builder uses are registered by name (Templates::add) when
//   it builds, so tools and scenarios can spawn them.
// - A scene (src/scenes/*_scene.cpp) or a test fixture (tests/support/scenes)
//   composes builders in order: later builders take what earlier ones returned.
//
// This header holds what several builders share; each builder has its own
// header here, named after its subsystem (raft.h, sea.h, hook_hud.h, ...).

#include <string>

#include "platform/core/math.h"
#include "platform/media/mesh_shape.h"

namespace tw {
class AudioSource;
class Button;
class GameObject;
class Scene;

// How an object is drawn: a shape of a colour, sized within its unit box.
void addLook(GameObject& object, ShapeKind shape, const Vec3& color, const Vec3& size = Vec3(1.0f));

// A UI element under `parent`: a child with a rectangle at `anchor` (parent's
// fractions) of `size` pixels.
GameObject& addElement(GameObject& parent, std::string name, const Vec2& anchor, const Vec2& size);

// The word with its first letter in capitals, as a caption shows a resource's key.
std::string capitalised(std::string word);

// Sounds as a scene author gives them: `clip` plays each time the object is
// activated (a panel opening, a message showing), or at each click of a button.
AudioSource& soundOnShow(GameObject& object, const char* clip, float volume = 1.0f);
void soundOnClick(Button& button, const char* clip, float volume = 1.0f);

// A pale rim along the top edges of a box of `size` (the object's scale), so
// that the edge of the deck shows where the water begins.
void addRim(GameObject& box, const Vec3& size);

// A root box collider of the given world position and scale (a trigger volume when `trigger`).
GameObject& addBox(Scene& scene, const char* name, const char* tag, const Vec3& at, const Vec3& scale, bool trigger);

}  // namespace tw
