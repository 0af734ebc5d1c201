#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace tw::test {
namespace {

using InputTest = EngineTest;

TEST_F(InputTest, KeyTappedBetweenFramesGoesDownOnceAndIsNotLeftHeld) {
  engine.input().queueKeyDown("F5");
  engine.input().queueKeyUp("F5");
  frames(1);
  EXPECT_TRUE(engine.input().keyDown("F5"));
  EXPECT_FALSE(engine.input().keyHeld("F5"));
  frames(1);
  EXPECT_FALSE(engine.input().keyDown("F5"));
  engine.input().queueKeyDown("W");
  frames(2);
  EXPECT_TRUE(engine.input().keyHeld("W"));
  EXPECT_FALSE(engine.input().keyDown("W")) << "down only in the frame it went down";
  engine.input().queueKeyUp("W");
  frames(1);
  EXPECT_FALSE(engine.input().keyHeld("W"));
}

}  // namespace
}  // namespace tw::test
