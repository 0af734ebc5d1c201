// The UI hit test: the pointer stops at the topmost element that takes
// pointer hits, so panels over controls keep presses from them.

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

// Stacks UI elements on the screen and asks two questions about a point: which object takes the
// hit, and which button is pressed by it. The answers can differ, since a hit on a button's child
// presses the button and a hit on a plain image presses nothing. Elements start out centred, so
// those at kCentre overlap and the later one is on top. No test here runs a frame between a change
// and the next query, so the queries must see the scene as it stands.
const Vec2 kScreen{1280.0f, 720.0f};
const Vec2 kCentre{640.0f, 360.0f};

class PointerHitTest : public EngineTest {
 protected:
  // An element centred on the screen.
  GameObject& element(const std::string& name, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = parent ? parent->addChild(name) : scene().create(name);
    o.add<RectTransform>([&](RectTransform& r) { r.size = size; });
    return o;
  }
  GameObject& button(const std::string& name) {
    GameObject& o = element(name, Vec2(200.0f, 80.0f));
    // The image is the button's graphic, and its raycastTarget also decides whether the button can
    // be hit.
    o.add<Image>();
    o.add<Button>();
    return o;
  }
  std::string hitAt(Vec2 point) {
    const GameObject* hit = topmostPointerHit(scene(), kScreen, point);
    return hit ? hit->name() : "nothing";
  }
  std::string pressedAt(Vec2 point) {
    const Button* b = buttonAtPointer(scene(), kScreen, point);
    return b ? b->gameObject().name() : "nothing";
  }
};

TEST_F(PointerHitTest, APanelOverAButtonTakesThePressUnlessItLetsHitsThrough) {
  button("start");
  GameObject& panel = element("connecting screen", kScreen);
  Image& image = panel.add<Image>();
  EXPECT_EQ(hitAt(kCentre), "connecting screen");
  EXPECT_EQ(pressedAt(kCentre), "nothing") << "the button beneath the panel takes no press";

  image.raycastTarget = false;
  EXPECT_EQ(pressedAt(kCentre), "start");
  // Each way of letting hits through is undone before the next is tried, so every result has a
  // single cause.
  image.raycastTarget = true;
  image.setEnabled(false);
  EXPECT_EQ(pressedAt(kCentre), "start") << "a disabled image takes no hits";
  image.setEnabled(true);
  panel.setActive(false);
  EXPECT_EQ(pressedAt(kCentre), "start");
  // The button is 200 x 80 around (640, 360), spanning x 540 to 740 and y 320 to 400.
  EXPECT_EQ(pressedAt(Vec2(10.0f, 10.0f)), "nothing") << "beside the button";
}

TEST_F(PointerHitTest, TheLaterOfTwoOverlappingButtonsIsOnTop) {
  button("under");
  GameObject& over = button("over");
  EXPECT_EQ(pressedAt(kCentre), "over");
  over.get<Image>()->raycastTarget = false;  // its graphic lets hits through, and the button with it
  EXPECT_EQ(pressedAt(kCentre), "under");
}

TEST_F(PointerHitTest, ChildrenOfAButtonPressItAndLabelsTakeNoHits) {
  GameObject& b = button("continue");
  GameObject& icon = element("icon", Vec2(40.0f, 40.0f), &b);
  icon.add<Image>();
  EXPECT_EQ(hitAt(kCentre), "icon");
  // The icon takes the hit, and the press goes to the button above it in the hierarchy.
  EXPECT_EQ(pressedAt(kCentre), "continue");

  GameObject& caption = element("caption", kScreen);
  caption.add<Text>([](Text& t) { t.show("Tidewrack"); });
  EXPECT_EQ(pressedAt(kCentre), "continue") << "a label over the button lets the press through";

  // An image that is not a button's, over nothing else, is hit and presses nothing.
  GameObject& backdrop = element("backdrop", Vec2(100.0f, 100.0f));
  // Moves the centre to (640 - 500, 360) = (140, 360), clear of the button, whose left edge is at
  // 540.
  backdrop.get<RectTransform>()->anchoredPosition = Vec2(-500.0f, 0.0f);
  backdrop.add<Image>();
  EXPECT_EQ(hitAt(Vec2(140.0f, 360.0f)), "backdrop");
  EXPECT_EQ(pressedAt(Vec2(140.0f, 360.0f)), "nothing");
}

}  // namespace
}  // namespace tw::test
