#pragma once
// Inside the physics world (not for game code): one BodyState per collider in
// the simulation, and the Bullet world that holds them.
//
// Every collider in the simulation is a btRigidBody: static without a
// Rigidbody, kinematic or dynamic with one. The world remembers what it last
// applied of every authored field and the last pose it exchanged with the
// object, so that at the start of each step it can tell a game write (field
// set by name, teleport, drift, parent moved) from its own write-back.
//
// Which pairs may collide is decided in one overlap filter that reads the
// states: static with static never, the tag rules, the excluded pairs, and a
// carried body with its carrier. The filter only gates new pairs, so every
// rule change removes or re-adds the pairs it affects at once.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace tw {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

enum class MotionKind { Static, Kinematic, Dynamic };

// The basis holds no turn: every element exactly as in the identity.
inline bool unturned(const btMatrix3x3& m) {
  return m[0].x() == 1 && m[1].y() == 1 && m[2].z() == 1 && m[0].y() == 0 && m[0].z() == 0 && m[1].x() == 0 &&
         m[1].z() == 0 && m[2].x() == 0 && m[2].y() == 0;
}

struct BodyState {
  PhysicsWorld::Impl* world = nullptr;
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;  // null: a static collider
  GameObject* object = nullptr;
  std::uint32_t id = 0;     // pair keys; unique per insertion
  std::size_t index = 0;    // in Impl::states
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> rb;
  MotionKind kind = MotionKind::Static;

  // What was last applied, compared at each step to notice direct field writes.
  ColliderShape shapeKind = ColliderShape::Box;
  Vec3 size{1.0f};
  Vec3 scale{1.0f};        // the lossy scale the shape was built for
  Vec3 objectScale{1.0f};  // the object's lossy scale when its pose was last read
  bool trigger = false;
  float mass = 1.0f;
  bool useGravity = true;
  int constraints = 0;
  float drag = 0.0f;
  float angularDrag = 0.0f;

  // Pair rules.
  std::string tag;
  std::uint64_t tagBit = 0;      // this object's tag, when some rule names it
  std::uint64_t ignoreMask = 0;  // the tags this collider never collides with
  std::vector<std::string> ignoredTags;
  GameObject* carrier = nullptr;  // nearest ancestor with a collider in the simulation

  // The share of its velocities a step keeps under Bullet's damping, and the
  // damping and step it was worked out for.
  btScalar keepLinear = 1, keepAngular = 1;
  btScalar keptLinearDamping = -1, keptAngularDamping = -1, keptStep = -1;

  // A static body's bounds as last worked out, and the pose and shape they
  // were worked out for (see DynamicsWorld::updateAabbs).
  bool boundsKept = false;
  btTransform boundsPose;
  btVector3 boundsMin, boundsMax;

  // A box's half extents with its margin, and 0.99 of the smallest: the
  // box-trigger touch test reads them each step (set with the shape).
  btVector3 boxHalf{0, 0, 0};
  btScalar boxInner = 0;
  // A static body's pose holds no turn. Only the set-up and the sync place a
  // static body (Bullet never moves one), and both set this.
  bool staticUnturned = false;

  // How far a box's bounds reach from its centre, and the basis that was
  // worked out for (see boundsAt in the step).
  bool reachKept = false;
  btMatrix3x3 reachBasis;
  btVector3 reach;

  // The turn Bullet's integration last worked out: from this basis, at this
  // angular velocity, over this step, to that basis.
  bool turnKept = false;
  btMatrix3x3 turnFrom, turnTo;
  btVector3 turnSpin;
  btScalar turnStep = 0;
  // The basis and local inertia the world inertia was last worked out for
  // after a step.
  bool inertiaKept = false;
  btMatrix3x3 inertiaBasis;
  btVector3 inertiaLocal;

  // The last orientation conversions, each way: most bodies keep their
  // orientation from frame to frame, and a conversion that matches the last
  // one bit for bit is taken as it came out then.
  bool toObjectKept = false;
  btMatrix3x3 toObjectBasis;
  Quat toObjectRotation = identityRotation();
  bool toBodyKept = false;
  Quat toBodyRotation = identityRotation();
  btMatrix3x3 toBodyBasis;

  // The pose last exchanged with the object.
  unsigned long revision = 0;
  // Under a parent, when the pose was last read: the pose writes over the
  // object and its ancestors, the parent changes anywhere, and the colliders
  // that joined or left the world (which may change the carrier). ~0: never read.
  unsigned long chainWrites = ~0ul;
  unsigned long parentChanges = 0;
  unsigned long colliderChanges = 0;
  Vec3 position{0.0f};
  Quat rotation = identityRotation();
};

// A pair touching after a step: ids ordered, a before b.
struct Touch {
  std::uint64_t key = 0;
  bool trigger = false;
  BodyState* a = nullptr;
  BodyState* b = nullptr;
};

enum class EventKind { ContactBegin, ContactPersist, ContactEnd, TriggerEnter, TriggerLeave };

// Colliders, not states: a handler may take a collider out of the simulation
// while later events still name it; the component stays alive until the end of the frame.
struct PhysicsEvent {
  EventKind kind;
  Collider* a;
  Collider* b;
};

// A manifold point this close counts as touching: resting spheres and
// capsules hover around distance 0 and would flicker with a strict test.
constexpr btScalar kTouching = 1e-3f;

