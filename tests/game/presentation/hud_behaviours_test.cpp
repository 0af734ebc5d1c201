// HUD behaviours: rotating tips, the flip-book, drag and drop onto a target,
// tab highlights, image slots and sliding panels, driven by real frames.

#include <string>
#include <vector>

#include "game/presentation/animatemouse.h"
#include "game/presentation/countsmetcue.h"
#include "game/presentation/inventory.h"
#include "game/presentation/inventorypressed.h"
#include "game/presentation/tipsshown.h"
#include "game/presentation/touchandmove.h"
#include "game/presentation/ui_slidein.h"
#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/media/animation_player.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay_position.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "presentation_test_support.h"

namespace tw {
namespace {

// Runs HUD components in a live scene and checks what a player would see after a known number of
// frames. Tests configure a component in the callback given to add, advance the engine, then read
// back enabled images, active objects or positions. Helpers in the base fixture build the elements
// and reduce lists to the indices that show. One derived fixture steers a pointer over a draggable
// tile and its target, the other builds sliding panels and keeps the rect of the latest one. Much
// of the expected motion is counted per frame, so the exact number of frames run matters.
class HudTest : public test::EngineTest {
 protected:
  // A HUD element of 100 x 100 whose centre sits at `centre` (canvas units).
  GameObject& element(const std::string& name, Vec2 centre) {
    GameObject& o = scene().create(name);
    o.add<RectTransform>([&](RectTransform& r) {
      // A zero anchor measures the position from the canvas corner, so the numbers given here can
      // be compared directly with pointer and overlay positions in the drag tests.
      r.anchor = Vec2(0.0f);
      r.anchoredPosition = centre;
      r.size = Vec2(100.0f);
    });
    return o;
  }
  std::vector<Ref<Image>> images(int n) {
    std::vector<Ref<Image>> out;
    for (int i = 0; i < n; ++i) out.push_back(&scene().create("tip " + std::to_string(i)).add<Image>());
    return out;
  }
  // The indices of the enabled images.
  static std::vector<int> shown(const std::vector<Ref<Image>>& list) {
    // Returning indices lets one comparison check both that the right image shows and that no
    // other does: {1} fails if images 0 and 1 are both enabled.
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->enabled()) out.push_back(int(i));
    return out;
  }
  // The counterpart of shown() for components that switch whole objects on and off instead of
  // enabling an image.
  static std::vector<int> active(const std::vector<ObjectRef>& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) out.push_back(int(i));
    return out;
  }
  std::vector<ObjectRef> objects(const std::string& prefix, int n) {
    std::vector<ObjectRef> out;
    for (int i = 0; i < n; ++i) out.push_back(scene().create(prefix + std::to_string(i)).ref());
    return out;
  }
  // Frames of an exact binary length, so that sums of them land on whole seconds.
  void quarterSeconds(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.25);
  }
};

TEST_F(HudTest, TipsChangeInTheFirstFramePastTwentySecondsAndWrap) {
  const std::vector<Ref<Image>> tips = images(3);
  scene().create("tips").add<TipsShown>([&](TipsShown& t) { t.TipsText = tips; });
  quarterSeconds(1);
  EXPECT_EQ(shown(tips), std::vector<int>{0});
  quarterSeconds(79);  // 20 s exactly: not yet above 20
  EXPECT_EQ(shown(tips), std::vector<int>{0});
  // The 81st frame brings the time to 20.25 s, the first value above 20. The later steps also use
  // 81 frames, because 80 would stop at exactly 20 s again.
  quarterSeconds(1);
  EXPECT_EQ(shown(tips), std::vector<int>{1});
  quarterSeconds(81);
  EXPECT_EQ(shown(tips), std::vector<int>{2});
  quarterSeconds(81);
  EXPECT_EQ(shown(tips), std::vector<int>{0}) << "after the last tip comes the first";

  // Game time: a pause holds the tip on display.
  engine.setTimeScale(0.0f);
  // 200 frames would be 50 s at normal speed, enough for a change if the timer ignored the time
  // scale.
  quarterSeconds(200);
  EXPECT_EQ(shown(tips), std::vector<int>{0});
}

