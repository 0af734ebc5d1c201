// An engine's services, found by type: the answer follows the engine asked and what it holds.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"

namespace tw::test {
namespace {

struct Counter {
  int n = 0;
};

TEST(Services, EachEngineAnswersForItselfAndForWhatWasAddedSince) {
  auto first = std::make_unique<Engine>();
  EXPECT_EQ(first->service<Counter>(), nullptr);
  Counter& a = first->add(std::make_unique<Counter>());
  EXPECT_EQ(first->service<Counter>(), &a) << "added after a lookup that found none";
  {
    Engine second;  // no counter of its own
    EXPECT_EQ(second.service<Counter>(), nullptr);
    EXPECT_EQ(first->service<Counter>(), &a);
    Counter& b = second.add(std::make_unique<Counter>());
    EXPECT_EQ(second.service<Counter>(), &b);
    EXPECT_EQ(first->service<Counter>(), &a);
  }
  first.reset();
  // A new engine, perhaps where the old one was: it holds nothing yet.
  Engine third;
  EXPECT_EQ(third.service<Counter>(), nullptr);
}

}  // namespace
}  // namespace tw::test
