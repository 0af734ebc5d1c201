#pragma once
// The scene: owns every object, indexes active objects by tag and components
// by class, creates copies of templates and destroys objects at the end of the
// frame. A scene load replaces its content, keeping objects marked to survive.
//
// Objects live in slots; an ObjectRef is a slot index plus the object's
// serial, so a handle to a destroyed object never resolves again, even after
// its slot is reused. Destruction is deferred to one flush at the end of the
// frame, so pointers taken during a frame stay valid until that flush.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"

namespace tw {

// A recipe for an object tree: `build` fills the root (components, children);
// `rotation` is the template's own rotation.
struct Template {
  std::string name;
  Quat rotation = identityRotation();
  std::function<void(GameObject& root)> build;
};

// Registry of named templates (for tools such as the scenario runner's spawn).
namespace Templates {
void add(const Template* t);
const Template* find(std::string_view name);
}  // namespace Templates

template <>
struct FieldTraits<const Template*> {
  static FieldValue read(const Template* const& t) { return FieldValue::ofText(t ? t->name : "none"); }
  static bool write(const Template*& t, std::string_view text) {
    t = Templates::find(text);
    return t != nullptr || text == "none";
  }
};

// Every active object with one tag, as one list shared by all who ask until
// the tag's membership changes (reads as its length).
using TaggedObjects = std::shared_ptr<const std::vector<ObjectRef>>;

template <>
struct FieldTraits<TaggedObjects> {
  static FieldValue read(const TaggedObjects& s) { return FieldValue::ofNumber(s ? double(s->size()) : 0.0); }
  static bool write(TaggedObjects&, std::string_view) { return false; }
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // ---- creating ----
  // A new root object. Components added to it wake as they are added, unless
  // the object is created inside a build batch (templates, scene content).
  GameObject& create(std::string name, std::string tag = "Untagged");
  // A copy of a template at a world pose; its components wake after the whole tree is built.
  GameObject& instantiate(const Template& t, const Vec3& position, const Quat& rotation);
  // Run `build` so that every object it creates wakes only after it returns.
  void buildBatch(const std::function<void()>& build);
  // Build a copy of a template only to look at what its author set (content
  // checks): the copy is in no index and no count, none of its components
  // wakes, and it is gone, with no callback, when `look` returns. References
  // inside the copy resolve while `look` runs.
  void inspect(const Template& t, const std::function<void(const GameObject& root)>& look);

  // ---- destroying ----
  // Destroy at the end of this frame, or once `delay` seconds of game time have passed; children go too.
  void destroy(GameObject& object, float delay = 0.0f);

  // ---- finding (active objects only) ----
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // Number of active objects with the tag.
  std::size_t countWithTag(std::string_view tag) const;
  // The same objects as findAllWithTag, built once and shared while the tag's
  // members stay the same: many objects searching one tag every frame cost one list.
  TaggedObjects sharedWithTag(std::string_view tag) const;
  // A tag's place in the index, found once: searching by it every frame
  // skips hashing the name. Valid for the scene's life.
  struct TagSlot {
    const void* members = nullptr;
  };
  TagSlot tagSlot(std::string_view tag);
  // The list itself, not a copy of the handle: comparing with a held list costs no reference count.
  const TaggedObjects& sharedWithTag(TagSlot slot) const;
  // Counts the changes to the tag index. While it stands still, every list
  // sharedWithTag handed out is still the one it would hand out now.
  unsigned long tagIndexRevision() const { return tagIndexRevision_; }
  // First component of exactly this class (on the earliest created object), on an active object unless includeInactive.
  Component* findComponent(const ClassInfo& cls, bool includeInactive = false) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    return static_cast<T*>(findComponent(T::classInfo(), includeInactive));
  }
  // Every component of exactly this class, by their objects' creation order.
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const;
  // The first of those findComponents lists for which pick(T&) holds, without making the list.
  template <class T, class Pick>
  T* findComponentWhere(Pick&& pick, bool includeInactive = false) const;
  // Whether any component of this class exists on an object not yet destroyed.
  template <class T>
  bool anyComponent(bool includeInactive = false) const {
    return findComponent<T>(includeInactive) != nullptr;
  }

  GameObject* resolve(ObjectRef ref) const;
  // Every slot's object and generation, as handles resolve them.
  const std::vector<HandleSlot>& handleSlots() const { return handleSlots_; }
  std::size_t objectCount() const { return objects_.size(); }
  // Every object, in creation order (for tools and drawing).
  std::vector<GameObject*> allObjects() const;

