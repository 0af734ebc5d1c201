// Scene refusal: a content error found while a scene is built stops the
// scene from starting, with one error line naming the scene, object and field.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "probe.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

// Refuses its scene when it wakes with a weight that is not positive.
class Weighed : public Behaviour<Weighed> {
 public:
  static constexpr const char* kClassName = "Weighed";
  static void describe(ClassBuilder<Weighed>& b) { b.field("weight", &Weighed::weight).method("Late", &Weighed::Late); }
  // Refusing does not leave the method: the delayed call is still scheduled, which lets a test
  // prove that a refused scene never runs it.
  void awake() override {
    if (weight <= 0.0f) gameObject().scene().refuse(gameObject(), "weight", "must be positive");
    invoke("Late", 0.0f);
  }
  void Late() { journal().push_back("late"); }
  float weight = 1.0f;
};

// Counts the frame phases that reach the systems.
struct PhaseCounter : FrameSystem {
  void fixedStep(float) override { ++steps; }
  void draw() override { ++draws; }
  int steps = 0, draws = 0;
};

class Refusal : public EngineTest {
 protected:
  // The engine owns the counter and the test keeps only a plain pointer to it. Scene 1 holds a
  // crate whose weight of -2 makes it refuse, and scene 2 is the same crate without the faulty
  // component.
  Refusal() {
    journal().clear();
    phases = &engine.add(std::make_unique<PhaseCounter>());
    engine.registerScene(1, "crates", [](Scene& s) {
      GameObject& crate = s.create("crate");
      crate.add<Weighed>([](Weighed& w) { w.weight = -2.0f; });
      crate.add<Probe>();
    });
    engine.registerScene(2, "sound", [](Scene& s) { s.create("crate").add<Probe>(); });
  }
  // Counts error lines only, as each comparison adds 0 or 1.
  int errors() const {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.level == LogLevel::Error;
    return n;
  }
  PhaseCounter* phases = nullptr;
};

TEST_F(Refusal, ARefusedSceneIsNeverStarted) {
  engine.loadScene(1);
  frames(1);  // the load
  ASSERT_TRUE(scene().refused());
  // The counts are taken after the load, so the later comparison covers only frames of the refused
  // scene.
  const int steps = phases->steps, draws = phases->draws;
  frames(10);
  seconds(1.0);  // returns: a refused scene's frames take no time, and this must not wait for them
  // The probe was added after the component that refused, yet it still wakes and is enabled. What
  // is missing is "start", and "late" from the call scheduled with no delay.
  EXPECT_EQ(journal(), (std::vector<std::string>{"probe:awake", "probe:enable"}))
      << "nothing after the wake: no creation step, frame tick or delayed call";
  EXPECT_EQ(scene().findComponent<Probe>()->ticks, 0);
  EXPECT_EQ(phases->steps, steps);
  EXPECT_EQ(phases->draws, draws);
  EXPECT_EQ(draws, 0) << "not even the frame that built it draws it";
  ASSERT_EQ(errors(), 1);
  EXPECT_TRUE(log.contains("scene \"crates\" refused: object \"crate\", field \"weight\": must be positive"));
  EXPECT_EQ(scene().refusal(), "scene \"crates\" refused: object \"crate\", field \"weight\": must be positive");
}

TEST_F(Refusal, ALoadAfterARefusalStartsTheNewScene) {
  engine.loadScene(1);
  // One frame loads the refused scene and one more runs with it in place, so the next load is
  // asked for from a refused scene.
  frames(2);
  engine.loadScene(2);
  frames(2);
  EXPECT_FALSE(scene().refused());
  EXPECT_EQ(scene().refusal(), "");
  ASSERT_NE(scene().findComponent<Probe>(), nullptr);
  // Ticks above zero show that the refusal did not carry over to the new scene.
  EXPECT_GT(scene().findComponent<Probe>()->ticks, 0);
  EXPECT_EQ(scene().findComponent<Weighed>(), nullptr);
}

TEST_F(Refusal, EveryErrorIsLoggedAndTheFirstIsKept) {
  // The builder itself refuses twice, so building goes on after the first refusal.
  engine.registerScene(3, "two faults", [](Scene& s) {
    s.refuse(s.create("raft"), "pieces", "none");
    s.refuse(s.create("launcher"), "Raft", "none");
  });
  engine.loadScene(3);
  frames(1);
  EXPECT_EQ(errors(), 2);
  EXPECT_TRUE(log.contains("object \"launcher\", field \"Raft\""));
  // The stored text is that of the raft, the first fault, while the log holds both.
  EXPECT_EQ(scene().refusal(), "scene \"two faults\" refused: object \"raft\", field \"pieces\": none");
}

TEST_F(Refusal, ASoundSceneRunsAsBefore) {
  engine.loadScene(2);
  frames(3);
  EXPECT_FALSE(scene().refused());
  // The load takes place at the end of the first frame, so only the second and third frames tick
  // the probe.
  EXPECT_EQ(scene().findComponent<Probe>()->ticks, 2);
  EXPECT_EQ(errors(), 0);
}

TEST_F(Refusal, AnUnknownIndexListsTheIndicesThatExist) {
  engine.loadScene(7);
  // The bad index is turned down at the call itself: no load is left pending and the error is
  // logged without running a frame.
  EXPECT_FALSE(engine.sceneLoadPending());
  EXPECT_TRUE(log.contains("cannot load scene 7: no scene has that index (scenes: 1, 2)"));
}

}  // namespace
}  // namespace tw::test
