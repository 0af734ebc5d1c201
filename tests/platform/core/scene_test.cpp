/*
 * Checks how a scene creates, finds, deactivates, destroys and replaces its objects, and how
 * component fields are reached by name. Many tests hold an ObjectRef across a frame, since
 * destruction and scene loads take effect only at the end of a frame and the handle then reads as
 * none. Probe components write their callbacks to the shared journal, which the fixture clears
 * before each test.
 */
#include <gtest/gtest.h>

#include "probe.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class SceneTest : public EngineTest {
 protected:
  SceneTest() { journal().clear(); }
};

// Destroying the parent takes the child with it: both handles turn to none, the tag index drops
// both boxes, and the child's probe still gets its destroy callback.
TEST_F(SceneTest, DestructionIsDeferredToTheEndOfTheFrameWithChildren) {
  GameObject& parent = scene().create("parent", "Box");
  GameObject& child = parent.addChild("child", "Box");
  child.add<Probe>([](Probe& p) { p.label = "child"; });
  ObjectRef pr = parent.ref(), cr = child.ref();
  scene().destroy(parent);
  EXPECT_TRUE(pr) << "still there until the end of the frame";
  frames(1);
  EXPECT_FALSE(pr);
  EXPECT_FALSE(cr);
  EXPECT_EQ(scene().countWithTag("Box"), 0u);
  EXPECT_EQ(journal().back(), "child:destroy");
}

TEST_F(SceneTest, DelayedDestructionWaitsGameTime) {
  GameObject& o = scene().create("splash");
  ObjectRef r = o.ref();
  // Two seconds are 120 frames at 1/60 s. After 119 frames the object is still there, five seconds
  // at time scale 0 add nothing, and the next scaled frame removes it.
  scene().destroy(o, 2.0f);
  frames(119);
  EXPECT_TRUE(r);
  engine.setTimeScale(0);
  seconds(5);
  EXPECT_TRUE(r);
  engine.setTimeScale(1);
  frames(1);
  EXPECT_FALSE(r);
}

TEST_F(SceneTest, HandleToADestroyedObjectStaysNoneWhenTheSlotIsReused) {
  GameObject& a = scene().create("a");
  ObjectRef ra = a.ref();
  scene().destroy(a);
  frames(1);
  GameObject& b = scene().create("b");
  // The new object takes over the freed index, so an index alone cannot identify an object. The
  // old handle must still read as none and not as "b".
  EXPECT_EQ(b.ref().index(), ra.index());
  EXPECT_FALSE(ra);
  EXPECT_EQ(ra.get(), nullptr);
}

TEST_F(SceneTest, FindByTagSeesActiveObjectsOnly) {
  GameObject& a = scene().create("a", "barrel");
  GameObject& b = scene().create("b", "barrel");
  GameObject& holder = scene().create("holder");
  GameObject& c = holder.addChild("c", "barrel");
  // Active objects are listed in creation order, children included.
  EXPECT_EQ(scene().findAllWithTag("barrel"), (std::vector<GameObject*>{&a, &b, &c}));
  a.setActive(false);
  holder.setActive(false);  // c is inactive through its parent
  EXPECT_EQ(scene().findWithTag("barrel"), &b);
  EXPECT_EQ(scene().countWithTag("barrel"), 1u);
  EXPECT_EQ(scene().findWithTag("Barrel"), nullptr) << "tags are case-sensitive";
  holder.setActive(true);
  b.setTag("crates");
  // Waking the holder brings c back, a is still inactive, and b has moved to another tag, which
  // leaves c alone.
  EXPECT_EQ(scene().findAllWithTag("barrel"), (std::vector<GameObject*>{&c}));
  EXPECT_EQ(scene().findWithTag("crates"), &b);
}

TEST_F(SceneTest, SharedTagListIsOneListUntilTheMembersChange) {
  GameObject& a = scene().create("a", "Fish");
  // The result is a handle to a shared list, so comparing two handles asks whether they are the
  // same list and not merely equal in content.
  const TaggedObjects first = scene().sharedWithTag("Fish");
  EXPECT_EQ(scene().sharedWithTag("Fish"), first) << "asked again, the same list";
  // A tag nobody carries gives an empty list and not a null handle, so it can be read without a
  // check.
  EXPECT_EQ(scene().sharedWithTag("Stone")->size(), 0u);
  GameObject& b = scene().create("b", "Fish");
  const TaggedObjects second = scene().sharedWithTag("Fish");
  EXPECT_EQ(*second, (std::vector<ObjectRef>{a.ref(), b.ref()}));
  // A change of members makes a new list, so code that is still walking the old one is not
  // disturbed.
  EXPECT_EQ(first->size(), 1u) << "a list handed out never changes";
  // Deactivating an object counts as a change of members too.
  a.setActive(false);
  EXPECT_EQ(*scene().sharedWithTag("Fish"), (std::vector<ObjectRef>{b.ref()}));
}

