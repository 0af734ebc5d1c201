/*
 * Small helpers that scene builders combine to give objects a look, a sound, a rectangle or a
 * collider. Each one that adds a component sets its fields in a callback passed to add. The object
 * or component made is returned where a caller may need to wire it further.
 */
#include "scenes/content/content.h"

#include <cctype>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/ui/button.h"
#include "platform/physics/collider.h"
#include "platform/ui/rect_transform.h"

namespace tw {

void addLook(GameObject& object, ShapeKind shape, const Vec3& color, const Vec3& size) {
  object.add<MeshShape>([&](MeshShape& m) {
    m.shape = shape;
    m.color = color;
    m.size = size;
  });
}

// No component of size may be zero, since each one divides the rim's thickness.
void addRim(GameObject& box, const Vec3& size) {
  constexpr float kRim = 0.12f;
  const Vec3 rimColour(0.92f, 0.82f, 0.55f);
  // In the box's own units (it is scaled by its size): thin along the edge, a little proud of the top.
  const float across = kRim / size.x, along = kRim / size.z, high = kRim / size.y;
  struct Edge {
    Vec3 at, scale;
  };
  // Each strip's centre is pulled in by half its thickness, so its outer side is flush with the
  // box: with size.x = 4, across is 0.03 and the centre at 0.485 reaches exactly 0.5.
  const Edge edges[] = {{{0.5f - across * 0.5f, 0.5f, 0.0f}, {across, high, 1.0f}},
                        {{-0.5f + across * 0.5f, 0.5f, 0.0f}, {across, high, 1.0f}},
                        {{0.0f, 0.5f, 0.5f - along * 0.5f}, {1.0f, high, along}},
                        {{0.0f, 0.5f, -0.5f + along * 0.5f}, {1.0f, high, along}}};
  for (const Edge& e : edges) {
    GameObject& rim = box.addChild("rim");
    rim.setLocalPosition(e.at);
    rim.setLocalScale(e.scale);
    addLook(rim, ShapeKind::Box, rimColour);
  }
}

AudioSource& soundOnShow(GameObject& object, const char* clip, float volume) {
  return object.add<AudioSource>([&](AudioSource& a) {
    a.clip = clip;
    a.playOnEnable = true;
    a.volume = volume;
  });
}

void soundOnClick(Button& button, const char* clip, float volume) {
  AudioSource& source = button.gameObject().add<AudioSource>([&](AudioSource& a) {
    a.clip = clip;
    a.volume = volume;
  });
  // The click reaches the source by the method name "Play", so the string must match a method the
  // source exposes.
  button.onClick.addListener(source, "Play");
}

GameObject& addElement(GameObject& parent, std::string name, const Vec2& anchor, const Vec2& size) {
  GameObject& o = parent.addChild(std::move(name));
  o.add<RectTransform>([&](RectTransform& r) {
    r.anchor = anchor;
    r.size = size;
  });
  return o;
}

std::string capitalised(std::string word) {
  // The cast keeps toupper from getting a negative char, which is undefined; an empty word comes
  // back as it is.
  if (!word.empty()) word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

GameObject& addBox(Scene& scene, const char* name, const char* tag, const Vec3& at, const Vec3& scale, bool trigger) {
  GameObject& o = scene.create(name, tag);
  o.setPosition(at);
  o.setLocalScale(scale);
  o.add<Collider>([&](Collider& c) { c.isTrigger = trigger; });
  return o;
}

}  // namespace tw