TEST_F(HudTest, OneTipStaysForeverAndAnEmptyListIsHarmless) {
  const std::vector<Ref<Image>> one = images(1);
  scene().create("one").add<TipsShown>([&](TipsShown& t) { t.TipsText = one; });
  // No callback here, so TipsText stays empty; the component must run every frame without indexing
  // the list or logging anything.
  scene().create("none").add<TipsShown>();
  quarterSeconds(400);  // 100 s: five changes, each back to the only tip
  EXPECT_EQ(shown(one), std::vector<int>{0});
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(HudTest, TheFlipBookShowsEachFrameThenOneBlankFrame) {
  const std::vector<ObjectRef> frames = objects("frame ", 4);
  scene().create("mouse").add<AnimateMouse>([&](AnimateMouse& a) { a.mousetransition = frames; });
  // 0.025 s frames add a quarter to the frame position each: four engine frames per picture.
  std::vector<int> seen;
  for (int i = 0; i < 21; ++i) {
    engine.frame(0.025);
    const std::vector<int> now = active(frames);
    // At most one picture may be active, so the single number stored below describes the whole
    // list; -1 stands for the blank frame.
    ASSERT_LE(now.size(), 1u);
    seen.push_back(now.empty() ? -1 : now[0]);
  }
  // The first frame already advances to 0.25, so picture 0 gets only three frames before the
  // position reaches 1 in the fourth. Frame 16 reaches 4, past the last picture, and is blank.
  // After that picture 0 lasts four frames, as the new round starts from 0 and not from 0.25.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, -1, 0, 0, 0, 0, 1}));
}

TEST_F(HudTest, AHighlightIndexOutsideTheListShowsNone) {
  const std::vector<ObjectRef> tabs = objects("tab ", 3);
  // pressvalue is set before the first frame, so the starting highlight comes from the configured
  // value without any call to pressget.
  InventoryPressed& bar = scene().create("tabs").add<InventoryPressed>([&](InventoryPressed& p) {
    p.pressed = tabs;
    p.pressvalue = 1;
  });
  engine.runFrames(1);
  EXPECT_EQ(active(tabs), std::vector<int>{1});

  // Calls the method by name with its argument as text, so the test also covers the lookup and the
  // conversion to a number.
  ASSERT_TRUE(bar.callMethod("pressget", "2"));
  EXPECT_EQ(active(tabs), std::vector<int>{1}) << "the highlights follow in the next frame";
  engine.runFrames(1);
  EXPECT_EQ(active(tabs), std::vector<int>{2});

  // 3 is one past the last index and -1 is below the first, so both ends of the range are tried.
  // Each must clear the highlight that was on, not keep the last valid one.
  for (const char* outside : {"3", "-1"}) {
    SCOPED_TRACE(outside);
    ASSERT_TRUE(bar.callMethod("pressget", outside));
    engine.runFrames(1);
    EXPECT_TRUE(active(tabs).empty());
  }
}

TEST_F(HudTest, ImageSlotsPointAtTheOwnImageOnCreation) {
  GameObject& slots = scene().create("slots");
  Image& own = slots.add<Image>();
  // The three slots are empty when the component is configured; it fills them itself from the
  // Image on its own object, which is why that Image is added first.
  Inventory& inventory = slots.add<Inventory>([](Inventory& i) { i.image.resize(3); });
  engine.runFrames(1);
  for (const Ref<Image>& slot : inventory.image) EXPECT_EQ(slot.get(), &own);
}

TEST_F(HudTest, ElementsMissingWhatTheyWorkWithRefuseTheScene) {
  // Each faulty component sits on an object named "element" because the helper searches the log
  // for that name together with the field. It expects exactly one such line, so a list with two
  // empty entries, like mousetransition here, must still be reported once. TipsText and pressed
  // mix one valid entry with one empty one, in different places, so a check of the first entry
  // alone would not do.
  test::expectRefusals(engine, log, {
      {"TipsText", [](Scene& s) {
         Image& tip = s.create("tip").add<Image>();
         s.create("element").add<TipsShown>([&](TipsShown& t) { t.TipsText = {&tip, Ref<Image>()}; });
       }},
      {"mousetransition",
       [](Scene& s) { s.create("element").add<AnimateMouse>([](AnimateMouse& a) { a.mousetransition.resize(2); }); }},
      {"pressed", [](Scene& s) {
         GameObject& tab = s.create("tab");
         s.create("element").add<InventoryPressed>([&](InventoryPressed& p) { p.pressed = {ObjectRef(), &tab}; });
       }},
      {"image", [](Scene& s) { s.create("element").add<Inventory>([](Inventory& i) { i.image.resize(2); }); }},
      {"target", [](Scene& s) { s.create("element").add<TouchAndMove>(); }},
      {"rectObject", [](Scene& s) { s.create("element").add<UI_SlideIn>(); }},
  });
}

// Drag and drop: the element starts at (100, 100), the target rests at (400, 100).
class DragAndDropTest : public HudTest {
 protected:
  DragAndDropTest() {
    targetObject = &element("target", Vec2(400.0f, 100.0f));
    tile = &element("tile", Vec2(100.0f, 100.0f));
    mover = &tile->add<TouchAndMove>([this](TouchAndMove& m) { m.target = targetObject; });
    DragHandler& drag = tile->add<DragHandler>();
    // The handler reaches the mover by method name, so renaming one of these three methods must be
    // matched here.
    drag.onBeginDrag.addListener(*mover, "OnBeginDrag");
    drag.onDrag.addListener(*mover, "OnDrag");
    drag.onEndDrag.addListener(*mover, "OnEndDrag");
    engine.runFrames(1);
  }
  // Press on the tile, drag it by a point 10 units right of its centre (where
  // the drag begins) and let go with its centre at `drop`.
  void dragTo(Vec2 drop) {
    // Gripping off centre shows that the tile keeps its offset to the pointer; a tile that jumped
    // to the pointer would end 10 units right of `drop`.
    const Vec2 grip(10.0f, 0.0f);
    // The press lands one unit short of the grip, so that the next frame has a movement to begin
    // the drag with. tileAt() is read anew for each step, so the tile should be at rest when a
    // drag starts.
    pointer(tileAt() + grip - Vec2(1.0f, 0.0f), true);
    pointer(tileAt() + grip, true);
    pointer(drop + grip, true);
    pointer(drop + grip, false);
  }
  void pointer(Vec2 at, bool down) {
    engine.input().setPointer(at, down);
    // One frame per pointer state, so that every press, move and release is seen separately.
    engine.runFrames(1);
  }
  Vec2 tileAt() { return Vec2(overlayPosition(*tile)); }
  GameObject* targetObject;
  GameObject* tile;
  TouchAndMove* mover;
};

TEST_F(DragAndDropTest, ADropAtFiftyGlidesHomeAndAtFortyNineNineSnaps) {
  struct Case {
    float fromTarget;
    Vec2 restsAt;
  };
  // The limit itself is a miss: 50 from the target goes home, 49.9 fits. The miss comes first, so
  // the second drag starts from home as well.
  for (const Case& c : {Case{50.0f, {100.0f, 100.0f}}, Case{49.9f, {400.0f, 100.0f}}}) {
    SCOPED_TRACE(c.fromTarget);
    dragTo(Vec2(400.0f - c.fromTarget, 100.0f));
    // Each frame leaves 0.7 of the distance, so after 60 frames the remaining error is far below
    // the tolerance.
    engine.runFrames(60);
    EXPECT_NEAR(glm::distance(tileAt(), c.restsAt), 0.0f, 1e-2f);
  }
  EXPECT_EQ(log.count("OnBeginDrag called."), 2);
  // Two per gesture, matching the two moves in dragTo: onto the grip and to the drop point.
  EXPECT_EQ(log.count("OnDrag called."), 4);
  EXPECT_EQ(log.count("OnEndDrag called."), 2);
}

TEST_F(DragAndDropTest, TheGlideClosesThreeTenthsAFrameEvenWhilePaused) {
  // Let go at (200, 300), far from the target: home is (100, 100). The frame
  // of the release already glides once.
  dragTo(Vec2(200.0f, 300.0f));
  // From (200, 300) one step leads to (170, 240). The second, taken with the time scale at 0,
  // leads to (149, 198), so the step is a fixed share per frame and does not use game time.
  EXPECT_NEAR(tileAt().x, 100.0f + 100.0f * 0.7f, 1e-3f);
  EXPECT_NEAR(tileAt().y, 100.0f + 200.0f * 0.7f, 1e-3f);
  engine.setTimeScale(0.0f);
  engine.runFrames(1);
  EXPECT_NEAR(tileAt().x, 100.0f + 100.0f * 0.7f * 0.7f, 1e-3f);
  EXPECT_NEAR(tileAt().y, 100.0f + 200.0f * 0.7f * 0.7f, 1e-3f);
}

TEST_F(DragAndDropTest, AFitIsKeptBetweenDragsUntilADropFarAway) {
  // This drop is about 28 units from the target, 20 along each axis, so it counts as a fit.
  dragTo(Vec2(380.0f, 120.0f));
  engine.runFrames(40);
  EXPECT_NEAR(glm::distance(tileAt(), Vec2(400.0f, 100.0f)), 0.0f, 1e-2f);

  // The target moves: the element follows it.
  targetObject->get<RectTransform>()->anchoredPosition = Vec2(600.0f, 500.0f);
  // No drag happens in between, so the element can only arrive if it reads the target's position
  // anew instead of the one found at the drop.
  engine.runFrames(40);
  EXPECT_NEAR(glm::distance(tileAt(), Vec2(600.0f, 500.0f)), 0.0f, 1e-2f);

  // Dragged off and dropped far away, it goes home.
  dragTo(Vec2(900.0f, 200.0f));
  engine.runFrames(40);
  EXPECT_NEAR(glm::distance(tileAt(), Vec2(100.0f, 100.0f)), 0.0f, 1e-2f);
}

// Panels rest at (30, 40) on the 1280 x 720 screen.
class SlideInTest : public HudTest {
 protected:
  UI_SlideIn& panel(SlideType type, float smooth) {
    GameObject& o = element("panel", Vec2(30.0f, 40.0f));
    rect = o.get<RectTransform>();
    return o.add<UI_SlideIn>([&](UI_SlideIn& s) {
      s.slideType = type;
      s.smooth = smooth;
    });
  }
  // Null until panel() is called, then the rect of the newest panel only; earlier panels stay in
  // the scene but are no longer observed.
  RectTransform* rect = nullptr;
};

TEST_F(SlideInTest, EachTypeStartsOffScreenOnItsSideAndSmoothOneArrivesInAFrame) {
  struct Case {
    SlideType type;
    Vec2 start;
  };
  const Case cases[] = {
      {SlideType::FromBottom, {30.0f, -720.0f - 40.0f}},
      {SlideType::FromTop, {30.0f, 40.0f + 720.0f}},
      {SlideType::FromLeft, {-1280.0f - 30.0f, 40.0f}},
      {SlideType::FromRight, {30.0f + 1280.0f, 40.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    panel(c.type, 1.0f);
    // No frame has run yet, so the start position must be set while the component is being added.
    // From the bottom that is y = -720 - 40 = -760.
    EXPECT_EQ(rect->anchoredPosition, c.start) << "placed off-screen as it is enabled";
    engine.runFrames(1);
    // Smooth 1 gives 3 - 2 = 1, the whole distance, so an exact comparison is possible.
    EXPECT_EQ(rect->anchoredPosition, Vec2(30.0f, 40.0f));
  }
}

TEST_F(SlideInTest, SmoothZeroNeverMovesAndOtherValuesCloseTheSmoothStepOfTheDistance) {
  panel(SlideType::FromBottom, 0.0f);
  engine.runFrames(30);
  EXPECT_EQ(rect->anchoredPosition, Vec2(30.0f, -760.0f));

  // 0.25 closes 3(0.25)^2 - 2(0.25)^3 = 0.15625 of the way every frame.
  panel(SlideType::FromRight, 0.25f);
  engine.runFrames(1);
  // The first step covers 200 of the 1280 units and stops at x = 1110. The second takes the same
  // share of what is left, giving 941.25, so steps shrink as the panel nears its rest.
  EXPECT_NEAR(rect->anchoredPosition.x, 1310.0f - 1280.0f * 0.15625f, 1e-3f);
  engine.runFrames(1);
  EXPECT_NEAR(rect->anchoredPosition.x, 30.0f + 1280.0f * 0.84375f * 0.84375f, 1e-3f);
  EXPECT_EQ(rect->anchoredPosition.y, 40.0f);
}

TEST_F(SlideInTest, CloseWindowSendsItOverTheTopAndReopeningBringsItBack) {
  UI_SlideIn& bottom = panel(SlideType::FromBottom, 1.0f);
  engine.runFrames(1);
  ASSERT_TRUE(bottom.callMethod("CloseWindow"));
  engine.runFrames(1);
  // Closing aims at 1.25 screen heights, y = 900, and leaves x alone.
  EXPECT_EQ(rect->anchoredPosition, Vec2(30.0f, 720.0f * 1.25f));

  // Disabled and enabled again, it comes up from below the screen to where it rests.
  bottom.setEnabled(false);
  bottom.setEnabled(true);
  // The start is worked out from where the panel is now, y = 900, and not from its rest at 40. The
  // resting place must therefore be remembered separately, or reopening would bring the panel back
  // to the closed position.
  EXPECT_EQ(rect->anchoredPosition, Vec2(30.0f, -720.0f - 900.0f));
  engine.runFrames(1);
  EXPECT_EQ(rect->anchoredPosition, Vec2(30.0f, 40.0f));

  // A sideways panel only moves along x: closing it shows no change.
  UI_SlideIn& left = panel(SlideType::FromLeft, 1.0f);
  engine.runFrames(1);
  left.CloseWindow();
  engine.runFrames(5);
  EXPECT_EQ(rect->anchoredPosition, Vec2(30.0f, 40.0f));
}

TEST_F(SlideInTest, SlideTypesReadAndWriteByName) {
  UI_SlideIn& p = panel(SlideType::FromTop, 1.0f);
  const FieldInfo* f = UI_SlideIn::classInfo().field("slideType");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->read(&p).str(), "FromTop");
  EXPECT_TRUE(f->write(&p, "FromRight"));
  EXPECT_EQ(p.slideType, SlideType::FromRight);
  // A name that is no slide type must be reported through the return value.
  EXPECT_FALSE(f->write(&p, "Sideways"));
}

// The cue reads every label as "have/need" the way scanf does, and follows
// each label's text from frame to frame, back and forth.
TEST_F(HudTest, CountsMetCuePulsesWhileEveryLabelReadsMet) {
  std::vector<Ref<Text>> labels;
  for (int i = 0; i < 2; ++i) labels.push_back(&scene().create("count " + std::to_string(i)).add<Text>());
  GameObject& element = scene().create("build");
  AnimationPlayer& player = element.add<AnimationPlayer>();
  // The cue sits on an object of its own and drives the AnimationPlayer of each object listed in
  // pulsing.
  CountsMetCue& cue = scene().create("cue").add<CountsMetCue>([&](CountsMetCue& c) {
    c.counts = labels;
    c.pulsing = {element.ref()};
  });
  struct Step {
    const char* first;
    const char* second;
    bool met;
  };
  // Every label must read met, with have at least need: "12/10" passes, "7/8" does not. "0/0" and
  // "-1/-1" fail although both sides are equal, so equality alone is not enough. A leading blank
  // and trailing words are ignored, while "x" yields no numbers and is unmet.
  const Step steps[] = {
      {"3/2", "5/5", true},   {"1/2", "5/5", false},        {"2/2", "5/5", true},   {"0/0", "5/5", false},
      {"x", "5/5", false},    {"12/10", " 7/7", true},      {"12/10", "7/7 more", true},
      {"12/10", "7/8", false}, {"12/10", "8/8", true},      {"-1/-1", "1/1", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.first) + " " + step.second);
    labels[0]->show(step.first);
    labels[1]->show(step.second);
    frames(1);
    EXPECT_EQ(cue.met(), step.met);
    // The player is switched on and off with the result, so steps that fall back to unmet check
    // that the pulse also stops.
    EXPECT_EQ(player.enabled(), step.met);
  }
  const int plays = player.playCount("ready");
  frames(2);
  EXPECT_EQ(player.playCount("ready"), plays) << "it plays when the counts become met, not every frame";
  scene().destroy(labels[1]->gameObject());
  frames(1);
  EXPECT_FALSE(cue.met()) << "a label gone";
}

}  // namespace
}  // namespace tw
