/*
 * Builds a small scene for the hook: a raft with a player, a HUD, a launcher worked by the throw
 * button, and a sea with debris spawn points. What appears during play comes from templates with
 * static storage, whose lambdas dress a new root object. The scene is put together in one pass,
 * and the raft and the HUD parts are handed on to the launcher that needs them. The resource table
 * drives both the labels made in the HUD and the fields described on HookFixtureLabels, so the two
 * agree key by key.
 */
#include "scenes/hook_fixture_scene.h"

#include <string>
#include <vector>

#include "game/hook/collideandgetobjectback.h"
#include "game/hook/collisionignore.h"
#include "game/hook/collisionobjectignore.h"
#include "game/hook/floatobject.h"
#include "game/hook/instantiatehook.h"
#include "game/hook/objectspawn.h"
#include "game/hook/positionget.h"
#include "game/state/resource_kinds.h"
#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/line_renderer.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tw {
namespace {

using namespace hookfixture;

const Template kSplash{"splash", identityRotation(), [](GameObject& root) {
                         root.add<ParticleSystem>([](ParticleSystem& p) {
                           p.playOnAwake = true;
                           p.maxParticles = 200;
                         });
                       }};

const Template kHook{"hook", identityRotation(), [](GameObject& root) {
                       root.setLocalScale(Vec3(0.5f));
                       // The return moves the hook directly while its body keeps its velocity and
                       // gravity: drag caps the fall at about 3 units/s, slow enough for the ease-in to win.
                       root.add<Rigidbody>([](Rigidbody& b) {
                         b.mass = 0.5f;
                         // Gravity over drag, 9.81 / 3.0, is about 3.3 units/s, the cap named
                         // above. A lower drag raises that speed and can let the fall win over the
                         // return.
                         b.drag = 3.0f;
                       });
                       root.add<Collider>([](Collider& c) { c.shape = ColliderShape::Sphere; });
                       root.add<LineRenderer>();
                       root.add<MeshShape>([](MeshShape& m) {
                         m.shape = ShapeKind::Sphere;
                         m.color = Vec3(0.75f, 0.75f, 0.78f);
                       });
                       root.add<Collideandgetobjectback>([](Collideandgetobjectback& h) {
                         h.Speedofhookback = 2.0f;
                         // The same text is listed as the clip on the labels in buildHud; change
                         // both together.
                         h.textanim = "textanim";
                         h.Watersplesh = &kSplash;
                       });
                       root.addChild("item point").setLocalPosition(Vec3(0.0f, -1.0f, 0.0f));
                     }};

// How each kind of debris looks: shape, colour and size within its unit collider.
struct DebrisLook {
  // Compared with the debris tag as exact text, case included, so "Leaves" and "leaves" would be
  // two kinds.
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

// A caller that leaves the size out, as the raft pieces do, gets a shape that fills the object's
// own scale.
void addLook(GameObject& o, ShapeKind shape, const Vec3& color, const Vec3& size = Vec3(1.0f)) {
  o.add<MeshShape>([&](MeshShape& m) {
    m.shape = shape;
    m.color = color;
    m.size = size;
  });
}

// The lambda keeps the bare pointer and not a copy of the text, so `tag` must live as long as the
// template does.
Template makeDebris(const char* tag) {
  return Template{std::string("debris-") + tag, identityRotation(), [tag](GameObject& root) {
                    root.setTag(tag);
                    // A tag without a row in kLooks is no error: the piece gets its body and
                    // collider but no MeshShape.
                    for (const DebrisLook& look : kLooks)
                      if (std::string_view(look.tag) == tag) addLook(root, look.shape, look.color, look.size);
                    root.add<Rigidbody>([](Rigidbody& b) { b.mass = 1.0f; });
                    root.add<Collider>();
                    // Added switched off, so the component is already on the piece and waits for
                    // other code to enable it.
                    root.add<positionget>([](positionget& p) { p.setEnabled(false); });
                    root.add<collisionobjectignore>();
                    root.add<FloatObject>([](FloatObject& f) { f.waterlevel = 0.0f; });
                  }};
}

// The list is built on the first call and not changed after that. Callers keep pointers to its
// elements, so adding to it later could move them and leave those pointers dangling.
const std::vector<Template>& debrisTemplates() {
  static const std::vector<Template> all = [] {
    std::vector<Template> t;
    for (const char* tag : tags::kCatchable) t.push_back(makeDebris(tag));
    return t;
  }();
  return all;
}

// These addresses belong to objects with static storage, so they hold for the whole run and
// outlast the scene being built.
void registerTemplates() {
  Templates::add(&kHook);
  Templates::add(&kSplash);
  for (const Template& t : debrisTemplates()) Templates::add(&t);
}

// `at` is the centre and `scale` the full edge lengths, because the default collider is one unit
// wide. A height of 0.4 at y 0.1 therefore spans -0.1 to 0.3.
GameObject& box(Scene& scene, const char* name, const char* tag, const Vec3& at, const Vec3& scale, bool trigger) {
  GameObject& o = scene.create(name, tag);
  o.setPosition(at);
  o.setLocalScale(scale);
  o.add<Collider>([&](Collider& c) { c.isTrigger = trigger; });
  return o;
}

GameObject& buildRaft(Scene& scene) {
  GameObject& raft = scene.create("raft");
  raft.add<CollisionIgnore>();
  // The two squares share an edge: the first covers z -2 to 2, the second z -6 to -2. The top of
  // the deck is at y 0.3.
  const Vec3 pieces[] = {{0.0f, 0.1f, 0.0f}, {0.0f, 0.1f, -4.0f}};
  for (const Vec3& at : pieces) {
    GameObject& piece = box(scene, "raft piece", tags::kRaft, at, Vec3(4.0f, 0.4f, 4.0f), false);
    addLook(piece, ShapeKind::Box, Vec3(0.55f, 0.38f, 0.22f));
    // The raft has not been moved from where it was created, so a piece has the same coordinates
    // before and after it gets its parent.
    piece.setParent(&raft);
  }
  GameObject& player = scene.create("player", tags::kPlayer);
  // Over the first piece, with the centre 1.0 above the deck's top at 0.3.
  player.setPosition(Vec3(0.0f, 1.3f, -1.0f));
  player.add<Collider>([](Collider& c) { c.shape = ColliderShape::Capsule; });
  return raft;
}

// The HUD: the force bar, the throw button and one collection label per kind.
struct Hud {
  Image* forceBar;
  Button* throwButton;
};

// Maps a resource key to the label member that belongs to it, so buildHud can store through it and
// describe can publish it. A kind with a labelTag must have a row here; other keys give null.
Ref<Text> HookFixtureLabels::*labelField(std::string_view key) {
  using L = HookFixtureLabels;
  static const std::pair<std::string_view, Ref<Text> L::*> fields[] = {
      {"barrels", &L::barrels}, {"cloth", &L::cloth},   {"bottle", &L::bottle}, {"metal", &L::metal},
      {"food", &L::food},       {"leaves", &L::leaves}, {"medic", &L::medic},   {"crates", &L::crates},
      {"oil", &L::oil},         {"bush", &L::bush},     {"plank", &L::plank}};
  for (const auto& [name, field] : fields)
    if (name == key) return field;
  return nullptr;
}

Hud buildHud(Scene& scene) {
  GameObject& hud = scene.create("hud");
  hud.add<RectTransform>([](RectTransform& r) { r.size = Vec2(1280.0f, 720.0f); });
  GameObject& bar = hud.addChild("force bar");
  bar.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.9f, 0.2f);
    r.size = Vec2(30.0f, 200.0f);
  });
  Image& fill = bar.add<Image>([](Image& i) {
    i.sprite = "forcebar";
    i.fillAmount = 0.0f;
  });
  GameObject& button = hud.addChild("throw button");
  button.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.9f, 0.1f);
    r.size = Vec2(120.0f, 120.0f);
  });
  button.add<Image>([](Image& i) { i.sprite = "throw"; });
  button.add<Text>([](Text& l) { l.text = "Throw"; });
  Button& b = button.add<Button>();
  HookFixtureLabels& index = hud.add<HookFixtureLabels>();
  float y = 0.9f;
  for (const ResourceKind& k : kResourceKinds) {
    // Skipped before `y` moves, so a kind without a label leaves no gap in the column.
    if (!k.labelTag) continue;
    GameObject& label = hud.addChild(std::string("label ") + k.key, k.labelTag);
    label.add<RectTransform>([&](RectTransform& r) { r.anchor = Vec2(0.1f, y); });
    // The member is chosen at run time: for the key "cloth" this sets index.cloth.
    index.*labelField(k.key) = &label.add<Text>();
    label.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"textanim"}; });
    // Anchors are fractions of the HUD's height, so the labels stand at 0.90, 0.84, 0.78 and so
    // on. Eleven labels, the number of rows in labelField, end at 0.30.
    y -= 0.06f;
  }
  return Hud{&fill, &b};
}

