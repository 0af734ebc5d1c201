// Contact and trigger events: gathered from the step's manifolds, handed to the components after it.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world_impl.h"

namespace tw {

// Begin, persist and end come from comparing this step's touching pairs with the last step's.
void PhysicsWorld::Impl::gatherEvents() {
  scratch.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    bool touches = false;
    for (int j = 0; j < m->getNumContacts() && !touches; ++j) touches = m->getContactPoint(j).getDistance() <= kTouching;
    if (!touches) continue;
    BodyState* a = stateOf(m->getBody0());
    BodyState* b = stateOf(m->getBody1());
    if (a->id > b->id) std::swap(a, b);
    scratch.push_back(Touch{pairKey(*a, *b), a->trigger || b->trigger, a, b});
  }
  for (auto [a, b] : triggerTouches) {
    if (a->id > b->id) std::swap(a, b);
    scratch.push_back(Touch{pairKey(*a, *b), true, a, b});
  }
  auto before = [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.trigger < y.trigger; };
  auto same = [](const Touch& x, const Touch& y) { return x.key == y.key && x.trigger == y.trigger; };
  auto add = [&](EventKind kind, const Touch& t) { events.push_back(PhysicsEvent{kind, t.a->collider, t.b->collider}); };

  // Most steps find the same touches in the same order as the last (manifolds
  // and pairs keep their places): then nothing began or ended, and the sorted
  // list is the one already kept.
  if (lastFoundKept && std::equal(scratch.begin(), scratch.end(), lastFound.begin(), lastFound.end(), same)) {
    for (const Touch& t : touching)
      if (!t.trigger) add(EventKind::ContactPersist, t);
    return;
  }
  lastFound = scratch;
  lastFoundKept = true;
  std::sort(scratch.begin(), scratch.end(), before);
  scratch.erase(std::unique(scratch.begin(), scratch.end(), same), scratch.end());

  std::size_t i = 0, j = 0;
  while (i < touching.size() || j < scratch.size()) {
    if (j == scratch.size() || (i < touching.size() && before(touching[i], scratch[j]))) {
      add(touching[i].trigger ? EventKind::TriggerLeave : EventKind::ContactEnd, touching[i]);
      ++i;
    } else if (i == touching.size() || before(scratch[j], touching[i])) {
      add(scratch[j].trigger ? EventKind::TriggerEnter : EventKind::ContactBegin, scratch[j]);
      ++j;
    } else {
      if (!scratch[j].trigger) add(EventKind::ContactPersist, scratch[j]);
      ++i;
      ++j;
    }
  }
  touching.swap(scratch);
}

namespace {
void deliver(EventKind kind, Collider& self, Collider& other) {
  // An object on its way out hears nothing more (a scene being replaced, a destroyed object).
  if (self.gameObject().destroying()) return;
  const Contact contact{&other, &other.gameObject()};
  const auto& components = self.gameObject().components();
  // Components a handler adds do not hear this event.
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components[i];
    if (!c.isActiveAndEnabled()) continue;
    switch (kind) {
      case EventKind::ContactBegin: c.onContactBegin(contact); break;
      case EventKind::ContactPersist: c.onContactPersist(contact); break;
      case EventKind::ContactEnd: c.onContactEnd(contact); break;
      case EventKind::TriggerEnter: c.onTriggerEnter(contact); break;
      case EventKind::TriggerLeave: c.onTriggerLeave(contact); break;
    }
  }
}
}  // namespace

void PhysicsWorld::Impl::deliverBoth(const PhysicsEvent& e) {
  deliver(e.kind, *e.a, *e.b);
  deliver(e.kind, *e.b, *e.a);
}

void PhysicsWorld::Impl::dispatchEvents() {
  // Handlers may change the world (triggers, exclusions, new bodies); they act
  // from the next step. Leaves of colliders they take out join the end of the list.
  dispatching.swap(events);
  inDispatch = true;
  for (std::size_t i = 0; i < dispatching.size(); ++i) deliverBoth(PhysicsEvent(dispatching[i]));
  inDispatch = false;
  dispatching.clear();
}

}  // namespace tw
