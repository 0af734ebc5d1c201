// Drag callbacks follow the pointer in the input step; overlay positions are
// rectangle centres in the pointer's units.

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay_position.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

// Drives drag handlers with a scripted pointer, one frame per position, and checks which callbacks
// fire and where. Elements made by element() log their begin, drag and end events to the shared
// events list, so comparing that list checks order, count and pointer position at once.
// pointerFrame() sets the pointer before it runs the frame, so a drag takes a frame with the
// button down, a later one with the pointer moved, and one with the button up. The last test needs
// no pointer and checks how overlay positions convert to and from anchored ones.
class DragTest : public test::EngineTest {
 protected:
  // A 100 x 100 element centred at `centre` on the 1280 x 720 screen, logging its drag events.
  DragHandler& element(const std::string& name, Vec2 centre) {
    GameObject& o = scene().create(name);
    o.add<RectTransform>([&](RectTransform& r) {
      // Anchored to the screen's bottom-left corner, the element has an anchoredPosition equal to
      // its centre in pointer units.
      r.anchor = Vec2(0.0f);
      r.anchoredPosition = centre;
      r.size = Vec2(100.0f);
    });
    DragHandler& d = o.add<DragHandler>();
    // The name is captured by value because the listener outlives this call.
    d.onBeginDrag.addListener([this, name] { events.push_back(name + ":begin@" + pointer()); });
    d.onDrag.addListener([this, name] { events.push_back(name + ":drag@" + pointer()); });
    d.onEndDrag.addListener([this, name] { events.push_back(name + ":end@" + pointer()); });
    return d;
  }
  // Read while the callback runs, so an entry shows where the pointer was when the event was sent.
  // Fractions are cut off; the tests use whole coordinates.
  std::string pointer() {
    const Vec2 p = engine.input().pointerPosition();
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
  }
  // The pointer as it is during the next frame.
  void pointerFrame(Vec2 at, bool down) {
    engine.input().setPointer(at, down);
    frames(1);
  }
  std::vector<std::string> events;
};

// The first move sends begin and drag in the same frame, so 230,180 is logged twice. The second
// released frame must not add another end.
TEST_F(DragTest, APressThatMovesBeginsDragsAndEndsOnRelease) {
  element("tile", Vec2(200.0f, 200.0f));
  pointerFrame({210, 190}, true);
  pointerFrame({210, 190}, true);  // held still: no drag yet
  EXPECT_TRUE(events.empty());
  pointerFrame({230, 180}, true);
  pointerFrame({230, 180}, true);  // still again: nothing
  pointerFrame({400, 500}, true);  // the drag goes on outside the element
  pointerFrame({400, 500}, false);
  pointerFrame({400, 500}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"tile:begin@230,180", "tile:drag@230,180", "tile:drag@400,500",
                                              "tile:end@400,500"}));
}

TEST_F(DragTest, EachEventKnowsHowFarThePointerMovedSinceTheLastOne) {
  DragHandler& tile = element("tile", Vec2(200.0f, 200.0f));
  std::vector<Vec2> moves;
  // Has to be read inside the callback, as the value belongs to the event being sent.
  auto record = [&] { moves.push_back(DragInput::current().moved()); };
  tile.onBeginDrag.addListener(record);
  tile.onDrag.addListener(record);
  pointerFrame({210, 190}, true);
  pointerFrame({230, 180}, true);  // begins: moved from the press, not from nothing
  pointerFrame({230, 180}, true);
  pointerFrame({225, 220}, true);
  pointerFrame({225, 220}, false);
  // Begin and drag share one frame and so one step, (230,180) - (210,190) = (20,-10). The still
  // frame records nothing, and the next step is (225,220) - (230,180) = (-5,40).
  EXPECT_EQ(moves, (std::vector<Vec2>{{20, -10}, {20, -10}, {-5, 40}}));
}

TEST_F(DragTest, APressWithoutAMoveOrOffTheElementIsNoDrag) {
  element("tile", Vec2(200.0f, 200.0f));
  pointerFrame({200, 200}, true);
  pointerFrame({200, 200}, false);
  // The tile spans 150 to 250 on both axes, so 300 is clear of it.
  pointerFrame({300, 300}, true);  // outside, then moved onto the element: not a press on it
  pointerFrame({200, 200}, true);
  pointerFrame({200, 200}, false);
  EXPECT_TRUE(events.empty());
}