void buildLauncher(Scene& scene, GameObject& raft, const Hud& hud) {
  // A root object at the launcher's position and not its child, so it stays put when the launcher
  // moves or turns.
  GameObject& rest = scene.create("hook rest", tags::kHookstartpoint);
  rest.setPosition(kLauncher);
  GameObject& launcher = scene.create("launcher");
  launcher.setPosition(kLauncher);
  launcher.add<AudioSource>();
  launcher.add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"fire"}; });
  launcher.addChild("rod tip", tags::kStartpoint).setLocalPosition(Vec3(0.0f, 0.6f, 0.6f));
  launcher.addChild("aim", tags::kInstant);
  // The rod runs from the launcher up to its tip.
  GameObject& rod = launcher.addChild("rod");
  // Halfway to the tip at (0, 0.6, 0.6), since the shape is centred on its origin. The tip is
  // about 0.85 away, and 0.42 below is half of that; move the tip and all three values must
  // follow.
  rod.setLocalPosition(Vec3(0.0f, 0.3f, 0.3f));
  rod.setLocalRotation(fromEuler(Vec3(45.0f, 0.0f, 0.0f)));
  addLook(rod, ShapeKind::Cylinder, Vec3(0.25f, 0.2f, 0.15f), Vec3(0.05f, 0.42f, 0.05f));
  GameObject& model = launcher.addChild("hook model");
  model.setLocalPosition(Vec3(0.0f, 0.0f, 0.6f));
  addLook(model, ShapeKind::Sphere, Vec3(0.75f, 0.75f, 0.78f), Vec3(0.25f));
  InstantiateHook& thrower = launcher.add<InstantiateHook>([&](InstantiateHook& h) {
    h.Hook = &kHook;
    h.Raft = raft.ref();
    h.ForceBar = hud.forceBar;
    h.hooktoshowoff = model.ref();
    h.fire = "fire";
    h.firesound = "firesound";
    h.loadsound = "loadsound";
  });
  // The thrower's methods are bound by name, so the compiler does not notice when one is renamed
  // and its string here is not.
  hud.throwButton->onPress.addListener(thrower, "PressForceApply");
  hud.throwButton->onRelease.addListener(thrower, "UpForceApply");
}

