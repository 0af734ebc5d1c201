/*
 * Pins down the order in which components wake, are enabled, start and tick, and how messages
 * reach them. Probes write each step into a shared journal, and the tests compare the whole
 * journal, so an extra or misplaced step fails as surely as a lacking one. Waking happens while
 * objects are created or activated; starting and ticking need a frame.
 */
#include <gtest/gtest.h>

#include "probe.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class Lifecycle : public EngineTest {
 protected:
  // The journal is shared between tests, so lines from an earlier one must go before comparisons
  // begin.
  Lifecycle() { journal().clear(); }
  Probe& probe(GameObject& o, const std::string& label, bool logTicks = true) {
    // The label is set in the callback passed to add() because the component may wake before add()
    // returns, and its "awake" line already carries the label.
    return o.add<Probe>([&](Probe& p) {
      p.label = label;
      p.logTicks = logTicks;
    });
  }
};

// A component that creates a copy of a template during its frame tick.
class Spawner : public Behaviour<Spawner> {
 public:
  static constexpr const char* kClassName = "Spawner";
  static void describe(ClassBuilder<Spawner>&) {}
  void update() override {
    if (done) return;
    // Set before the copy is made, so that the spawner makes one copy in all, however many frames
    // run.
    done = true;
    journal().push_back("spawner:update");
    Engine::current().scene().instantiate(*recipe, Vec3(0), identityRotation());
    journal().push_back("spawner:spawned");
  }
  const Template* recipe = nullptr;
  bool done = false;
};

TEST_F(Lifecycle, WakesAtCreationAndStartsBeforeTheFirstTick) {
  GameObject& o = scene().create("a");
  probe(o, "a");
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable"}));
  frames(2);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
  GameObject& o = scene().create("a");
  // The object is made inactive before the probe is added; otherwise the probe would wake at once.
  o.setActive(false);
  probe(o, "a");
  frames(1);
  EXPECT_TRUE(journal().empty());
  o.setActive(true);
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable", "a:disable", "a:enable"}));
}

TEST_F(Lifecycle, TemplateCopyWakesAfterItsTreeIsBuiltAndStartsBeforeItsOwnFirstTick) {
  Template t{"thing", identityRotation(), [&](GameObject& root) {
               probe(root, "root");
               // The child does not exist yet when the root's component is added:
               // waking must wait for the whole tree.
               probe(root.addChild("child"), "child");
             }};
  GameObject& s = scene().create("spawner");
  s.add<Spawner>([&](Spawner& sp) { sp.recipe = &t; });
  // The spawner makes the copy in the first frame. Its parts tick once in two frames, so their
  // first tick falls in the second.
  frames(2);
  EXPECT_EQ(journal(), (std::vector<std::string>{"spawner:update", "root:awake", "root:enable", "child:awake",
                                                 "child:enable", "spawner:spawned", "root:start", "child:start",
                                                 "root:update", "child:update"}));
}

TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
  GameObject& o = scene().create("a");
  Probe& p = o.add<Probe>([](Probe& p) {
    p.label = "a";
    // Disabling it here still lets the component wake, but its enabling and start wait for
    // setEnabled(true).
    p.setEnabled(false);
  });
  frames(3);
  EXPECT_EQ(p.ticks, 0);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake"}));
  p.setEnabled(true);
  frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable", "a:start"}));
  EXPECT_EQ(p.ticks, 1);
}

TEST_F(Lifecycle, FrameTicksRunAtTimeScaleZeroWithZeroDelta) {
  GameObject& o = scene().create("a");
  Probe& p = probe(o, "a", false);
  engine.setTimeScale(0);
  frames(5);
  EXPECT_EQ(p.ticks, 5);
  EXPECT_EQ(p.fixedTicks, 0);
  EXPECT_EQ(engine.deltaTime(), 0.0f);
  engine.setTimeScale(1);
  // One second gives 50 fixed ticks, a step of 0.02 s. At time scale 0 there were none, although
  // frame ticks went on.
  seconds(1.0);
  EXPECT_EQ(p.fixedTicks, 50);
}

TEST_F(Lifecycle, SendMessageReachesEveryComponentWithTheMethod) {
  GameObject& o = scene().create("a");
  probe(o, "one", false);
  probe(o, "two", false);
  journal().clear();
  o.sendMessage("Ping");
  EXPECT_EQ(journal(), (std::vector<std::string>{"one:Ping", "two:Ping"}));
  o.sendMessage("Nope");
  EXPECT_EQ(log.count("no component has it"), 1);

  // A message nobody need answer reaches the same components, and its lack of a receiver is no error.
  journal().clear();
  o.sendOptionalMessage("Ping");
  o.sendOptionalMessage("Nope");
  EXPECT_EQ(journal(), (std::vector<std::string>{"one:Ping", "two:Ping"}));
  // Still 1 from the earlier sendMessage("Nope"), so the optional message added no line.
  EXPECT_EQ(log.count("no component has it"), 1);
}

}  // namespace
}  // namespace tw::test