TEST_F(DragTest, TheTopmostElementUnderThePointerTakesThePress) {
  element("below", Vec2(200.0f, 200.0f));
  // Created later, so it lies on top. It spans x 200 to 300 and the one below 150 to 250, which
  // puts 230 inside both.
  element("above", Vec2(250.0f, 200.0f));
  DragHandler& hidden = element("hidden", Vec2(200.0f, 200.0f));
  hidden.setEnabled(false);  // a disabled handler is not hit, though it is the latest
  pointerFrame({230, 200}, true);  // where all three overlap
  pointerFrame({240, 200}, true);
  pointerFrame({240, 200}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"above:begin@240,200", "above:drag@240,200", "above:end@240,200"}));
}

TEST_F(DragTest, WhatTakesPointerHitsAboveAnElementKeepsThePressFromIt) {
  struct Case {
    const char* what;
    // The first three describe the cover's components, insideTile makes it a child of the tile,
    // and drags is the expected outcome of a press on it.
    bool image, raycastTarget, button, insideTile, drags;
  };
  const Case cases[] = {
      {"a panel's image over it", true, true, false, false, false},
      {"a button over it", false, false, true, false, false},
      {"an image that lets hits through", true, false, false, false, true},
      {"an image inside the element itself", true, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    DragHandler& tile = element("tile", Vec2(200.0f, 200.0f));
    GameObject& cover = c.insideTile ? tile.gameObject().addChild("cover") : scene().create("cover");
    cover.add<RectTransform>([](RectTransform& r) {
      r.anchor = Vec2(0.0f);
      r.anchoredPosition = Vec2(200.0f, 200.0f);
      // The cover spans 170 to 230 inside the tile's 150 to 250, leaving a rim where the tile can
      // still be pressed directly.
      r.size = Vec2(60.0f);
    });
    if (c.image) cover.add<Image>([&](Image& i) { i.raycastTarget = c.raycastTarget; });
    if (c.button) cover.add<Button>();
    pointerFrame({200, 200}, true);
    pointerFrame({210, 200}, true);
    pointerFrame({210, 200}, false);
    EXPECT_EQ(!events.empty(), c.drags);
    // Where the cover blocked the first drag, this one shows that the tile itself works and that
    // the cover was the cause.
    pointerFrame({240, 240}, true);  // beside the cover, on the tile
    pointerFrame({235, 240}, true);
    pointerFrame({235, 240}, false);
    EXPECT_FALSE(events.empty());
    scene().destroy(tile.gameObject());
    // A cover inside the tile goes with its parent, so it is not destroyed a second time.
    if (!c.insideTile) scene().destroy(cover);
    frames(1);
  }
}

TEST_F(DragTest, AnElementThatStopsBeingDraggableEndsItsDrag) {
  DragHandler& tile = element("tile", Vec2(200.0f, 200.0f));
  pointerFrame({200, 200}, true);
  pointerFrame({220, 200}, true);
  // The end is logged at 260,200, so it comes from a later frame and not from this call, during
  // which the pointer still reads 220,200. It is sent once, although the button is released
  // afterwards too.
  tile.gameObject().setActive(false);
  pointerFrame({260, 200}, true);
  pointerFrame({260, 200}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"tile:begin@220,200", "tile:drag@220,200", "tile:end@260,200"}));
}

TEST_F(DragTest, OverlayPositionsAreRectangleCentresInCanvasUnits) {
  Device::current().setResolution(800, 600, false);
  GameObject& panel = scene().create("panel");
  panel.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(1.0f, 0.0f);  // the bottom-right corner
    // On the 800 x 600 screen the centre is (800 - 200, 0 + 150) = (600, 150), so the panel spans
    // x 450 to 750 and y 50 to 250.
    r.anchoredPosition = Vec2(-200.0f, 150.0f);
    r.size = Vec2(300.0f, 200.0f);
  });
  GameObject& icon = scene().create("icon");
  icon.setParent(&panel);
  RectTransform& rect = icon.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.0f, 1.0f);  // the panel's top-left corner, at (450, 250)
    r.anchoredPosition = Vec2(10.0f, -20.0f);
    r.size = Vec2(40.0f);
  });
  EXPECT_EQ(overlayPosition(icon), Vec3(460.0f, 230.0f, 0.0f));
  setOverlayPosition(icon, Vec3(100.0f, 50.0f, 7.0f));
  // Measured from the panel's top-left corner: 100 - 450 = -350 and 50 - 250 = -200. The z of 7
  // has no place in a rectangle and reads back as 0.
  EXPECT_EQ(rect.anchoredPosition, Vec2(-350.0f, -200.0f));
  EXPECT_EQ(overlayPosition(icon), Vec3(100.0f, 50.0f, 0.0f));

  // An object with no rectangle has its world position.
  GameObject& plain = scene().create("plain");
  setOverlayPosition(plain, Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(plain.position(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(overlayPosition(plain), Vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace tw
