#include "scenes/content/debris.h"

#include <memory>
#include <mutex>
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

// How each kind of debris looks: shape, colour and size.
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

constexpr float kDebrisMass = 1.0f;
// The buoyancy pulls a piece back to its rest height like a spring. Drag
// near the spring's critical damping lets a piece that is dropped in or
// bumped settle without bobbing on, so it is never thrown out of the water.
constexpr float kDebrisDrag = 4.0f;
// How far each look's centre rests above the surface, as a share of its
// height: most of it shows above the water, the rest is seen through the sea.
constexpr float kRidingShare = 0.15f;
// The hook sinks before it turns back, and its way back rises from deep
// under the water to the rest pose: a piece is caught where the hook passes
// under it, down to two and a half units below the piece. Its collider
// reaches that deep (and as high above it), and one across, wider than the
// hook moves in a frame.
constexpr Vec3 kCatchSize{1.0f, 5.0f, 1.0f};

// The look's height: cylinders and capsules are two of their size tall.
float lookHeight(const DebrisLook& look) {
  const bool doubled = look.shape == ShapeKind::Cylinder || look.shape == ShapeKind::Capsule;
  return look.size.y * (doubled ? 2.0f : 1.0f);
}

// The float line at which a piece of this mass comes to rest with its centre
// at `height`: there the lift, 9.81 x (1 - y + waterlevel / threshold -
// mass x Density) - downforce, carries the piece's weight.
float waterlevelFor(const FloatObject& f, float mass, float height) {
  constexpr float g = 9.81f;
  return f.threshold * (height - 1.0f + mass * f.Density + (mass * g + f.downforce) / g);
}

Template makeDebris(const char* tag, const Quat& heading, float surface) {
  return Template{std::string("debris-") + tag, heading, [tag, surface](GameObject& root) {
                    root.setTag(tag);
                    float rides = 0.0f;
                    for (const DebrisLook& look : kLooks)
                      if (std::string_view(look.tag) == tag) {
                        addLook(root, look.shape, look.color, look.size);
                        rides = surface + kRidingShare * lookHeight(look);
                      }
                    root.add<Rigidbody>([](Rigidbody& b) {
                      b.mass = kDebrisMass;
                      b.drag = kDebrisDrag;
                    });
                    root.add<Collider>([](Collider& c) { c.size = kCatchSize; });
                    root.add<positionget>([](positionget& p) { p.setEnabled(false); });
                    root.add<collisionobjectignore>();
                    root.add<FloatObject>([rides](FloatObject& f) { f.waterlevel = waterlevelFor(f, kDebrisMass, rides); });
                  }};
}

// One set of templates per sea: a piece drifts along its template's backward
// axis, so the set is turned to face away from the current, and floats at a
// height of its own over the surface. The sets live as long as the program,
// as the scenes and the template registry refer to them; engines on other
// threads (tests, tools) may build scenes at once.
const std::vector<Template>& templatesFor(const Vec3& current, float surface) {
  struct Set {
    Vec3 along;
    float surface;
    std::unique_ptr<std::vector<Template>> templates;
  };
  static std::mutex guard;
  static std::vector<Set> sets;
  const std::lock_guard<std::mutex> lock(guard);
  const Vec3 along = glm::normalize(Vec3(current.x, 0.0f, current.z));
  for (const Set& s : sets)
    if (glm::length(s.along - along) < 1e-5f && s.surface == surface) return *s.templates;
  auto templates = std::make_unique<std::vector<Template>>();
  const Quat heading = lookRotation(-along);
  for (const char* tag : tags::kCatchable) templates->push_back(makeDebris(tag, heading, surface));
  sets.push_back({along, surface, std::move(templates)});
  return *sets.back().templates;
}

}  // namespace

const std::vector<Template>& debrisTemplates(const Vec3& current, float surface) {
  return templatesFor(current, surface);
}

const Template* debrisTemplate(std::string_view tag, const Vec3& current, float surface) {
  for (const Template& t : debrisTemplates(current, surface))
    if (t.name == "debris-" + std::string(tag)) return &t;
  return nullptr;
}

GameObject& addDebris(Scene& scene, const DebrisParams& params) {
  const std::vector<Template>& templates = debrisTemplates(params.current, params.surface);
  for (const Template& t : templates) Templates::add(&t);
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
      for (const Template& t : templates) s.spawnobj.push_back(&t);
    for (const std::string& tag : params.mix) {
      if (const Template* t = debrisTemplate(tag, params.current, params.surface)) s.spawnobj.push_back(t);
      else scene.refuse(spawner, "mix", "no debris template for the tag \"" + tag + "\"");
    }
    s.spawnpoints = points;
    s.starting_spawn_time = params.firstSpawn;
    s.repeating_spawn_time = params.spawnPeriod;
  });
  return spawner;
}

}  // namespace tw