  // ---- refusing content ----
  // A content error found while the scene is built (by a content builder or a
  // component's awake): logs one error naming the scene, the object and the
  // field. A refused scene is never started: the engine runs no frame on it.
  void refuse(const GameObject& object, std::string_view field, std::string_view why);
  bool refused() const { return !refusal_.empty(); }
  // The first refusal's message ("" when the scene is sound).
  const std::string& refusal() const { return refusal_; }
  // The name of the scene being built, as registered (used in refusal lines).
  const std::string& name() const { return name_; }

  // ---- driven by the engine ----
  void runStarts();
  void runUpdates();
  void runFixedUpdates();
  // Deferred and due delayed destructions.
  void flushDestroyed(double now);
  // Destroy every object not marked to survive, then build new content under `name`
  // (an earlier refusal is forgotten: the new content is judged on its own).
  void replaceContent(std::string name, const std::function<void(Scene&)>& build);
  // The engine frame in which the current content was built (-1: built by hand, outside a load).
  long builtInFrame() const { return builtInFrame_; }
  // Destroy everything (engine shutdown).
  void clear();

 private:
  friend class GameObject;
  friend class Component;
  struct Slot {
    std::unique_ptr<GameObject> object;
  };
  struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ObjectsBySerial = std::map<unsigned long, GameObject*>;
  struct TagMembers {
    ObjectsBySerial objects;
    mutable TaggedObjects shared;  // dropped whenever objects changes
  };
  // By the object's creation, then the component's: "first of a class" is on the earliest object.
  // A sorted list rather than a tree: the bot and the game walk these lists every frame.
  using SerialKey = std::pair<unsigned long, unsigned long>;
  using ComponentsBySerial = std::vector<std::pair<SerialKey, Component*>>;
  static bool keyBefore(const std::pair<SerialKey, Component*>& e, const SerialKey& key) { return e.first < key; }

  GameObject& adopt(std::unique_ptr<GameObject> object);
  void goLive(GameObject& object);
  void onComponentAttached(GameObject& object, Component& c);
  void refreshActive(GameObject& object);
  void indexTag(GameObject& object, bool add);
  void wakeComponent(Component& c);
  void destroyNow(GameObject& object);

  std::vector<Slot> slots_;
  std::vector<HandleSlot> handleSlots_;  // slots_ as handles see them, kept in step with it
  std::vector<std::uint32_t> freeSlots_;
  ObjectsBySerial objects_;  // every object (not the copy under inspection)
  std::unordered_map<std::string, TagMembers, TransparentHash, std::equal_to<>> tagIndex_;
  std::unordered_map<const ClassInfo*, ComponentsBySerial> classIndex_;
  std::vector<Component*> components_;   // every component, creation order (compacted at flush)
  std::vector<Component*> ticking_;      // those with a frame tick, in the same order
  std::vector<Component*> fixedTicking_; // those with a physics tick
  std::vector<Component*> unstarted_;    // awaiting their creation step
  // Spare lists for the passes over the components, kept for their room
  // (a pass borrows one by moving it out, so a nested pass gets its own).
  std::vector<Component*> spareSnapshot_, sparePending_, spareWaiting_;
  unsigned long tagIndexRevision_ = 0;
  bool startsIdle_ = false;  // the last start pass started nothing
  unsigned long idleStartWakes_ = 0;
  std::vector<ObjectRef> destroyQueue_;
  std::vector<std::pair<ObjectRef, double>> delayedDestroys_;
  int batchDepth_ = 0;
  std::vector<std::uint32_t>* inspecting_ = nullptr;  // slots of the copy being inspected
  std::vector<GameObject*> batchPending_;
  std::string name_;
  long builtInFrame_ = -1;
  std::string refusal_;
};

template <class T>
std::vector<T*> Scene::findComponents(bool includeInactive) const {
  std::vector<T*> out;
  auto it = classIndex_.find(&T::classInfo());
  if (it == classIndex_.end()) return out;
  for (auto& [serial, c] : it->second)
    if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(static_cast<T*>(c));
  return out;
}

template <class T, class Pick>
T* Scene::findComponentWhere(Pick&& pick, bool includeInactive) const {
  auto it = classIndex_.find(&T::classInfo());
  if (it == classIndex_.end()) return nullptr;
  for (auto& [serial, c] : it->second)
    if ((includeInactive || c->gameObject().activeInHierarchy()) && pick(*static_cast<T*>(c))) return static_cast<T*>(c);
  return nullptr;
}

}  // namespace tw
