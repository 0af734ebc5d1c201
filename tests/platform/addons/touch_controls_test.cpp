// The touch-control pack's pointer-button query follows the pointer.

#include "platform/addons/touch_controls.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

using TouchControlsTest = test::EngineTest;

// Buttons 1 and -1 are asked about while the pointer is down, because a false answer with it up
// would prove nothing. A frame runs after each pointer change before the query is read again.
TEST_F(TouchControlsTest, ButtonZeroIsThePointerHeldAndNoOtherButtonExists) {
  EXPECT_FALSE(TouchControls::pointerButton(0));
  engine.input().setPointer(Vec2(10.0f, 20.0f), true);
  frames(1);
  EXPECT_TRUE(TouchControls::pointerButton(0));
  EXPECT_FALSE(TouchControls::pointerButton(1));
  EXPECT_FALSE(TouchControls::pointerButton(-1));
  engine.input().setPointer(Vec2(10.0f, 20.0f), false);
  frames(1);
  EXPECT_FALSE(TouchControls::pointerButton(0));
}

}  // namespace
}  // namespace tw
