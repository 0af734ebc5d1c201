/*
 * Checks that calls posted from other threads are run by the main thread as frames are drawn.
 * Worker lambdas only post, and the posted lambdas write to plain vectors without a lock, so those
 * vectors are touched by the main thread alone. Each thread is joined before the final checks, and
 * a frame run after the join carries out what was still waiting.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/main_thread_queue.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

using Lines = std::vector<std::string>;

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
  // The first frame gives the ticker its own tick, which is cleared so that the list below starts
  // empty.
  frames(1);
  notes.clear();
  std::thread([&] {
    queue.post([&] { notes.push_back("a"); });
    queue.post([&] {
      notes.push_back("b");
      queue.post([&] { notes.push_back("posted while carrying"); });
    });
  }).join();
  EXPECT_TRUE(notes.empty());
  // Only the two outer calls count here, because the third is posted when "b" runs.
  EXPECT_EQ(queue.pending(), 2u);
  frames(1);
  EXPECT_EQ(notes, (Lines{"a", "b", "tick"}));
  frames(1);
  // A call posted while the queue is being emptied waits for the next frame, so it lands after the
  // first tick and before the second.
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
  installPlatform(engine);
  MainThreadQueue& queue = MainThreadQueue::current();
  constexpr int kThreads = 4;
  constexpr int kCalls = 2000;
  std::vector<std::vector<int>> seen(kThreads);  // main thread only
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // The values t and i are copied because the posted call runs after the loop has moved on.
      for (int i = 0; i < kCalls; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
    });
  // These frames overlap with the posting threads, so calls are taken out while others are being
  // put in.
  for (int f = 0; f < 200; ++f) engine.runFrames(1);
  for (auto& th : threads) th.join();
  engine.runFrames(1);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

}  // namespace
}  // namespace tw::test
