/*
 * Checks delayed calls, repeating calls and tasks against the engine's game time. Tests step whole
 * frames of 1/60 s, so each due time can be given as a frame number. Probes write to the shared
 * journal when a call or a task step runs, and the tests count those lines by label.
 */
#include <gtest/gtest.h>

#include "probe.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class Scheduling : public EngineTest {
 protected:
  Scheduling() { journal().clear(); }
  Probe& make() {
    return scene().create("p").add<Probe>([](Probe& p) { p.label = "p"; });
  }
  // Counts only the probes labelled "p", so a second probe labelled "q" can serve as a control.
  int pings() const { return static_cast<int>(std::count(journal().begin(), journal().end(), "p:Ping")); }
};

TEST_F(Scheduling, DelayedCallRunsOnceAfterItsDelay) {
  Probe& p = make();
  p.invoke("Ping", 0.5f);
  frames(29);  // 1/60 s frames: the call is due on the 30th
  EXPECT_EQ(pings(), 0);
  EXPECT_TRUE(p.isInvoking("Ping"));
  frames(1);
  EXPECT_EQ(pings(), 1);
  seconds(2);
  EXPECT_EQ(pings(), 1);
  EXPECT_FALSE(p.isInvoking("Ping"));
}

TEST_F(Scheduling, RepeatingCallKeepsItsPeriodUntilCancelled) {
  Probe& p = make();
  p.invokeRepeating("Ping", 4, 8);  // attempts at 4 s, 12 s, 20 s
  struct Step {
    long frame;  // at 60 frames per second
    int expected;
  };
  for (Step s : {Step{239, 0}, Step{240, 1}, Step{719, 1}, Step{720, 2}, Step{1200, 3}}) {
    // The steps are absolute frame numbers, so only the difference is run. Calls at 4, 12 and 20 s
    // fall on frames 240, 720 and 1200.
    frames(static_cast<int>(s.frame - engine.frameCount()));
    EXPECT_EQ(pings(), s.expected) << "at frame " << s.frame;
  }
  p.cancelInvoke("Ping");
  // Without the cancellation a fourth call would come at 28 s, frame 1680, well within the 600
  // frames run here.
  seconds(10);
  EXPECT_EQ(pings(), 3);
}

TEST_F(Scheduling, CallsDueAtTheSameMomentRunInTheOrderTheyWereScheduled) {
  // A repeating call's due time accumulates its period; a delayed call set for
  // the same moment from another frame's time rounds differently. Neither
  // rounding may put the later call first.
  for (const float nudge : {-3e-7f, 3e-7f}) {
    journal().clear();
    Probe& p = make();
    Probe& q = scene().create("q").add<Probe>([](Probe& o) { o.label = "q"; });
    const double start = engine.time();
    p.invokeRepeating("Ping", 0.1f, 0.1f);
    frames(10);
    // Ten frames in, about 0.167 s have passed, so the delay is about 0.533 s, and it ends at the
    // moment of the seventh repeat. The nudge pushes the due time slightly to either side.
    q.invoke("Ping", static_cast<float>(start + 0.7 - engine.time()) + nudge);
    while (std::count(journal().begin(), journal().end(), "q:Ping") == 0) frames(1);
    ASSERT_GE(journal().size(), 2u);
    EXPECT_EQ(journal()[journal().size() - 2], "p:Ping") << "nudge " << nudge;
    EXPECT_EQ(journal().back(), "q:Ping") << "nudge " << nudge;
    EXPECT_EQ(pings(), 7) << "both ran in the frame of 0.7 s";
    // The next round makes another probe labelled "p", and repeats left over from this one would
    // be counted as its own.
    p.cancelInvoke();
  }
}

TEST_F(Scheduling, CancelAllStopsEveryCallOfTheComponentOnly) {
  Probe& p = make();
  Probe& other = scene().create("q").add<Probe>([](Probe& q) { q.label = "q"; });
  p.invoke("Ping", 1);
  p.invokeRepeating("Ping", 1, 1);
  other.invoke("Ping", 1);
  // With no name given, both the single and the repeating call of this component go, while the
  // other component's call of the same name stays.
  p.cancelInvoke();
  seconds(3);
  EXPECT_EQ(pings(), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "q:Ping"), 1);
}

TEST_F(Scheduling, TimeScaleZeroFreezesCallsAndWaitsWhileTicksGoOn) {
  Probe& p = make();
  p.invoke("Ping", 1);
  p.startTask(p.Blink());
  engine.setTimeScale(0);
  const int ticksBefore = p.ticks;
  seconds(5);
  EXPECT_EQ(pings(), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:blink-end"), 0);
  // Five seconds are about 300 frames, and updates go on in them although game time stands still.
  EXPECT_GT(p.ticks, ticksBefore + 200);
  engine.setTimeScale(1);
  // A little more than the one second due, so that rounding cannot leave the call or the task a
  // frame short.
  seconds(1.01);
  EXPECT_EQ(pings(), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:blink-end"), 1);
}

TEST_F(Scheduling, TaskWaitsScaledSeconds) {
  Probe& p = make();
  engine.setTimeScale(0.5f);
  p.callMethod("Blink");  // a method returning a task starts it
  auto ended = [] { return std::count(journal().begin(), journal().end(), "p:blink-end"); };
  // At half speed each frame adds 1/120 s of game time, so the wait of one second ends on frame
  // 120.
  frames(119);  // one second of game time takes two of real time
  EXPECT_EQ(ended(), 0);
  frames(1);
  EXPECT_EQ(ended(), 1);
}

TEST_F(Scheduling, NextFrameResumesOnTheFollowingFrame) {
  Probe& p = make();
  std::vector<long> resumed;
  // The coroutine reaches its captures through this lambda object, which therefore has to outlive
  // the task.
  auto task = [&]() -> Task {
    resumed.push_back(engine.frameCount());
    co_await nextFrame();
    resumed.push_back(engine.frameCount());
    co_await nextFrame();
    resumed.push_back(engine.frameCount());
  };
  frames(1);
  // Starting a task runs it at once up to its first wait, so frame 1 is noted before another frame
  // is run.
  p.startTask(task());
  frames(3);
  EXPECT_EQ(resumed, (std::vector<long>{1, 2, 3}));
}

TEST_F(Scheduling, UnknownMethodIsOneErrorLineAndNothingElse) {
  Probe& p = make();
  p.invoke("getbackonn", 1);
  p.invokeRepeating("Nope", 1, 1);
  EXPECT_FALSE(p.callMethod("Missing"));
  seconds(3);
  EXPECT_EQ(log.count("no method \"getbackonn\" on Probe of object \"p\""), 1);
  // A repeating call with an unknown name is dropped when it is asked for, so it does not report
  // again each second.
  EXPECT_EQ(log.count("no method \"Nope\""), 1);
  EXPECT_EQ(log.count("no method \"Missing\""), 1);
}

TEST_F(Scheduling, CallsAndTasksDieWithTheirObject) {
  Probe& p = make();
  GameObject& o = p.gameObject();
  p.invoke("Ping", 1);
  p.startTask(p.Blink());
  scene().destroy(o);
  seconds(2);
  EXPECT_EQ(pings(), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:blink-end"), 0);
  // The scheduler must have let go of the entries and not just kept them silent.
  EXPECT_EQ(engine.scheduler().callCount(), 0u);
  EXPECT_EQ(engine.scheduler().taskCount(), 0u);
}

}  // namespace
}  // namespace tw::test
