#pragma once
// Small physics scenes: boxes, balls and capsules, stepped one physics step per frame,
// and a probe component that records the contact and trigger callbacks it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace tw::test {

struct HeardEvent {
  std::string kind;  // "begin", "persist", "end", "enter", "leave"
  std::string other;
  long frame;
};

class ContactProbe : public Behaviour<ContactProbe> {
 public:
  static constexpr const char* kClassName = "ContactProbe";
  static void describe(ClassBuilder<ContactProbe>&) {}

  void onContactBegin(const Contact& c) override { note("begin", c); }
  void onContactPersist(const Contact& c) override { note("persist", c); }
  void onContactEnd(const Contact& c) override { note("end", c); }
  void onTriggerEnter(const Contact& c) override { note("enter", c); }
  void onTriggerLeave(const Contact& c) override { note("leave", c); }

  int count(const std::string& kind) const {
    int n = 0;
    for (const HeardEvent& e : heard) n += e.kind == kind;
    return n;
  }
  // The kinds heard, in order, with persists left out.
  std::vector<std::string> changes() const {
    std::vector<std::string> out;
    for (const HeardEvent& e : heard)
      if (e.kind != "persist") out.push_back(e.kind);
    return out;
  }
  const HeardEvent* first(const std::string& kind) const {
    for (const HeardEvent& e : heard)
      if (e.kind == kind) return &e;
    return nullptr;
  }

  std::vector<HeardEvent> heard;

 private:
  void note(const char* kind, const Contact& c) {
    ASSERT_NE(c.collider, nullptr);
    ASSERT_EQ(c.other, &c.collider->gameObject());
    heard.push_back(HeardEvent{kind, c.other->name(), Time::frameCount()});
  }
};

inline void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class PhysicsTest : public EngineTest {
 protected:
  static constexpr float kStep = 0.02f;

  // Frames of exactly one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
  PhysicsWorld& world() { return PhysicsWorld::current(); }

  // A collider at pos, scaled; static unless a Rigidbody is added. Every object gets a probe.
  GameObject& solid(const std::string& name, ColliderShape shape, const Vec3& pos, const Vec3& scale = Vec3(1),
                    const std::string& tag = "Untagged") {
    GameObject& o = scene().create(name, tag);
    o.setPosition(pos);
    o.setLocalScale(scale);
    o.add<Collider>([&](Collider& c) { c.shape = shape; });
    o.add<ContactProbe>();
    return o;
  }
  GameObject& floor(const Vec3& pos = Vec3(0, -0.5f, 0)) {
    return solid("floor", ColliderShape::Box, pos, Vec3(20, 1, 20));
  }
  // A dynamic body: Rigidbody first, as a scene would author it.
  GameObject& body(const std::string& name, ColliderShape shape, const Vec3& pos, float mass = 1.0f,
                   const std::string& tag = "Untagged") {
    GameObject& o = scene().create(name, tag);
    o.setPosition(pos);
    o.add<Rigidbody>([&](Rigidbody& r) { r.mass = mass; });
    o.add<Collider>([&](Collider& c) { c.shape = shape; });
    o.add<ContactProbe>();
    return o;
  }
  static Rigidbody& rb(GameObject& o) { return *o.get<Rigidbody>(); }
  static Collider& col(GameObject& o) { return *o.get<Collider>(); }
  static ContactProbe& probe(GameObject& o) { return *o.get<ContactProbe>(); }
};

}  // namespace tw::test