TEST_F(SceneTest, ATagSlotFoundBeforeAnyMemberSeesTheMembersThatCome) {
  // The slot is taken while no object has the tag, and must stay valid however many tags are added
  // later.
  const Scene::TagSlot stone = scene().tagSlot("Stone");
  EXPECT_EQ(scene().sharedWithTag(stone)->size(), 0u);
  for (int i = 0; i < 50; ++i) scene().create("other", "tag" + std::to_string(i));  // the index grows past its buckets
  GameObject& a = scene().create("a", "Stone");
  EXPECT_EQ(*scene().sharedWithTag(stone), (std::vector<ObjectRef>{a.ref()}));
  EXPECT_EQ(scene().sharedWithTag(stone), scene().sharedWithTag("Stone")) << "one list, by slot or by name";
  a.setTag("Fish");
  EXPECT_EQ(scene().sharedWithTag(stone)->size(), 0u);
}

TEST_F(SceneTest, FindComponentSkipsInactiveUnlessAsked) {
  GameObject& a = scene().create("a");
  Probe& p = a.add<Probe>();
  a.setActive(false);
  EXPECT_EQ(scene().findComponent<Probe>(), nullptr);
  // The flag widens the search to components of inactive objects.
  EXPECT_EQ(scene().findComponent<Probe>(true), &p);
}

// Components are found by their objects' creation, whenever they were added; objects
// list in creation order even when a later one takes an earlier one's slot.
TEST_F(SceneTest, ComponentsAndObjectsComeInCreationOrder) {
  GameObject& first = scene().create("first");
  GameObject& second = scene().create("second");
  GameObject& gone = scene().create("gone");
  // The probe on the second object is added first, so order of adding and order of creation
  // disagree.
  Probe& late = second.add<Probe>();
  Probe& early = first.add<Probe>();
  Probe& earlyToo = first.add<Probe>();
  EXPECT_EQ(scene().findComponent<Probe>(), &early);
  // Probes on one object keep the order in which they were added, and the objects themselves go by
  // creation: early, earlyToo, late.
  EXPECT_EQ(scene().findComponents<Probe>(), (std::vector<Probe*>{&early, &earlyToo, &late}));
  // A pick is tried in the same order.
  EXPECT_EQ(scene().findComponentWhere<Probe>([&](const Probe& p) { return &p != &early; }), &earlyToo);
  EXPECT_EQ(scene().findComponentWhere<Probe>([&](const Probe& p) { return &p == &late; }), &late);
  EXPECT_EQ(scene().findComponentWhere<Probe>([](const Probe&) { return false; }), nullptr);
  // The handle is taken before the destruction so that its slot index can be compared afterwards.
  const ObjectRef goneRef = gone.ref();
  scene().destroy(gone);
  scene().destroy(first);
  frames(1);
  GameObject& third = scene().create("third");
  GameObject& fourth = scene().create("fourth");
  EXPECT_TRUE(third.ref().index() == goneRef.index() || fourth.ref().index() == goneRef.index()) << "a slot is reused";
  // One of the new objects may sit in a slot ahead of the second object's, yet both are listed
  // after it.
  EXPECT_EQ(scene().allObjects(), (std::vector<GameObject*>{&second, &third, &fourth}));
  EXPECT_EQ(scene().findComponents<Probe>(), std::vector<Probe*>{&late});
}

// Inspecting a template reads what its author set without the live scene ever seeing the copy.
TEST_F(SceneTest, InspectingATemplateLeavesTheSceneAsItWas) {
  GameObject& live = scene().create("live", "barrel");
  live.add<Probe>([](Probe& p) { p.label = "live"; });
  // Lets the live probe finish its starting callbacks, so that the cleared journal stays empty
  // unless the copy writes to it.
  frames(1);
  journal().clear();
  // The copy has the same tag and component as the live object, so a leak into any of the lookups
  // below would show up as a wrong count or a wrong probe.
  const Template t{"crate", identityRotation(), [](GameObject& root) {
                     root.setTag("barrel");
                     GameObject& lid = root.addChild("lid", "barrel");
                     root.add<Probe>([&](Probe& p) {
                       p.label = "copy";
                       p.speed = 7.0f;
                       p.target = &lid;
                     });
                   }};
  const std::size_t before = scene().objectCount();
  ObjectRef seenLid;
  float speed = 0.0f;
  // The copy exists only while this callback runs. Values are copied out of it, and no pointer
  // into it may be kept.
  scene().inspect(t, [&](const GameObject& root) {
    speed = root.get<Probe>()->speed;
    seenLid = root.get<Probe>()->target;
    EXPECT_TRUE(seenLid) << "references inside the copy resolve while looking";
    EXPECT_EQ(scene().objectCount(), before);
    // Root and lid both carry the tag, so a visible copy would make this 3.
    EXPECT_EQ(scene().countWithTag("barrel"), 1u);
    EXPECT_EQ(scene().findComponent<Probe>(true), live.get<Probe>());
  });
  EXPECT_EQ(speed, 7.0f);
  EXPECT_FALSE(seenLid) << "the copy is gone once the look returns";
  EXPECT_EQ(scene().allObjects(), std::vector<GameObject*>{&live});
  frames(2);
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty journal.
  EXPECT_TRUE(journal().empty()) << "no callback of the copy ever runs: " << journal().front();
  EXPECT_EQ(scene().findComponents<Probe>(true), std::vector<Probe*>{live.get<Probe>()});
}

