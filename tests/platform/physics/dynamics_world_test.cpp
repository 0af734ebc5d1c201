// The engine's Bullet world steps exactly as Bullet's own: the same poses, and
// a broadphase in the same state (stages, bounds, pairs in their order), for a
// scene of awake and sleeping static boxes, some moved (with and without their
// bounds brought up to date), and boxes falling, sliding and spinning among
// them, some of them unable to turn.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics/physics_world_impl.h"

namespace tw::test {
namespace {

template <class World>
struct Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<BodyState>> states;

  Bullet() {
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
  }
  ~Bullet() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btRigidBody& box(const btVector3& half, const btVector3& at, float mass, bool awake) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shapes.back().get(), inertia)));
    btRigidBody& rb = *bodies.back();
    rb.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    states.push_back(std::make_unique<BodyState>());
    rb.setUserPointer(states.back().get());
    world.addRigidBody(&rb);
    // A static body woken, as refreshing its pairs wakes it in the game.
    if (mass == 0 && awake) rb.activate(true);
    return rb;
  }
  // Moved as the engine's pose sync moves a static body.
  void move(int i, const btTransform& pose) {
    bodies[i]->setWorldTransform(pose);
    bodies[i]->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(bodies[i].get());
  }
};

template <class World>
void build(Bullet<World>& b) {
  b.box(btVector3(10, 0.5f, 10), btVector3(0, -0.5f, 0), 0, true);    // floor, awake
  b.box(btVector3(0.5f, 2, 0.5f), btVector3(3, 2, 0), 0, true);       // post, awake, moved later
  b.box(btVector3(0.5f, 0.5f, 0.5f), btVector3(-3, 0.5f, 2), 0, false);  // crate, asleep
  b.box(btVector3(1, 0.2f, 1), btVector3(-4, 3, -3), 0, true);        // shelf, awake, turned later
  for (int i = 0; i < 6; ++i) {
    btRigidBody& rb = b.box(btVector3(0.3f, 0.3f, 0.3f), btVector3(-3 + i * 1.1f, 1 + i * 0.7f, 0.2f * i), 1, true);
    rb.setLinearVelocity(btVector3(i % 2 ? 1.5f : -1.0f, 0, 0.5f));
    // Some cannot turn (locked, as the game's debris), one spins from the start.
    if (i % 3 == 0) rb.setAngularFactor(btVector3(0, 0, 0));
    if (i == 1) rb.setAngularVelocity(btVector3(0.5f, 3, -1));
  }
  // A locked box turned once by hand, then left to fall on the turned shelf.
  btRigidBody& locked = b.box(btVector3(0.4f, 0.2f, 0.3f), btVector3(-4, 5, -3), 1, true);
  locked.setAngularFactor(btVector3(0, 0, 0));
  locked.setWorldTransform(btTransform(btQuaternion(btVector3(1, 1, 0).normalized(), 0.3f), btVector3(-4, 5, -3)));
}

// Everything of the broadphase that later steps depend on.
std::vector<long> broadphaseState(btDbvtBroadphase& bp, const std::vector<std::unique_ptr<btRigidBody>>& bodies) {
  std::vector<long> out{long(bp.m_updates_call), long(bp.m_updates_done), bp.m_stageCurrent};
  for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
    out.push_back(-1);
    for (btDbvtProxy* p = bp.m_stageRoots[stage]; p; p = p->links[1]) out.push_back(p->m_uniqueId);
  }
  for (const auto& b : bodies) {
    const auto* p = static_cast<const btDbvtProxy*>(b->getBroadphaseHandle());
    out.push_back(p->stage);
    for (int k = 0; k < 3; ++k) {
      out.push_back(long(p->m_aabbMin[k] * 1e6f));
      out.push_back(long(p->m_aabbMax[k] * 1e6f));
      out.push_back(long(p->leaf->volume.Mins()[k] * 1e6f));
      out.push_back(long(p->leaf->volume.Maxs()[k] * 1e6f));
    }
  }
  const btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    out.push_back(pairs[i].m_pProxy0->m_uniqueId);
    out.push_back(pairs[i].m_pProxy1->m_uniqueId);
  }
  return out;
}

TEST(DynamicsWorldTest, StepsAsBulletsOwnWorldDoes) {
  Bullet<btDiscreteDynamicsWorld> reference;
  Bullet<DynamicsWorld> ours;
  build(reference);
  build(ours);
  for (int step = 0; step < 150; ++step) {
    if (step == 30 || step == 31) {
      const btTransform to(btQuaternion::getIdentity(), btVector3(3, 2, step == 30 ? 1.0f : 1.5f));
      reference.move(1, to);
      ours.move(1, to);
    }
    if (step == 70) {
      const btTransform turned(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(-4, 3, -3));
      reference.move(3, turned);
      ours.move(3, turned);
    }
    if (step == 100) {  // a static body put back to where it was: the same bounds as before
      const btTransform back(btQuaternion::getIdentity(), btVector3(3, 2, 0));
      reference.move(1, back);
      ours.move(1, back);
    }
    if (step == 120) {  // a pose written with no bounds: the step's update finds it
      const btTransform raised(btQuaternion::getIdentity(), btVector3(-4, 3.5f, -3));
      reference.bodies[3]->setWorldTransform(raised);
      ours.bodies[3]->setWorldTransform(raised);
    }
    reference.world.stepSimulation(0.02f, 0);
    ours.world.stepSimulation(0.02f, 0);
    ASSERT_EQ(broadphaseState(ours.broadphase, ours.bodies), broadphaseState(reference.broadphase, reference.bodies))
        << "after step " << step;
    for (std::size_t i = 0; i < ours.bodies.size(); ++i) {
      const btRigidBody& a = *ours.bodies[i];
      const btRigidBody& b = *reference.bodies[i];
      ASSERT_TRUE(a.getWorldTransform() == b.getWorldTransform() &&
                  a.getInterpolationWorldTransform() == b.getInterpolationWorldTransform() &&
                  a.getLinearVelocity() == b.getLinearVelocity() && a.getAngularVelocity() == b.getAngularVelocity() &&
                  a.getInvInertiaTensorWorld() == b.getInvInertiaTensorWorld())
          << "body " << i << " after step " << step;
    }
  }
  // The scene did what it is for: the sleeping crate went to the fixed set and
  // boxes came to rest on the floor.
  EXPECT_EQ(static_cast<btDbvtProxy*>(ours.bodies[2]->getBroadphaseHandle())->stage, btDbvtBroadphase::STAGECOUNT);
  EXPECT_GT(ours.dispatcher.getNumManifolds(), 0);
}

}  // namespace
}  // namespace tw::test
