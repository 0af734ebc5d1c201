/*
 * Checks how key events queued between frames turn into per-frame answers. Queued events take
 * effect when a frame runs: keyDown() reports a press for that one frame, while keyHeld() gives
 * the state after the last queued event.
 */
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
  // The press lands in the first frame; the second shows the key still held but no longer newly
  // down.
  frames(2);
  EXPECT_TRUE(engine.input().keyHeld("W"));
  EXPECT_FALSE(engine.input().keyDown("W")) << "down only in the frame it went down";
  engine.input().queueKeyUp("W");
  frames(1);
  EXPECT_FALSE(engine.input().keyHeld("W"));
}

TEST_F(InputTest, AHeldKeyGoingDownAgainIsARepeatButAReleaseAndPressBetweenFramesCounts) {
  engine.input().queueKeyDown("F5");
  frames(1);
  EXPECT_TRUE(engine.input().keyDown("F5"));
  engine.input().queueKeyDown("F5");  // the key repeating while held
  frames(1);
  EXPECT_FALSE(engine.input().keyDown("F5"));
  EXPECT_TRUE(engine.input().keyHeld("F5"));
  // The release makes the next press a new one, where a second key-down alone counted as a repeat.
  engine.input().queueKeyUp("F5");  // released and pressed again before the next frame
  engine.input().queueKeyDown("F5");
  frames(1);
  EXPECT_TRUE(engine.input().keyDown("F5"));
  EXPECT_TRUE(engine.input().keyHeld("F5")) << "the press came after the release";
}

}  // namespace
}  // namespace tw::test