TEST_F(SceneTest, SceneLoadReplacesContentKeepsSurvivorsAndClassWideFields) {
  int builtOne = 0;
  engine.registerScene(1, "one", [&](Scene& s) {
    ++builtOne;
    s.create("fresh", "Box");
  });
  GameObject& old = scene().create("old", "Box");
  Probe& oldProbe = old.add<Probe>([](Probe& p) { p.label = "old"; });
  // Both probes get the same delayed call, due after the load, so that the fate of each call can
  // be told apart by label.
  oldProbe.invoke("Ping", 0.5f);
  GameObject& keeper = scene().create("keeper");
  Probe& kept = keeper.add<Probe>([](Probe& p) { p.label = "keeper"; });
  // Marks the object to be carried over into the next scene together with its pending calls.
  keeper.surviveSceneLoads();
  kept.invoke("Ping", 0.5f);
  Probe::shared = 7;
  ObjectRef oldRef = old.ref();

  engine.loadScene(1);
  EXPECT_TRUE(oldRef) << "the load happens at the end of the frame";
  frames(1);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_EQ(builtOne, 1);
  EXPECT_FALSE(oldRef);
  EXPECT_TRUE(keeper.ref());
  // Only the box made by the builder is left, as the old one went with its scene.
  EXPECT_EQ(scene().findAllWithTag("Box").size(), 1u);
  seconds(1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "old:Ping"), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "keeper:Ping"), 1);
  // A class-wide field belongs to no object, so replacing the scene does not reset it.
  EXPECT_EQ(Probe::shared, 7);
}

TEST_F(SceneTest, UnknownSceneIndexIsAnErrorAndChangesNothing) {
  scene().create("stay");
  engine.loadScene(42);
  frames(1);
  // The object made before the failed load is still the only one.
  EXPECT_EQ(scene().objectCount(), 1u);
  EXPECT_TRUE(log.contains("cannot load scene 42"));
}

TEST_F(SceneTest, ReflectionReadsAndWritesFieldsByName) {
  GameObject& a = scene().create("a");
  Probe& p = a.add<Probe>([](Probe& p) { p.values = {3, 4}; });
  const ClassInfo& info = p.info();
  // The class is registered once, and looking it up by name gives the same description that the
  // instance returns.
  EXPECT_EQ(ClassInfo::find("Probe"), &info);
  struct Case {
    const char* field;
    const char* text;
    const char* readBack;
  };
  for (Case c : {Case{"speed", "2.25", "2.25"}, Case{"flag", "true", "true"}, Case{"label", "hello world", "hello world"},
                 Case{"ticks", "12", "12"}}) {
    const FieldInfo* f = info.field(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    EXPECT_TRUE(f->write(&p, c.text)) << c.field;
    EXPECT_TRUE(f->read(&p).matches(c.readBack)) << c.field << " read " << f->read(&p).str();
  }
  // Text that is not a number is refused by a float field.
  EXPECT_FALSE(info.field("speed")->write(&p, "fast"));
  // Elements are read by an index that starts at 0: with {3, 4}, index 1 reads 4 and index 2 gives
  // no value.
  EXPECT_TRUE(info.field("values")->readAt(&p, 1)->matches("4"));
  EXPECT_FALSE(info.field("values")->readAt(&p, 2).has_value());
  p.target = a.ref();
  EXPECT_EQ(info.field("target")->read(&p).str(), "active");
  // Writing to an object field switches the object it refers to on or off, and does not point the
  // field elsewhere. Here the target is the probe's own object.
  EXPECT_TRUE(info.field("target")->write(&p, "inactive"));
  EXPECT_FALSE(a.activeSelf());
}

}  // namespace
}  // namespace tw::test