void buildSea(Scene& scene) {
  // The centre lies 30 below the surface and the box is 60 high, so its top face is exactly at
  // kSeaSurface.
  box(scene, "sea", tags::kWater, Vec3(0.0f, kSeaSurface - 30.0f, 20.0f), Vec3(80.0f, 60.0f, 80.0f), true);
  // As wide as the sea and covering z -15 to -13, which is 7 units behind the raft's rear edge at
  // z -6.
  box(scene, "downstream end", tags::kDestroy, Vec3(0.0f, -1.0f, -14.0f), Vec3(80.0f, 6.0f, 2.0f), true);
  GameObject& spawner = scene.create("spawner");
  std::vector<ObjectRef> points;
  for (const Vec3& at : kSpawnPoints) {
    GameObject& p = spawner.addChild("spawn point");
    p.setPosition(at);
    points.push_back(p.ref());
  }
  spawner.add<objectspawn>([&](objectspawn& s) {
    for (const Template& t : debrisTemplates()) s.spawnobj.push_back(&t);
    s.spawnpoints = points;
  });
}

}  // namespace

// Uses the same filter as buildHud, so the fields described here are the ones that buildHud fills.
void HookFixtureLabels::describe(ClassBuilder<HookFixtureLabels>& b) {
  for (const ResourceKind& k : kResourceKinds)
    if (k.labelTag) b.field(k.key, labelField(k.key));
}

const Template& hookTemplate() { return kHook; }
const Template& splashTemplate() { return kSplash; }

// Searches by the name makeDebris gave: "plank" finds "debris-plank". A tag that is not catchable
// gives null.
const Template* debrisTemplate(std::string_view tag) {
  for (const Template& t : debrisTemplates())
    if (t.name == "debris-" + std::string(tag)) return &t;
  return nullptr;
}

// The launcher takes a reference to the raft and pointers into the HUD, so both must exist before
// buildLauncher runs.
void buildHookFixtureScene(Scene& scene) {
  registerTemplates();
  GameObject& raft = buildRaft(scene);
  const Hud hud = buildHud(scene);
  buildLauncher(scene, raft, hud);
  buildSea(scene);
}

}  // namespace tw
