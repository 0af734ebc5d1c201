// One engine frame of floating debris (physics ticks, the physics step and
// its dispatch, the drift of every piece) against the bare Bullet step on the
// same bodies, for 100 and 1,000 bodies.
//
// Every piece floats like the game's debris (buoyancy in its physics tick,
// only the height free), drifts a little each frame, and never collides with
// six tags; a quarter of the pieces carry one of those tags. The engine's
// share is the frame minus the bare step. A last benchmark times the n x n
// exclusion calls that debris repeat every frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/install/install_platform.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace tw;

const std::vector<std::string> kIgnored = {"Grass", "Rope", "barrel", "wood", "Stone", "Fish"};
const char* const kOnList[] = {"barrel", "Fish", "Rope"};
const char* const kOthers[] = {"plank", "cloth", "metal", "bottle", "oil", "medikit", "crates", "bush", "Leaves"};

// The buoyancy of floating debris: lift grows with depth below the float line.
Vec3 lift(float height, float mass, const Vec3& gravity) {
  const float depth = 1.0f - height;
  if (depth <= 0.0f) return Vec3(0.0f);
  return -gravity * (depth - mass * 0.125f) + Vec3(0, -4, 0);
}

class Float : public Behaviour<Float> {
 public:
  static constexpr const char* kClassName = "BenchFloat";
  static void describe(ClassBuilder<Float>&) {}
  void start() override { body = gameObject().get<Rigidbody>(); }
  void fixedUpdate() override {
    const Vec3 f = lift(gameObject().position().y, body->mass, PhysicsWorld::current().gravity());
    if (f != Vec3(0.0f)) body->addForceAtPosition(f, gameObject().position());
  }
  Rigidbody* body = nullptr;
};

class Drift : public Behaviour<Drift> {
 public:
  static constexpr const char* kClassName = "BenchDrift";
  static void describe(ClassBuilder<Drift>&) {}
  void update() override { gameObject().translate(-kForward * 0.2f * Time::deltaTime()); }
};

// A grid of pieces 1.1 apart, a quarter of them tagged from the ignore list;
// the drift directions differ by column, so neighbours meet now and then.
void populate(Engine& engine, int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int i = 0; i < count; ++i) {
    const char* tag = i % 4 == 0 ? kOnList[(i / 4) % 3] : kOthers[i % 9];
    GameObject& o = engine.scene().create("debris", tag);
    o.setPose(Vec3((i % side) * 1.1f, -0.5f + 0.05f * (i % 7), (i / side) * 1.1f),
              fromEuler(Vec3(0, 90.0f * (i % 4), 0)));
    o.add<Rigidbody>([](Rigidbody& r) { r.constraints = kFreezePositionX | kFreezePositionZ | kFreezeRotation; });
    o.add<Collider>([](Collider& c) { c.setIgnoredTags(kIgnored); });
    o.add<Float>();
    o.add<Drift>();
  }
  engine.runFrames(50);  // settle
}

EngineConfig benchConfig() {
  EngineConfig c;
  c.frameTime = 0.02;  // one physics step per frame
  return c;
}

void BM_EngineFrame(benchmark::State& state) {
  Log::setEcho(false);
  Engine engine(benchConfig());
  installPlatform(engine);
  populate(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) engine.frame(0.02);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same bodies doing the same: Bullet alone steps them, with the lift and
// the drift applied straight to its bodies, so both worlds meet the same contacts.
void BM_BareBulletStep(benchmark::State& state) {
  Log::setEcho(false);
  Engine engine(benchConfig());
  installPlatform(engine);
  populate(engine, static_cast<int>(state.range(0)));
  PhysicsWorld::Impl& impl = PhysicsWorld::current().impl();
  const Vec3 g = impl.gravity;
  const btVector3 drift = toBt(-kForward * 0.2f * 0.02f);
  for (auto _ : state) {
    for (auto& s : impl.states) {
      btRigidBody& rb = *s->rb;
      btTransform pose = rb.getWorldTransform();
      pose.setOrigin(pose.getOrigin() + quatRotate(pose.getRotation(), drift));
      rb.setCenterOfMassTransform(pose);
      rb.activate(true);
      const Vec3 f = lift(pose.getOrigin().y(), 1.0f, g);
      if (f != Vec3(0.0f)) rb.applyCentralForce(toBt(f));
    }
    impl.world.stepSimulation(0.02f, 0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The debris' own way of excluding: every piece asks every other one, every
// frame, for pairs that are already excluded (n x n calls per frame).
void BM_RepeatedExclusion(benchmark::State& state) {
  Log::setEcho(false);
  Engine engine(benchConfig());
  installPlatform(engine);
  populate(engine, static_cast<int>(state.range(0)));
  std::vector<Collider*> colliders;
  for (GameObject* o : engine.scene().allObjects()) colliders.push_back(o->get<Collider>());
  for (auto _ : state)
    for (Collider* a : colliders)
      for (Collider* b : colliders) a->ignoreCollision(*b);
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

// Fixed iteration counts: both worlds evolve through the same frames.
BENCHMARK(BM_EngineFrame)->Arg(100)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Arg(1000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Arg(100)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Arg(1000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepeatedExclusion)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