inline BodyState* stateOf(const btCollisionObject* o) { return static_cast<BodyState*>(o->getUserPointer()); }
inline BodyState* stateOf(const btBroadphaseProxy* p) {
  return stateOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

inline std::uint64_t pairKey(const BodyState& a, const BodyState& b) {
  return (std::uint64_t(std::min(a.id, b.id)) << 32) | std::max(a.id, b.id);
}

// The overlap filter that asks mayCollide, and the near callback that settles
// box-trigger pairs without Bullet's contact generation (physics_pairs.cpp).
std::unique_ptr<btOverlapFilterCallback> makePairFilter();
void pairNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Bullet's world, less the work for continuous collision, which no body here
// asks for (none has a motion threshold): Bullet would still predict every
// body's motion each step only to find that out.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
  }
  // Bullet's damping and motion prediction, with each body's damping factors
  // kept between steps instead of two powers taken a body a step.
  void predictUnconstraintMotion(btScalar dt) override;
  // Bullet's integration after the solve, with the kept turn.
  void integrateTransforms(btScalar dt) override;

 public:
  // Bullet's bounds update, less working out again the bounds of a static
  // body that has not moved since (a static body wakes when its pairs are
  // refreshed, and Bullet updates every awake body) and less the broadphase's
  // checks for bounds that stay within their proxy's enlarged volume.
  void updateAabbs() override;

 private:
  // btRigidBody::predictIntegratedTransform into `out`, less working out the
  // turn again when the body turns as it did the last time.
  static void integrate(btRigidBody& rb, btScalar dt, btTransform& out);
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // ---- membership (components call these from their lifecycle) ----
  void addCollider(Collider& c);
  // Take a collider out. Its trigger pairs end as if it had left them, unless
  // the collider is being deleted (`reportLeaves` false): then nothing is told.
  void removeCollider(BodyState& s, bool reportLeaves = true);
  // A Rigidbody joins or leaves the collider's body (dynamic or kinematic vs static).
  void attachRigidbody(BodyState& s, Rigidbody* body);

  // ---- keeping Bullet in line with the components ----
  // Compare the authored fields with what was applied and apply the differences.
  void applySettings(BodyState& s);
  // The same for the tag and the tag rule (string compares: once per step is enough).
  void applyPairRules(BodyState& s);
  // Push game-written poses (and parents' moves) into Bullet: every body's, or one's.
  void syncPoses();
  void syncPose(BodyState& s);
  void setGravity(const Vec3& g);
  // Where the next step will find the body's object, for queries: read, never written.
  btTransform queryPose(const BodyState& s) const;
  // Whether the body's object may have moved since the last exchange: game code
  // moved it (its revision changed); or, under a parent, the object or an
  // ancestor was moved, re-parented or written back since, or a collider joined
  // or left the world (which may change the carrier).
  // syncPose and queryPose both decide by it, so a query reads what a sync would write.
  bool objectMayHaveMoved(const BodyState& s) const {
    const GameObject& o = *s.object;
    if (!o.parent() && !s.carrier) return o.poseRevision() != s.revision;
    return s.colliderChanges != colliderChanges || s.parentChanges != GameObject::parentChanges() ||
           s.chainWrites != o.poseWritesInChain();
  }

  // ---- pair rules ----
  bool mayCollide(const BodyState& a, const BodyState& b) const;
  void excludePair(BodyState& a, BodyState& b);
  void restorePair(BodyState& a, BodyState& b);
  // Drop the pairs of s that the rules now forbid and add those they now allow.
  void refreshPairs(BodyState& s);
  std::uint64_t tagBitOf(const std::string& tag) const;
  std::uint64_t maskOf(const std::vector<std::string>& tags);

  // ---- the step ----
  void step(float dt);
  void writeBack();
  void gatherEvents();
  void dispatchEvents();
  // Hand one event to the components of both colliders.
  void deliverBoth(const PhysicsEvent& e);

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<BodyState>> states;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float fixedDt = 0.02f;
  std::uint32_t nextId = 0;
  unsigned long colliderChanges = 0;  // colliders joined or left
  std::unordered_map<std::string, std::uint64_t> tagBits;  // tags named by some rule
  bool tagBitsFullReported = false;
  unsigned long seenRuleWrites = ~0ul;  // tag changes and named field writes at the last rule check

  std::vector<Touch> touching;  // after the last step, sorted by key
  // Box trigger pairs found touching in this step (they keep no manifold).
  std::vector<std::pair<BodyState*, BodyState*>> triggerTouches;
  std::vector<Touch> scratch;
  // The last step's touches in the order they were found, while `touching` is
  // still what they sort to (taking a collider out changes it).
  std::vector<Touch> lastFound;
  bool lastFoundKept = false;
  std::vector<PhysicsEvent> events;       // of the last step
  std::vector<PhysicsEvent> dispatching;  // being handed out
  bool inDispatch = false;
  std::size_t anyRayFirst = 0;  // the state an any-hit ray tests first: the one the last such ray met

 private:
  void configure(BodyState& s);
  void buildShape(BodyState& s);
  void applyDynamics(BodyState& s);
  void applyGravity(BodyState& s);
  void applyConstraints(BodyState& s);
  void applyDamping(BodyState& s);
  GameObject* findCarrier(const GameObject& o) const;
};

}  // namespace tw
