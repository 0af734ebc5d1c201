/*
 * Keeps a scene's objects in reusable slots and takes their components through awake, onEnable,
 * start, the ticks, onDisable and onDestroy. An object enters through adopt and goes live at once,
 * or when the outermost batch ends; its components then wait in unstarted_ until runStarts finds
 * them ready. Removal takes two steps: destroy marks and queues a subtree, and flushDestroyed
 * later runs its handlers and frees it. The tag index holds just the live, active objects, so code
 * that changes the active flag of a live object must update that index as well.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tw {
namespace {
// Process-wide so that a handle never resolves in a later engine's scene either.
unsigned long g_serial = 0;
// Counts what can make a waiting component ready to start: objects made,
// woken, destroyed or their active flags worked out, components attached,
// woken or enabled.
unsigned long g_startWakes = 0;

// Holds pointers, not copies, so a template must outlive its use through the registry.
std::map<std::string, const Template*, std::less<>>& templateRegistry() {
  static std::map<std::string, const Template*, std::less<>> r;
  return r;
}

// The subtree of root, children before their parents.
void collectPostOrder(GameObject& root, std::vector<GameObject*>& out) {
  for (GameObject* child : root.children()) collectPostOrder(*child, out);
  out.push_back(&root);
}
}  // namespace

// ---- templates ----

void Templates::add(const Template* t) { templateRegistry()[t->name] = t; }

const Template* Templates::find(std::string_view name) {
  auto it = templateRegistry().find(name);
  return it == templateRegistry().end() ? nullptr : it->second;
}

// ---- handles ----

ObjectRef::ObjectRef(const GameObject* object) {
  if (object) *this = object->self_;
}

// Reads the object's state in the hierarchy: one switched on beneath an inactive parent gives
// "inactive". A reference that no longer resolves gives "none".
FieldValue FieldTraits<ObjectRef>::read(const ObjectRef& r) {
  GameObject* o = r.get();
  if (!o) return FieldValue::ofText("none");
  return FieldValue::ofText(o->activeInHierarchy() ? "active" : "inactive");
}

// Acts on the object referred to and leaves r unchanged, so writing by name can switch an object
// but cannot point the field at another one.
bool FieldTraits<ObjectRef>::write(ObjectRef& r, std::string_view text) {
  GameObject* o = r.get();
  if (!o || (text != "active" && text != "inactive")) return false;
  o->setActive(text == "active");
  return true;
}

// ---- scene ----

Scene::Scene() = default;
// Clearing here lets onDisable and onDestroy handlers run while the scene's lists and indexes
// still exist; members are destroyed after this body.
Scene::~Scene() { clear(); }

GameObject& Scene::create(std::string name, std::string tag) {
  return adopt(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), std::move(tag))));
}

// Gives the object a slot, a serial and a handle, then sends it one of three ways: recorded for
// inspect, held for the batch, or live at once. slots_ and handleSlots_ grow together, so one
// index serves both.
GameObject& Scene::adopt(std::unique_ptr<GameObject> object) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    handleSlots_.emplace_back();
  }
  GameObject& o = *object;
  o.serial_ = ++g_serial;
  // The serial doubles as the handle's generation. If slot 3 held serial 17 and is reused for
  // serial 42, the old handle (3, 17) no longer matches (3, 42) and resolves to null.
  o.self_ = ObjectRef(index, static_cast<std::uint32_t>(o.serial_));
  // Only the object's own flag counts here; buildBatch works the value out again once parents are
  // set.
  o.activeInHierarchy_ = o.activeSelf_;
  ++g_startWakes;
  slots_[index].object = std::move(object);
  handleSlots_[index] = HandleSlot{&o, o.self_.generation_};
  // An inspected copy stays out of objects_ and the batch, so it is never woken or listed, though
  // its handles resolve until inspect ends.
  if (inspecting_) {
    o.inspected_ = true;
    inspecting_->push_back(index);
    return o;
  }
  objects_[o.serial_] = &o;
  if (batchDepth_ > 0) {
    batchPending_.push_back(&o);
  } else {
    goLive(o);
  }
  return o;
}

GameObject* Scene::resolve(ObjectRef ref) const {
  // Generation 0 marks an empty handle, and it is refused before the comparison because a freed
  // slot is reset to a default entry.
  if (ref.generation_ == 0 || ref.index_ >= handleSlots_.size()) return nullptr;
  const HandleSlot& s = handleSlots_[ref.index_];
  return s.generation == ref.generation_ ? s.object : nullptr;
}

// Runs build with waking held back, so that no awake sees a half-built group. Batches nest: an
// inner one returns early and leaves its objects to the outermost.
void Scene::buildBatch(const std::function<void()>& build) {
  ++batchDepth_;
  build();
  if (--batchDepth_ > 0) return;
  std::vector<GameObject*> pending;
  // Taken into a local list, since callbacks below may open a new batch that fills batchPending_
  // again.
  pending.swap(batchPending_);
  // Parents were set while building: settle every active flag before anything wakes.
  ++g_startWakes;
  // Goes in creation order, so a parent made before its child is settled first. An inactive root
  // thus makes its child inactive even if the child's own flag is on.
  for (GameObject* o : pending) {
    const GameObject* p = o->parent_;
    o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
  }
  for (GameObject* o : pending) {
    // The build or an earlier object's callback may have destroyed this one. It then never wakes,
    // and destroyNow runs no handlers for it.
    if (!o->destroying_) goLive(*o);
  }
}

// The pose is set inside the batch, so awake already sees the final position. Called within an
// outer batch, this returns a root that has not woken yet.
GameObject& Scene::instantiate(const Template& t, const Vec3& position, const Quat& rotation) {
  GameObject* root = nullptr;
  buildBatch([&] {
    root = &create(t.name);
    if (t.build) t.build(*root);
    root->setPose(position, rotation);
  });
  return *root;
}

void Scene::inspect(const Template& t, const std::function<void(const GameObject& root)>& look) {
  std::vector<std::uint32_t> copy;
  // Saved and restored so that inspections can nest. It is restored before look runs, so objects
  // that look creates are ordinary ones.
  std::vector<std::uint32_t>* outer = inspecting_;
  inspecting_ = &copy;
  GameObject& root = create(t.name);
  if (t.build) t.build(root);
  inspecting_ = outer;
  look(root);
  // Nothing in the copy woke, so it leaves without callbacks; children first, as they point at parents.
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    slots_[*it].object->children_.clear();
    slots_[*it].object.reset();
    handleSlots_[*it] = HandleSlot{};
    freeSlots_.push_back(*it);
  }
}

void Scene::goLive(GameObject& o) {
  // Set even for an inactive object: it tells refreshActive that the object may be indexed and its
  // components woken once it becomes active.
  o.awoken_ = true;
  ++g_startWakes;
  if (!o.activeInHierarchy_) return;
  indexTag(o, true);
  // By index: a waking component may add others to the same object.
  for (std::size_t i = 0; i < o.components_.size(); ++i) wakeComponent(*o.components_[i]);
}

// Can be called repeatedly: each flag is set before its callback, so a callback that leads back
// here does not run twice. The second test comes after awake because awake may disable the
// component or its object. A disabled component still gets awake, but not onEnable.
void Scene::wakeComponent(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    ++g_startWakes;
    c.awake();
  }
  if (c.enabled_ && !c.enabledCallbackDone_ && c.object_->activeInHierarchy_) {
    c.enabledCallbackDone_ = true;
    c.onEnable();
  }
}

void Scene::onComponentAttached(GameObject& o, Component& c) {
  c.serial_ = ++g_serial;
  // Components of an inspected copy get a serial but join no list, so nothing ticks, starts or
  // finds them.
  if (o.inspected_) return;
  ++g_startWakes;
  components_.push_back(&c);
  if (c.ticks_) ticking_.push_back(&c);
  if (c.fixedTicks_) fixedTicking_.push_back(&c);
  unstarted_.push_back(&c);
  // Most components are the newest of their class, so this is mostly an append.
  ComponentsBySerial& list = classIndex_[&c.info()];
  const SerialKey key{o.serial_, c.serial_};
  // destroyNow finds this entry by binary search on the same key, so neither serial may change
  // while the component is listed.
  list.insert(std::lower_bound(list.begin(), list.end(), key, keyBefore), {key, &c});
  // If the object is not live yet, goLive wakes the component later; if it is inactive,
  // refreshActive does.
  if (o.awoken_ && o.activeInHierarchy_) wakeComponent(c);
}

// Dropping the shared list makes sharedWithTag build a new one, while holders of the old list keep
// it as it was. Removal looks under the current tag_, so it must still be the tag the object was
// added with.
void Scene::indexTag(GameObject& o, bool add) {
  ++tagIndexRevision_;
  if (add) {
    TagMembers& m = tagIndex_[o.tag_];
    m.objects[o.serial_] = &o;
    m.shared.reset();
  } else if (auto it = tagIndex_.find(o.tag_); it != tagIndex_.end()) {
    it->second.objects.erase(o.serial_);
    it->second.shared.reset();
  }
}

// Works out the active flag from the object's own flag and its parent's, then does the same for
// its children, so the parent's flag must already be right. Components are checked even when the
// flag did not change, as their enabled state may differ from the last callback they got.
void Scene::refreshActive(GameObject& o) {
  ++g_startWakes;
  const GameObject* p = o.parent_;
  const bool active = o.activeSelf_ && (!p || p->activeInHierarchy_);
  const bool changed = active != o.activeInHierarchy_;
  o.activeInHierarchy_ = active;
  if (o.awoken_ && !o.destroying_) {
    if (changed) indexTag(o, active);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      const bool shouldRun = active && c.enabled_;
      if (shouldRun && !c.enabledCallbackDone_) {
        wakeComponent(c);
      } else if (!shouldRun && c.enabledCallbackDone_) {
        c.enabledCallbackDone_ = false;
        c.onDisable();
      }
    }
  }
  // A snapshot: callbacks above may re-parent.
  std::vector<GameObject*> children = o.children_;
  for (GameObject* child : children) refreshActive(*child);
}

void Scene::destroy(GameObject& object, float delay) {
  if (object.destroying_) return;
  if (delay > 0.0f) {
    // Nothing is marked yet, so the object can be destroyed sooner. A handle is stored, and
    // flushDestroyed drops the entry if the object has gone by then.
    delayedDestroys_.emplace_back(object.ref(), Engine::current().time() + delay);
    return;
  }
  std::vector<GameObject*> subtree;
  collectPostOrder(object, subtree);
  // Marking the whole subtree makes a later destroy of a child return at once. The objects stay in
  // place and resolvable until the queue is flushed.
  for (GameObject* o : subtree) o->destroying_ = true;
  ++g_startWakes;
  destroyQueue_.push_back(object.ref());
}

void Scene::flushDestroyed(double now) {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    GameObject* o = it->first.get();
    if (!o) {
      // The slack absorbs rounding: a delay of 0.1f is stored as about 0.1000000015, which would
      // otherwise be later than a now of 0.1.
      it = delayedDestroys_.erase(it);
    } else if (it->second <= now + 1e-6) {
      // Erased first; destroy without a delay only marks and queues, so it leaves this list alone
      // while it is being walked.
      it = delayedDestroys_.erase(it);
      destroy(*o);
    } else {
      ++it;
    }
  }
  // onDestroy handlers may queue more; the loop takes them too.
  while (!destroyQueue_.empty()) {
    // Copied and removed before the call, because handlers may add to the queue and move its
    // storage.
    ObjectRef ref = destroyQueue_.front();
    destroyQueue_.erase(destroyQueue_.begin());
    if (GameObject* o = ref.get()) destroyNow(*o);
  }
}

// Works in two phases: handlers run for the whole subtree, children first, while all its objects
// still exist; then the objects leave the indexes and lists and are freed. Objects that never went
// live and components that never woke get no handlers.
void Scene::destroyNow(GameObject& root) {
  std::vector<GameObject*> subtree;
  collectPostOrder(root, subtree);
  ++g_startWakes;
  for (GameObject* o : subtree) {
    o->destroying_ = true;
    if (!o->awoken_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enabledCallbackDone_) {
        c.enabledCallbackDone_ = false;
        c.onDisable();
      }
      if (c.awoken_) c.onDestroy();
    }
  }
  // Handlers may have re-parented; take the subtree as it is now.
  subtree.clear();
  collectPostOrder(root, subtree);
  if (root.parent_) std::erase(root.parent_->children_, &root);
  // Gathering the components first lets each list below be cleaned in one pass.
  std::unordered_set<const Component*> dead;
  for (GameObject* o : subtree) {
    // The same condition under which goLive and refreshActive put an object in the tag index.
    if (o->awoken_ && o->activeInHierarchy_) indexTag(*o, false);
    for (auto& c : o->components_) {
      dead.insert(c.get());
      if (auto it = classIndex_.find(&c->info()); it != classIndex_.end()) {
        ComponentsBySerial& list = it->second;
        const SerialKey key{o->serial_, c->serial_};
        if (auto at = std::lower_bound(list.begin(), list.end(), key, keyBefore); at != list.end() && at->first == key)
          list.erase(at);
      }
    }
  }
  std::erase_if(components_, [&](Component* c) { return dead.count(c) > 0; });
  std::erase_if(ticking_, [&](Component* c) { return dead.count(c) > 0; });
  std::erase_if(fixedTicking_, [&](Component* c) { return dead.count(c) > 0; });
  std::erase_if(unstarted_, [&](Component* c) { return dead.count(c) > 0; });
  for (GameObject* o : subtree) {
    const std::uint32_t index = o->self_.index_;
    o->children_.clear();
    objects_.erase(o->serial_);
    // Comes after the lists are cleaned, so none of them is left pointing at a freed component.
    // Resetting the handle slot makes remaining handles resolve to null.
    slots_[index].object.reset();
    handleSlots_[index] = HandleSlot{};
    freeSlots_.push_back(index);
  }
}

// Removes each root not marked to survive loads, with all its children, and then builds the new
// content as one batch. A surviving flag on a child does not save it from its root's removal. With
// no build function only the survivors remain.
void Scene::replaceContent(std::string name, const std::function<void(Scene&)>& build) {
  std::vector<ObjectRef> roots;
  for (const Slot& s : slots_)
    if (s.object && !s.object->parent_ && !s.object->survivesLoads_) roots.push_back(s.object->ref());
  // Everything is marked first, so no part of the old scene hears about another part leaving.
  for (ObjectRef r : roots)
    if (GameObject* o = r.get()) destroy(*o);
  // Flushed at once rather than at the next regular flush, so the old objects are gone before the
  // new ones are built. Other destroys that are queued or due go too.
  flushDestroyed(Engine::hasCurrent() ? Engine::current().time() : 0.0);
  name_ = std::move(name);
  refusal_.clear();
  builtInFrame_ = Engine::hasCurrent() ? Engine::current().frameCount() : -1;
  if (build) buildBatch([&] { build(*this); });
}

void Scene::refuse(const GameObject& object, std::string_view field, std::string_view why) {
  const std::string line = "scene \"" + (name_.empty() ? std::string("unnamed") : name_) + "\" refused: object \"" +
                           object.name() + "\", field \"" + std::string(field) + "\": " + std::string(why);
  Log::error(line);
  // Each refusal is logged, but only the first is kept, until replaceContent or clear empties it.
  if (refusal_.empty()) refusal_ = line;
}

// Unlike replaceContent, this also removes objects that survive loads. All roots are marked before
// the first handler runs, and destroyNow is called directly, so the queue filled by the marking is
// simply dropped at the end.
void Scene::clear() {
  std::vector<ObjectRef> roots;
  for (const Slot& s : slots_)
    if (s.object && !s.object->parent_) roots.push_back(s.object->ref());
  for (ObjectRef r : roots)
    if (GameObject* o = resolve(r)) destroy(*o);
  for (ObjectRef r : roots)
    if (GameObject* o = resolve(r)) destroyNow(*o);
  destroyQueue_.clear();
  delayedDestroys_.clear();
  refusal_.clear();
}

// ---- finding ----

GameObject* Scene::findWithTag(std::string_view tag) const {
  auto it = tagIndex_.find(tag);
  // A tag's entry stays after its last object leaves, so it may exist and be empty.
  if (it == tagIndex_.end() || it->second.objects.empty()) return nullptr;
  return it->second.objects.begin()->second;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return out;
  out.reserve(it->second.objects.size());
  for (auto& [serial, o] : it->second.objects) out.push_back(o);
  return out;
}

std::size_t Scene::countWithTag(std::string_view tag) const {
  auto it = tagIndex_.find(tag);
  return it == tagIndex_.end() ? 0 : it->second.objects.size();
}

// An unknown tag gets one shared empty list, and no index entry is made for it.
TaggedObjects Scene::sharedWithTag(std::string_view tag) const {
  static const TaggedObjects kNone = std::make_shared<const std::vector<ObjectRef>>();
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return kNone;
  return sharedWithTag(TagSlot{&it->second});
}

// Makes the entry if the tag is new, so a caller can hold a slot before any object carries the
// tag.
Scene::TagSlot Scene::tagSlot(std::string_view tag) {
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) it = tagIndex_.emplace(std::string(tag), TagMembers{}).first;
  // Entries are never erased, and an unordered_map keeps its nodes where they are.
  return TagSlot{&it->second};
}

// Builds the list on first request and reuses it until indexTag drops it. The returned reference
// is to the cached pointer itself, so a caller that keeps the list across changes must copy the
// pointer.
const TaggedObjects& Scene::sharedWithTag(TagSlot slot) const {
  const TagMembers& m = *static_cast<const TagMembers*>(slot.members);
  if (!m.shared) {
    std::vector<ObjectRef> refs;
    refs.reserve(m.objects.size());
    for (auto& [serial, o] : m.objects) refs.push_back(o->ref());
    m.shared = std::make_shared<const std::vector<ObjectRef>>(std::move(refs));
  }
  return m.shared;
}

// Matches the exact ClassInfo by address. includeInactive concerns the object's state: a disabled
// component on an active object is found either way.
Component* Scene::findComponent(const ClassInfo& cls, bool includeInactive) const {
  auto it = classIndex_.find(&cls);
  if (it == classIndex_.end()) return nullptr;
  for (auto& [serial, c] : it->second)
    if (includeInactive || c->gameObject().activeInHierarchy()) return c;
  return nullptr;
}

// Includes inactive objects, unlike the tag searches.
std::vector<GameObject*> Scene::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& [serial, o] : objects_) out.push_back(o);
  return out;
}

// ---- ticks ----

void Scene::runStarts() {
  // The last pass started nothing and nothing has changed since that could
  // make a waiting component ready: this one would start nothing either.
  if (startsIdle_ && idleStartWakes_ == g_startWakes) return;
  // Components created by a creation step get theirs in the same pass, a few levels deep.
  for (int pass = 0; pass < 4 && !unstarted_.empty(); ++pass) {
    // Read before any start runs, so a wake during the pass leaves the counts different and the
    // next call does not skip.
    const unsigned long wakes = g_startWakes;
    std::vector<Component*> pending = std::move(sparePending_);
    pending.clear();
    // Leaves unstarted_ empty to collect components attached by the start calls below. The spare
    // vectors only carry their capacity from pass to pass.
    pending.swap(unstarted_);
    std::vector<Component*> waiting = std::move(spareWaiting_);
    waiting.clear();
    bool ran = false;
    for (Component* c : pending) {
      if (c->started_) continue;
      if (c->awoken_ && !c->object_->destroying_ && c->isActiveAndEnabled()) {
        c->started_ = true;
        ran = true;
        c->start();
      } else {
        waiting.push_back(c);
      }
    }
    // Those added during the pass are in unstarted_ now; put the waiting ones back in front.
    waiting.insert(waiting.end(), unstarted_.begin(), unstarted_.end());
    unstarted_.swap(waiting);
    sparePending_ = std::move(pending);
    spareWaiting_ = std::move(waiting);
    startsIdle_ = !ran && wakes == g_startWakes;
    idleStartWakes_ = wakes;
    // Another pass is worthwhile only if a start ran, since that may have made others ready. If
    // the fourth pass still started something, startsIdle_ is false and the next call carries on.
    if (!ran) break;
  }
}

// The ticks run over a copy: a tick may add or remove components.
void Scene::runUpdates() {
  std::vector<Component*> snapshot = std::move(spareSnapshot_);
  snapshot.assign(ticking_.begin(), ticking_.end());
  // The flags are tested at each component's turn, so one disabled by an earlier tick is skipped.
  // Components attached during the loop wait for the next run.
  for (Component* c : snapshot)
    if (c->started_ && c->enabled_ && c->object_->activeInHierarchy()) c->update();
  spareSnapshot_ = std::move(snapshot);
}

void Scene::runFixedUpdates() {
  // Shares its buffer with runUpdates. Moving it out and back reuses the capacity, and a nested
  // run would find an empty vector rather than overwrite this one.
  std::vector<Component*> snapshot = std::move(spareSnapshot_);
  snapshot.assign(fixedTicking_.begin(), fixedTicking_.end());
  for (Component* c : snapshot)
    if (c->started_ && c->enabled_ && c->object_->activeInHierarchy()) c->fixedUpdate();
  spareSnapshot_ = std::move(snapshot);
}

}  // namespace tw
