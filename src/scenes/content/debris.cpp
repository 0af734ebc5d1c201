#include "scenes/content/debris.h"

#include <string>

#include "game/hook/collisionobjectignore.h"
#include "game/hook/floatobject.h"
#include "game/hook/objectspawn.h"
#include "game/hook/positionget.h"
#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/content/content.h"

namespace tw {
namespace {

// How each kind of debris looks: shape, colour and size within its unit collider.
struct DebrisLook {
  const char* tag;
  ShapeKind shape;
  Vec3 color;
  Vec3 size;
};
constexpr DebrisLook kLooks[] = {
    {"Leaves", ShapeKind::Box, {0.35f, 0.65f, 0.25f}, {0.9f, 0.15f, 0.9f}},
    {"barrel", ShapeKind::Cylinder, {0.45f, 0.28f, 0.15f}, {0.8f, 0.5f, 0.8f}},
    {"metal", ShapeKind::Box, {0.55f, 0.57f, 0.6f}, {0.9f, 0.3f, 0.6f}},
    {"Rope", ShapeKind::Capsule, {0.8f, 0.7f, 0.45f}, {0.25f, 0.45f, 0.25f}},
    {"plank", ShapeKind::Box, {0.62f, 0.45f, 0.27f}, {0.35f, 0.15f, 1.0f}},
    {"cloth", ShapeKind::Box, {0.9f, 0.9f, 0.85f}, {0.8f, 0.08f, 0.8f}},
    {"bottle", ShapeKind::Cylinder, {0.35f, 0.6f, 0.9f}, {0.3f, 0.4f, 0.3f}},
    {"oil", ShapeKind::Cylinder, {0.8f, 0.15f, 0.12f}, {0.5f, 0.4f, 0.5f}},
    {"medikit", ShapeKind::Box, {0.95f, 0.95f, 0.95f}, {0.6f, 0.35f, 0.45f}},
    {"crates", ShapeKind::Box, {0.72f, 0.56f, 0.3f}, {0.9f, 0.9f, 0.9f}},
    {"Fish", ShapeKind::Capsule, {0.95f, 0.55f, 0.2f}, {0.3f, 0.35f, 0.3f}},
    {"bush", ShapeKind::Sphere, {0.2f, 0.5f, 0.2f}, {0.9f, 0.7f, 0.9f}},
};

// The buoyancy pulls a piece back to its rest height like an undamped spring:
// without drag, a piece bumped by another or by the raft bobs on at full
// height and can be thrown out of the water. The drag lets the bobbing settle.
constexpr float kDebrisDrag = 1.0f;

Template makeDebris(const char* tag) {
  return Template{std::string("debris-") + tag, identityRotation(), [tag](GameObject& root) {
                    root.setTag(tag);
                    for (const DebrisLook& look : kLooks)
                      if (std::string_view(look.tag) == tag) addLook(root, look.shape, look.color, look.size);
                    root.add<Rigidbody>([](Rigidbody& b) {
                      b.mass = 1.0f;
                      b.drag = kDebrisDrag;
                    });
                    root.add<Collider>();
                    root.add<positionget>([](positionget& p) { p.setEnabled(false); });
                    root.add<collisionobjectignore>();
                    root.add<FloatObject>([](FloatObject& f) { f.waterlevel = 0.0f; });
                  }};
}

}  // namespace

const std::vector<Template>& debrisTemplates() {
  static const std::vector<Template> all = [] {
    std::vector<Template> t;
    for (const char* tag : tags::kCatchable) t.push_back(makeDebris(tag));
    return t;
  }();
  return all;
}

const Template* debrisTemplate(std::string_view tag) {
  for (const Template& t : debrisTemplates())
    if (t.name == "debris-" + std::string(tag)) return &t;
  return nullptr;
}

GameObject& addDebris(Scene& scene, const DebrisParams& params) {
  for (const Template& t : debrisTemplates()) Templates::add(&t);
  addBox(scene, "downstream end", tags::kDestroy, params.endAt, params.endSize, true);
  GameObject& spawner = scene.create("spawner");
  std::vector<ObjectRef> points;
  for (const Vec3& at : params.spawnPoints) {
    GameObject& p = spawner.addChild("spawn point");
    p.setPosition(at);
    points.push_back(p.ref());
  }
  spawner.add<objectspawn>([&](objectspawn& s) {
    if (params.mix.empty())
      for (const Template& t : debrisTemplates()) s.spawnobj.push_back(&t);
    for (const std::string& tag : params.mix) {
      if (const Template* t = debrisTemplate(tag)) s.spawnobj.push_back(t);
      else scene.refuse(spawner, "mix", "no debris template for the tag \"" + tag + "\"");
    }
    s.spawnpoints = points;
    s.starting_spawn_time = params.firstSpawn;
    s.repeating_spawn_time = params.spawnPeriod;
  });
  return spawner;
}

}  // namespace tw
