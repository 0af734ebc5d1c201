/*
 * Checks that calls posted from other threads run inside engine frames, once each and in the order
 * posted. The fixture tests step frames by hand and compare a shared list of notes, while the
 * cross-thread tests build their own Engine and keep frames running as worker threads or a
 * real-time ad SDK post. What the posted calls write is touched on the main thread alone, so those
 * lists need no lock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ad_event_log.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

// Notes its frame ticks in a shared list.
class TickNote : public Behaviour<TickNote> {
 public:
  static constexpr const char* kClassName = "TickNote";
  static void describe(ClassBuilder<TickNote>&) {}
  void update() override { notes->push_back("tick"); }
  std::vector<std::string>* notes = nullptr;
};

class Queue : public EngineTest {};

TEST_F(Queue, PostedCallsRunAtTheStartOfTheNextFrameInOrder) {
  MainThreadQueue& queue = MainThreadQueue::current();
  std::vector<std::string> notes;
  scene().create("ticker").add<TickNote>([&](TickNote& t) { t.notes = &notes; });
  frames(1);
  notes.clear();
  // Joining the thread before any frame runs puts both posts in the queue, so the checks on notes
  // and pending() cannot race with it.
  std::thread([&] {
    queue.post([&] { notes.push_back("a"); });
    queue.post([&] {
      notes.push_back("b");
      // A call posted by a running call waits for the next frame, so a call that keeps posting
      // itself cannot hold up the current one. Hence its note comes after the first "tick" and
      // before the second.
      queue.post([&] { notes.push_back("posted while carrying"); });
    });
  }).join();
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(queue.pending(), 2u);
  frames(1);
  EXPECT_EQ(notes, (Lines{"a", "b", "tick"}));
  frames(1);
  EXPECT_EQ(notes, (Lines{"a", "b", "tick", "posted while carrying", "tick"}));
}

TEST_F(Queue, AFailingCallCostsOneLineAndTheOthersStillRun) {
  MainThreadQueue& queue = MainThreadQueue::current();
  bool ran = false;
  queue.post([] { throw std::runtime_error("boom"); });
  queue.post([&] { ran = true; });
  frames(1);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(log.contains("an event handler failed: boom"));
}

// Threads post while frames run; every call arrives once, in each thread's order.
TEST(CrossThreadQueue, CallsFromManyThreadsArriveOnceAndInOrder) {
  Log::setEcho(false);
  Engine engine;
  MainThreadQueue& queue = MainThreadQueue::current();
  constexpr int kThreads = 4;
  constexpr int kCalls = 2000;
  std::vector<std::vector<int>> seen(kThreads);  // main thread only
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // t and i are captured by value because the loop moves on before the call runs; seen
      // outlives the calls, so a reference will do.
      for (int i = 0; i < kCalls; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
    });
  for (int f = 0; f < 200; ++f) engine.runFrames(1);
  for (auto& th : threads) th.join();
  // Workers may still be posting after the 200th frame. Once they are joined nothing more can
  // come, and this last frame carries whatever is left.
  engine.runFrames(1);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

// A real-time SDK raises its events as they fall due, while frames go on.
TEST(CrossThreadSdk, RealTimeLoadsArriveWhileFramesRun) {
  Log::setEcho(false);
  Engine engine;
  ads::PrimaryAdSdk::Config config;
  config.pacing = ads::Pacing::RealTime;
  config.loadLatency = 0.001;
  // Loads may fill or fail, and either way an ad adds one line, so 50 lines mean that each load
  // has been answered.
  config.fillRate = 0.5;
  ads::PrimaryAdSdk& sdk = ads::PrimaryAdSdk::install(engine, config);
  sdk.initialize("app-1");
  AdEventLog events;
  std::vector<std::unique_ptr<ads::InterstitialAd>> interstitials;
  for (int i = 0; i < 50; ++i) {
    interstitials.push_back(std::make_unique<ads::InterstitialAd>(sdk, "unit-" + std::to_string(i)));
    events.watch(*interstitials.back(), "i");
    interstitials.back()->loadAd({});
  }
  // Frames go on at their own pace; give the SDK's thread up to a few seconds.
  for (int f = 0; f < 5000 && events.lines.size() < interstitials.size(); ++f) {
    engine.runFrames(1);
    for (auto& ad : interstitials) ad->isLoaded();  // the main thread reads what the SDK thread writes
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(events.lines.size(), interstitials.size());
  int loaded = 0;
  for (auto& ad : interstitials) loaded += ad->isLoaded();
  EXPECT_EQ(loaded, std::count(events.lines.begin(), events.lines.end(), "i:loaded"));
  EXPECT_FALSE(events.raisedOnMainThread);
}

}  // namespace
}  // namespace tw::test
