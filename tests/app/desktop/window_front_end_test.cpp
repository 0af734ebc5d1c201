// The window front end on SDL's offscreen driver: real frames, real GL,
// events pushed into SDL's queue the way a player's input arrives.

#include "app/desktop/window_front_end.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/play/player_controls.h"
#include "app/play/scenario_runner.h"
#include "app/sound/sound_output.h"
#include "game/inventory/menuinventory.h"
#include "platform/addons/first_person_controller.h"
#include "platform/addons/joystick.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/render_settings.h"
#include "platform/media/sea.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "support/window_test_support.h"

namespace tw {
namespace {

using test::Picture;
using test::Pixel;
using test::addSeaAndBox;
using test::load;
using test::pushKey;
using test::pushMouse;

// At this size window pixels and canvas units are equally large, and only the direction of y
// differs. Pixel positions written out in the tests, such as (80, 45), depend on it.
constexpr int kWidth = 320, kHeight = 180;

// A test builds its scene, queues input with `at`, may set `sample` to watch the state, and calls
// run, which returns the window's exit code. Options, pushes and events last for the whole test,
// so a test that runs the window more than once must clear or replace what the next run should not
// see.
class WindowTest : public test::EngineTest {
 protected:
  WindowTest() {
    // CTest sets these; a run by hand gets the same drivers.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 tells setenv to keep a value that is already there.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
  }
  ~WindowTest() override {
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove(shot, ignored);
  }

  // A button whose centre is at canvas (80, 135): a quarter across, three quarters up.
  Button& button() {
    GameObject& o = scene().create("button");
    o.add<RectTransform>([](RectTransform& r) {
      r.anchor = Vec2(0.25f, 0.75f);
      r.size = Vec2(60.0f, 40.0f);
    });
    Button& b = o.add<Button>();
    // The three listeners write to one list, so a test can compare the order of the calls as well
    // as their number.
    b.onPress.addListener([this] { events.push_back("press"); });
    b.onRelease.addListener([this] { events.push_back("release"); });
    b.onClick.addListener([this] { events.push_back("click"); });
    return b;
  }

  // Push events into SDL's queue at the start of the given frames.
  void at(int frame, std::function<void()> push) { pushes.push_back({frame, std::move(push)}); }

  int run() {
    // Frames count from 1, and this runs before the frame does. Pushed events are handled in that
    // same frame, while `sample` still sees what the frame before left: its call for frame 3 shows
    // the result of frame 2. A test that appends one entry per call therefore finds the state
    // after frame i at index i, and index 0 is the state before the first frame.
    options.beforeFrame = [this](int frame) {
      for (auto& [when, push] : pushes)
        if (when == frame) push();
      if (sample) sample(frame);
    };
    return runWindow(engine, options);
  }

  WindowOptions options;
  // The process id keeps tests that run side by side from overwriting each other's picture.
  std::string shot = (std::filesystem::temp_directory_path() / ("tidewrack-window-test-" + std::to_string(getpid()) + ".png")).string();
  std::vector<std::pair<int, std::function<void()>>> pushes;
  std::function<void(int)> sample;
  std::vector<std::string> events;
};

// SDL gives finger positions as fractions of the window, counted from the top left. In this window
// (0.25, 0.25) is pixel (80, 45), the centre of the fixture's button.
void pushFinger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

// A whole drag in one frame. The movement is carried by xrel and yrel alone; the pointer's
// position is left at zero.
void pushRightDrag(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  // SDL_Event is a union, so without the reset the bytes of the button event would be read as
  // motion data.
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
}

void pushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

TEST_F(WindowTest, DrawsSkyAboveSeaAndTheShapesBetween) {
  addSeaAndBox(scene());
  scene().create("label").add<Text>([](Text& t) { t.show("Hello"); });
  options.frames = 3;
  options.screenshotPath = shot;
  ASSERT_EQ(run(), kWindowOk);
  EXPECT_EQ(engine.frameCount(), 3);

  const Picture pic = load(shot);
  ASSERT_EQ(pic.width, kWidth);
  ASSERT_EQ(pic.height, kHeight);
  std::set<int> colours;
  int red = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Pixel p = pic.at(x, y);
      // The three channels are packed into one number, so the set's size is the number of
      // different colours.
      colours.insert(p.r << 16 | p.g << 8 | p.b);
      // Red must lead both other channels by more than 80, which keeps the blues of sky and sea
      // and any grey out of the count.
      if (p.r > p.g + 80 && p.r > p.b + 80) ++red;
    }
  EXPECT_GT(colours.size(), 100u) << "a flat picture";
  // At least 2% of the picture: 57600 / 50 is 1152 pixels.
  EXPECT_GT(red, kWidth * kHeight / 50) << "the box is missing";
  // Picture rows count from the top, so row 2 is sky and row 177 is sea.
  const Pixel sky = pic.at(kWidth / 2, 2), sea = pic.at(kWidth / 2, kHeight - 3);
  EXPECT_GT(sky.b, 150) << "the sky should be bright blue at the top";
  EXPECT_LT(sea.r + sea.g + sea.b, sky.r + sky.g + sky.b) << "the sea should be darker, at the bottom";

  // The draw step is idle once the window has closed.
  frames(2);
}

TEST_F(WindowTest, DenseFogTurnsTheSceneToTheFogColour) {
  addSeaAndBox(scene());
  RenderSettings& fog = RenderSettings::current();
  fog.fogColor = Color(0.8f, 0.2f, 0.6f, 1.0f);
  fog.fogDensity = 2.0f;
  options.frames = 2;
  options.screenshotPath = shot;
  ASSERT_EQ(run(), kWindowOk);

  const Picture pic = load(shot);
  ASSERT_EQ(pic.width, kWidth);
  for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth / 2, kHeight - 3}}) {
    const Pixel p = pic.at(x, y);
    // The fog colour in bytes: 0.8 * 255 is 204, 0.2 * 255 is 51 and 0.6 * 255 is 153. The
    // tolerance of 8 leaves room for a trace of the scene and for rounding.
    EXPECT_NEAR(p.r, 204, 8);
    EXPECT_NEAR(p.g, 51, 8);
    EXPECT_NEAR(p.b, 153, 8);
  }
}

// Shadows on and off, and a far clip short of the box: each picture against
// the plain one (shadows off, the camera's own far clip).
TEST_F(WindowTest, ShadowsFollowTheSettingsAndTheFarClipHidesWhatLiesBeyond) {
  addSeaAndBox(scene()).setPosition(Vec3(0.0f, 2.5f, 4.0f));  // afloat: its shadow lies on the sea beside it
  options.frames = 1;
  options.screenshotPath = shot;
  RenderSettings& settings = RenderSettings::current();
  // Gives the baseline without shadows; the assertion below makes sure of it, since a baseline
  // with shadows would hide the difference.
  settings.setQualityLevel(0);
  ASSERT_FALSE(settings.shadows);
  auto picture = [&] {
    // EXPECT and not ASSERT: GoogleTest's ASSERT returns without a value, which does not compile
    // in a lambda that returns a picture.
    EXPECT_EQ(run(), kWindowOk);
    return load(shot);
  };
  const Picture plain = picture();
  // Counts the positions where `test` holds for the plain pixel and the one in `pic`. Passing
  // `plain` itself looks at that picture alone.
  auto count = [&](const Picture& pic, auto&& test) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += test(plain.at(x, y), pic.at(x, y));
    return n;
  };
  // The first pixel is ignored; it is there so that the three tests can be passed to `count` in
  // the same way.
  const auto red = [](Pixel, Pixel p) { return p.r > p.g + 80 && p.r > p.b + 80; };
  // The channels are summed, and a difference of up to 30 in the sum does not count as a change.
  const auto darker = [](Pixel a, Pixel b) { return a.r + a.g + a.b - (b.r + b.g + b.b) > 30; };
  const auto lighter = [](Pixel a, Pixel b) { return b.r + b.g + b.b - (a.r + a.g + a.b) > 30; };
  ASSERT_EQ(plain.width, kWidth);
  EXPECT_GT(count(plain, red), kWidth * kHeight / 100) << "the box is missing";

  settings.shadows = true;
  const Picture shadowed = picture();
  EXPECT_GT(count(shadowed, darker), kWidth * kHeight / 200) << "no shadow on the sea";
  EXPECT_EQ(count(shadowed, lighter), 0) << "a shadow only darkens";
  // Switched off again so that the next picture differs from the plain one by the far clip alone.
  settings.shadows = false;

  Camera::active(scene())->farClipPlane = 6.0f;  // the box is eight units away
  const Picture clipped = picture();
  EXPECT_EQ(count(clipped, red), 0) << "the box beyond the far clip is drawn";
}

// Under the sea near the camera a shape shows through the water, tinted;
// far out the water is opaque and hides it.
TEST_F(WindowTest, WhatSwimsNearUnderTheSurfaceShowsThroughTheWater) {
  GameObject& box = addSeaAndBox(scene());
  options.frames = 1;
  options.screenshotPath = shot;
  // Moves the one box and draws again, so the pictures differ by nothing but the box's position.
  const auto picture = [&](const Vec3& at) {
    box.setPosition(at);
    EXPECT_EQ(run(), kWindowOk);
    return load(shot);
  };
  const Picture none = picture(Vec3(0.0f, -50.0f, 4.0f));  // deep down: no trace of it
  const auto changed = [&](const Picture& pic) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Pixel a = none.at(x, y), b = pic.at(x, y);
        // Counts a gain in red alone, which is what the box adds to the colour of the water.
        n += b.r - a.r > 25;
      }
    return n;
  };
  ASSERT_EQ(none.width, kWidth);
  EXPECT_GT(changed(picture(Vec3(0.0f, -1.2f, 4.0f))), kWidth * kHeight / 100) << "a box just under the surface is hidden";
  // The depth is the same 1.2 as above and only the distance has grown from 4 to 60, so it is the
  // distance that hides the box.
  EXPECT_EQ(changed(picture(Vec3(0.0f, -1.2f, 60.0f))), 0) << "a box under the water far out shows";
}

// A panel's text is its title, along its top edge, once the panel holds
// other elements; on its own it stays in the middle.
TEST_F(WindowTest, APanelThatHoldsElementsTakesItsTextAsATitleAlongItsTop) {
  for (const bool holds : {false, true}) {
    SCOPED_TRACE(holds ? "with an element inside" : "alone");
    // Both rounds use the same engine, so the panel of the first round has to go.
    scene().clear();
    GameObject& panel = scene().create("panel");
    panel.add<RectTransform>([](RectTransform& r) { r.size = Vec2(300.0f, 160.0f); });
    panel.add<Image>([](Image& i) { i.sprite = "panel"; });
    panel.add<Text>([](Text& t) {
      t.show("MMMM");
      t.fontSize = 24;
    });
    // The child has no image or text and draws nothing; its presence alone should move the panel's
    // text.
    if (holds) panel.addChild("row").add<RectTransform>([](RectTransform& r) { r.size = Vec2(10.0f, 10.0f); });
    options.frames = 1;
    options.screenshotPath = shot;
    ASSERT_EQ(run(), kWindowOk);
    const Picture pic = load(shot);
    ASSERT_EQ(pic.height, kHeight);
    // White text pixels in the panel's top band (y 10 to 60 down from the top) and below it.
    int top = 0, below = 0;
    // The bounds are the panel's own: 300 x 160 centred in 320 x 180 covers x 10 to 310 and y 10
    // to 170. Text left in the middle lies around y 90 and counts as `below`.
    for (int y = 10; y < 170; ++y)
      for (int x = 10; x < 310; ++x) {
        const Pixel p = pic.at(x, y);
        // The conditional picks which of the two counters is incremented.
        if (p.r > 220 && p.g > 220 && p.b > 220) ++(y < 60 ? top : below);
      }
    EXPECT_GT(holds ? top : below, 50) << "the text is not where it belongs";
    EXPECT_EQ(holds ? below : top, 0);
  }
}

// A screen over the whole window that takes pointer hits hides the HUD
// beneath it, and the game's view shows through its veil; an overlay that
// lets hits through (blood, drops) hides nothing.
TEST_F(WindowTest, AFullScreenCoverHidesTheHudBeneathButNotTheView) {
  for (const bool cover : {true, false}) {
    SCOPED_TRACE(cover ? "a cover" : "an overlay");
    scene().clear();
    addSeaAndBox(scene());
    options.frames = 1;
    options.screenshotPath = shot;
    Button& b = button();
    GameObject& screen = scene().create("screen");
    screen.add<RectTransform>([](RectTransform& r) { r.size = Vec2(float(kWidth), float(kHeight)); });
    // raycastTarget is the one thing that differs between the two rounds, so it alone decides
    // whether the HUD beneath is drawn.
    screen.add<Image>([&](Image& i) { i.raycastTarget = cover; });
    ASSERT_EQ(run(), kWindowOk);
    const Picture pic = load(shot);
    ASSERT_EQ(pic.width, kWidth);
    // The button's square (centre (80, 45), 60 x 40) against the same view without it, both under the screen.
    b.gameObject().setActive(false);
    // The same scene without the button. Comparing the two pictures shows what the button adds,
    // whatever the screen over it does to the colours.
    ASSERT_EQ(run(), kWindowOk);
    const Picture without = load(shot);
    int differ = 0, red = 0;
    for (int y = 25; y < 65; ++y)
      for (int x = 50; x < 110; ++x) {
        const Pixel a = pic.at(x, y), b = without.at(x, y);
        differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
      }
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Pixel p = pic.at(x, y);
        // The limit is 40 here and not the 80 used for an uncovered view, because the veil weakens
        // the box's colour.
        red += p.r > p.g + 40 && p.r > p.b + 40;
      }
    // The square holds 60 * 40 = 2400 pixels, so an overlay must leave more than a fifth of them
    // changed by the button.
    if (cover) EXPECT_EQ(differ, 0) << "the button beneath the cover is drawn";
    else EXPECT_GT(differ, 500) << "the overlay hides the button";
    EXPECT_GT(red, kWidth * kHeight / 100) << "the box does not show through";
  }
}

TEST_F(WindowTest, PointerPressAndReleaseReachTheButton) {
  // The button's centre in window pixels (y down): (80, 45).
  using Pushes = std::vector<std::pair<int, std::function<void()>>>;
  struct Case {
    const char* name;
    Pushes input;  // events pushed at the start of these frames
    std::vector<std::string> expected;
    int framesHeld;  // frames that ended with the button pressed
  };
  // A press in frame 2 and a release in frame 5 leave the button pressed after frames 2, 3 and 4,
  // which makes 3. Both halves of a tap arrive in frame 2, yet the press must last for that frame
  // and the release follow in the next, so game code that looks once a frame still sees it: 1.
  const std::vector<Case> cases = {
      {"mouse held",
       {{2, [] { pushMouse(SDL_MOUSEMOTION, 80, 45), pushMouse(SDL_MOUSEBUTTONDOWN, 80, 45); }},
        {5, [] { pushMouse(SDL_MOUSEBUTTONUP, 80, 45); }}},
       {"press", "release", "click"},
       3},
      {"mouse tapped within one frame",
       {{2, [] { pushMouse(SDL_MOUSEBUTTONDOWN, 80, 45), pushMouse(SDL_MOUSEBUTTONUP, 80, 45); }}},
       {"press", "release", "click"},
       1},
      {"finger tapped within one frame",
       {{2, [] { pushFinger(SDL_FINGERDOWN, 0.25f, 0.25f), pushFinger(SDL_FINGERUP, 0.25f, 0.25f); }}},
       {"press", "release", "click"},
       1},
      {"mouse held beside the button",
       {{2, [] { pushMouse(SDL_MOUSEBUTTONDOWN, 200, 45); }}, {4, [] { pushMouse(SDL_MOUSEBUTTONUP, 200, 45); }}},
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene().clear();
    events.clear();
    // Assigned and not appended, so the input of the row before is gone.
    pushes = c.input;
    Button& b = button();
    int held = 0;
    // Set anew in each round, because the old one refers to a button that clear has removed and to
    // a counter that has gone out of scope.
    sample = [&](int) { held += b.pressed() ? 1 : 0; };
    options.frames = 8;
    ASSERT_EQ(run(), kWindowOk);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(held, c.framesHeld);
  }
}

TEST_F(WindowTest, APanelOverAButtonKeepsThePointerFromItUnlessItLetsHitsThrough) {
  for (const bool panelTakesHits : {true, false}) {
    SCOPED_TRACE(panelTakesHits ? "panel takes hits" : "panel lets hits through");
    scene().clear();
    events.clear();
    button();
    GameObject& panel = scene().create("panel");
    // Larger than the canvas on both sides, so the button lies wholly beneath it.
    panel.add<RectTransform>([](RectTransform& r) { r.size = Vec2(4000.0f, 4000.0f); });
    panel.add<Image>([&](Image& i) { i.raycastTarget = panelTakesHits; });
    // The same press and release in both rounds; the button sees either the complete tap or none
    // of it.
    pushes = {{2, [] { pushMouse(SDL_MOUSEMOTION, 80, 45), pushMouse(SDL_MOUSEBUTTONDOWN, 80, 45); }},
              {4, [] { pushMouse(SDL_MOUSEBUTTONUP, 80, 45); }}};
    options.frames = 7;
    ASSERT_EQ(run(), kWindowOk);
    const std::vector<std::string> expected =
        panelTakesHits ? std::vector<std::string>{} : std::vector<std::string>{"press", "release", "click"};
    EXPECT_EQ(events, expected);
  }
}

TEST_F(WindowTest, ThePointerReachesTheEngineInCanvasUnits) {
  at(2, [] { pushMouse(SDL_MOUSEBUTTONDOWN, 80, 45); });
  std::vector<std::pair<Vec2, bool>> seen;
  sample = [&](int) { seen.emplace_back(engine.input().pointerPosition(), engine.input().pointerDown()); };
  options.frames = 3;
  ASSERT_EQ(run(), kWindowOk);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[1].second);  // frame 1
  EXPECT_TRUE(seen[2].second);   // frame 2, after the press
  // Window y runs down and canvas y runs up: 180 - 45 = 135.
  EXPECT_EQ(seen[2].first, Vec2(80.0f, 135.0f));
}

// A window 1.5 times the canvas's height: the HUD is laid out on a 1280 x 720
// canvas and drawn 1.5 times as large where its rects say, and a press at the
// drawn button's centre reaches it in canvas units.
TEST_F(WindowTest, ALargerWindowDrawsTheHudScaledAndPointsInCanvasUnits) {
  options.width = 1920;
  options.height = 1080;
  GameObject& o = scene().create("button");
  o.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.0f);  // the bottom-left corner
    r.anchoredPosition = Vec2(200.0f, 100.0f);
    r.size = Vec2(120.0f, 80.0f);
  });
  o.add<Image>([](Image& i) { i.sprite = "health"; });  // drawn red
  Button& b = o.add<Button>();
  b.onClick.addListener([this] { events.push_back("click"); });
  // Canvas x 140..260, y 60..140: window pixels x 210..390, y 870..990 down from the top.
  at(2, [] { pushMouse(SDL_MOUSEMOTION, 300, 930), pushMouse(SDL_MOUSEBUTTONDOWN, 300, 930); });
  at(4, [] { pushMouse(SDL_MOUSEBUTTONUP, 300, 930); });
  Vec2 pressedAt(0.0f);
  sample = [&](int frame) {
    // This call comes before frame 3 runs, so it reads the position that the press in frame 2
    // left.
    if (frame == 3) pressedAt = engine.input().pointerPosition();
  };
  options.frames = 6;
  options.screenshotPath = shot;
  ASSERT_EQ(run(), kWindowOk);
  EXPECT_EQ(events, std::vector<std::string>{"click"});
  // Window to canvas: 300 / 1.5 is 200, and (1080 - 930) / 1.5 is 100.
  EXPECT_EQ(pressedAt, Vec2(200.0f, 100.0f));
  EXPECT_EQ(Device::current().canvasSize(), Vec2(1280.0f, 720.0f));

  const Picture pic = load(shot);
  ASSERT_EQ(pic.width, 1920);
  // Each point lies 5 pixels inside or outside one edge of the drawn rectangle, so a picture
  // shifted or scaled wrongly by more than that fails at one of them.
  const struct {
    int x, y;
    bool inside;
  } points[] = {{215, 930, true},  {385, 930, true},  {300, 875, true},  {300, 985, true},
                {205, 930, false}, {395, 930, false}, {300, 865, false}, {300, 995, false}};
  for (const auto& p : points) {
    const Pixel c = pic.at(p.x, p.y);
    // Compares the test for red with `inside`, so a point outside the button fails if it is red.
    EXPECT_EQ(c.r > c.g + 40 && c.r > c.b + 40, p.inside) << "at " << p.x << ", " << p.y;
  }
}

TEST_F(WindowTest, KeysReachTheEngineBySdlName) {
  // F5 tapped within one frame; W pressed and kept down.
  at(2, [] { pushKey(SDL_KEYDOWN, SDLK_F5), pushKey(SDL_KEYUP, SDLK_F5), pushKey(SDL_KEYDOWN, SDLK_w); });
  struct State {
    bool f5Down, f5Held, wHeld;
  };
  std::vector<State> after;  // after[i]: input as frame i left it
  sample = [&](int) {
    const Input& in = engine.input();
    after.push_back({in.keyDown("F5"), in.keyHeld("F5"), in.keyHeld("W")});
  };
  options.frames = 5;
  ASSERT_EQ(run(), kWindowOk);
  ASSERT_EQ(after.size(), 5u);
  // keyDown tells of the press itself and lasts one frame: set after frame 2, gone after frame 3.
  // keyHeld lasts until the key comes up.
  EXPECT_TRUE(after[2].f5Down);
  EXPECT_FALSE(after[3].f5Down);
  EXPECT_FALSE(after[4].f5Held) << "a tap must not leave the key held";
  EXPECT_TRUE(after[4].wHeld);
}

TEST_F(WindowTest, EscapeTapsThePauseButtonAndWhilePausedTheResumeButton) {
  // The game screen's handlers; the scene shows the pause panel with the
  // resume button while paused.
  MenuInventory& handlers = scene().create("inventory").add<MenuInventory>();
  GameObject& panel = scene().create("pause panel");
  Button& pause = button();
  // Two listeners on one click: the handler, bound by name, changes the time scale, and the lambda
  // shows the panel that the real scene would show.
  pause.onClick.addListener(handlers, "Pausebutton");
  pause.onClick.addListener([&] { panel.setActive(true); });
  GameObject& resume = panel.addChild("resume");
  resume.add<RectTransform>();
  Button& r = resume.add<Button>();
  r.onClick.addListener(handlers, "resumebutton");
  r.onClick.addListener([&] { panel.setActive(false); });
  // Hidden once its content is built, so the first Escape finds only the pause button.
  panel.setActive(false);
  // The three taps pause, resume and pause again. The loop has to go on handling keys while the
  // time scale is 0, or the second tap would have no effect.
  for (int frame : {2, 4, 6}) at(frame, [] { pushKey(SDL_KEYDOWN, SDLK_ESCAPE), pushKey(SDL_KEYUP, SDLK_ESCAPE); });
  std::vector<float> scales;  // the time scale as each frame left it
  sample = [&](int) { scales.push_back(engine.timeScale()); };
  options.frames = 7;
  ASSERT_EQ(run(), kWindowOk);
  ASSERT_EQ(scales.size(), 7u);
  EXPECT_EQ(scales[1], 1.0f);
  // The pause hangs on the click, so press, release and click are all done within the frame of the
  // key. A pointer tap needs one frame more.
  EXPECT_EQ(scales[2], 0.0f) << "paused";
  EXPECT_EQ(scales[4], 1.0f) << "resumed";
  EXPECT_EQ(scales[6], 0.0f) << "paused again";
  // Two taps and not three: the Escape in frame 4 went to the resume button, which does not write
  // to this list.
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click", "press", "release", "click"}))
      << "Escape taps the pause button as a finger would";
}

TEST_F(WindowTest, TheJoystickFollowsThePointerAndSpringsBack) {
  // A stick of radius 40 centred at canvas (80, 45): window pixels (80, 135).
  GameObject& o = scene().create("stick");
  o.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.25f, 0.25f);
    r.size = Vec2(80.0f);
  });
  Joystick& stick = o.add<Joystick>();
  // Pressed at the centre, then moved 20 pixels right and 20 up, all in one frame.
  at(2, [] { pushMouse(SDL_MOUSEBUTTONDOWN, 80, 135), pushMouse(SDL_MOUSEMOTION, 100, 115); });
  at(4, [] { pushMouse(SDL_MOUSEMOTION, 200, 135); });
  at(6, [] { pushMouse(SDL_MOUSEBUTTONUP, 200, 135); });
  std::vector<Vec2> after;  // after[i]: the stick as frame i left it
  sample = [&](int) { after.push_back(stick.value()); };
  options.frames = 7;
  ASSERT_EQ(run(), kWindowOk);
  ASSERT_EQ(after.size(), 7u);
  EXPECT_EQ(after[1], Vec2(0.0f)) << "before the press";
  // 20 of the radius of 40 gives 0.5 on each axis.
  EXPECT_NEAR(after[2].x, 0.5f, 1e-4f);
  EXPECT_NEAR(after[2].y, 0.5f, 1e-4f) << "up the screen is forward";
  // The pointer is 120 to the right of the centre, three times the radius, and the value stops at
  // 1.
  EXPECT_NEAR(after[4].x, 1.0f, 1e-4f) << "beyond the rim is full deflection";
  EXPECT_EQ(after[6], Vec2(0.0f)) << "let go";
}

TEST_F(WindowTest, DraggingWithTheRightButtonTurnsAndTiltsTheView) {
  GameObject& player = scene().create("player");
  GameObject& eyes = player.addChild("eyes");
  player.add<FirstPersonController>([&](FirstPersonController& c) { c.view = eyes.ref(); });
  at(2, [] { pushRightDrag(100, 40); });
  at(3, [] { pushMouse(SDL_MOUSEMOTION, 300, 100); });  // the button is up: no look
  // One frame beyond the drag, so the plain motion in frame 3 is handled before the angles are
  // read.
  options.frames = 4;
  ASSERT_EQ(run(), kWindowOk);
  // The sideways turn goes to the player and the tilt to the eyes below it, so each angle is read
  // from its own object.
  const Vec3 turn = toEuler(player.rotation()), tilt = toEuler(eyes.localRotation());
  EXPECT_NEAR(turn.y, 100 * kLookDegreesPerPixel, 0.01f);
  EXPECT_NEAR(tilt.x, 40 * kLookDegreesPerPixel, 0.01f) << "dragging down looks down";
}

TEST_F(WindowTest, QuitEndsTheLoopAfterThatFrame) {
  const std::vector<std::pair<const char*, std::function<void(Engine&)>>> quits = {
      {"game asks", [](Engine& e) { e.requestQuit(); }},
      {"window closed", [](Engine&) { pushQuit(); }},
  };
  for (const auto& [name, quit] : quits) {
    SCOPED_TRACE(name);
    // A quit request stays on the engine after the run, as the last check shows, so each case gets
    // its own and the fixture's engine stays out of it.
    Engine fresh;
    installPlatform(fresh);
    options.beforeFrame = [&](int frame) {
      if (frame == 3) quit(fresh);
    };
    EXPECT_EQ(runWindow(fresh, options), kWindowOk);
    // The quit is asked for before frame 3 runs, and that frame is still completed.
    EXPECT_EQ(fresh.frameCount(), 3);
    EXPECT_TRUE(fresh.quitRequested());
  }
}

TEST_F(WindowTest, DeviceScreenRequestsReachTheWindow) {
  struct Case {
    const char* name;
    std::vector<std::tuple<int, int, int, bool>> requests;  // frame, width, height, full screen
    bool fullScreen;
    int width, height;  // of the last frame; 0: the display's
  };
  // In full screen the requested 1600 x 900 is not what is drawn: the picture has the display's
  // size, which the zeros stand for.
  const std::vector<Case> cases = {
      {"a window size", {{2, 400, 240, false}}, false, 400, 240},
      {"full screen", {{2, 1600, 900, true}}, true, 0, 0},
      {"back from full screen", {{2, 1600, 900, true}, {4, 400, 240, false}}, false, 400, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `at` appends, so the requests of the case before would be sent again.
    pushes.clear();
    for (const auto& [frame, width, height, full] : c.requests)
      at(frame, [=] { Device::current().setResolution(width, height, full); });
    // The last request comes in frame 4, which leaves frames for the window to change before the
    // picture is taken.
    options.frames = 6;
    options.screenshotPath = shot;
    ASSERT_EQ(run(), kWindowOk);
    const Device& device = Device::current();
    const Picture pic = load(shot);
    EXPECT_EQ(device.fullScreen(), c.fullScreen);
    EXPECT_EQ(pic.width, c.width ? c.width : device.displayWidth());
    EXPECT_EQ(pic.height, c.height ? c.height : device.displayHeight());
  }
}

TEST_F(WindowTest, AScenarioInTheWindowDrawsItsFramesAndWritesWhatTheyShow) {
  addSeaAndBox(scene());
  const std::string jpeg = shot + ".jpg";
  std::ostringstream out;
  // Here the scenario decides when frames run, and the window is asked for pictures through the
  // callback. The runner's exit code is passed out as the result of the whole run.
  const int code = driveWindow(engine, options, [&](DrivenWindow& window) {
    ScenarioRunner runner(engine, out);
    runner.onScreenshot([&](const std::string& path) { return window.screenshot(path); });
    return runner.run("frames 3\nscreenshot " + shot + "\nscreenshot " + jpeg + "\nscreenshot /nonexistent-dir/x.png\n", "t.scn")
        .exitCode();
  });
  EXPECT_EQ(code, 1) << "the unwritable screenshot fails the run";
  EXPECT_NE(out.str().find("t.scn:4: screenshot /nonexistent-dir/x.png: FAILED: cannot write"), std::string::npos) << out.str();
  EXPECT_EQ(engine.frameCount(), 3) << "a screenshot draws the frame again, it does not run one";

  const Picture png = load(shot), jpg = load(jpeg);
  ASSERT_EQ(png.width, kWidth);
  ASSERT_EQ(jpg.width, kWidth);
  std::ifstream head(jpeg, std::ios::binary);
  // A JPEG file begins with the bytes FF D8, so the two reads show that the content and not just
  // the name is a JPEG.
  EXPECT_EQ(head.get(), 0xFF) << "a .jpg name writes a JPEG";
  EXPECT_EQ(head.get(), 0xD8);
  // The same view in both, the box in the middle; JPEG only blurs it a little.
  int red = 0, far = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Pixel a = png.at(x, y), b = jpg.at(x, y);
      red += a.r > a.g + 80 && a.r > a.b + 80;
      // Counts pixels whose channels differ by more than 60 in sum; fewer than 1% of the picture
      // may do so.
      far += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }
  EXPECT_GT(red, kWidth * kHeight / 50) << "the box is missing";
  EXPECT_LT(far, kWidth * kHeight / 100);
  std::error_code ignored;
  std::filesystem::remove(jpeg, ignored);
}

TEST_F(WindowTest, FailuresAreOneErrorLineAndACode) {
  struct Case {
    const char* name;
    const char* videoDriver;
    std::string screenshot;
    int code;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"no OpenGL", "dummy", "", kWindowUnavailable, "window:"},
      {"unwritable screenshot", "offscreen", "/nonexistent-dir/shot.png", kScreenshotFailed, "cannot write"},
  };
  // Copied into a string because the pointer from getenv may not survive the setenv calls below.
  // It is not null here, since the fixture's constructor sets the variable when nobody else has.
  const std::string driver = std::getenv("SDL_VIDEODRIVER");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    // Emptied so that the count below covers this case alone.
    log.clear();
    options.frames = 2;
    options.screenshotPath = c.screenshot;
    EXPECT_EQ(run(), c.code);
    EXPECT_EQ(log.count(c.logged), 1);
  }
  // The variable holds for the whole process, so later tests need the old driver back.
  setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
}

// Opening fails here because the driver's name does not exist. Playing afterwards must do nothing,
// and the log must hold one notice and no line at error level.
TEST(SoundOutputTest, WithoutAnAudioDeviceTheGameIsSilentWithoutAnError) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // With the variable unset before, "dummy" is what stays behind, the same driver the other tests
  // ask for.
  const std::string driver = before ? before : "dummy";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Engine engine;
  LogCapture log;
  SoundOutput sound;
  EXPECT_FALSE(sound.open());
  engine.scene().create("speaker").add<AudioSource>().playOneShot("btnsound");
  sound.playNew(engine.scene());
  EXPECT_EQ(sound.soundsStarted(), 0);
  EXPECT_EQ(log.count("running silent"), 1);
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

TEST(SoundOutputTest, EachRecordedOneShotIsHeardOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine;
  AudioSource& source = engine.scene().create("speaker").add<AudioSource>();
  SoundOutput sound;
  ASSERT_TRUE(sound.open());
  source.playOneShot("splash");
  source.playOneShot("reload", 0.5f);
  sound.playNew(engine.scene());
  EXPECT_EQ(sound.soundsStarted(), 2);
  sound.playNew(engine.scene());
  // Nothing was recorded since the last call, so the count stays at 2.
  EXPECT_EQ(sound.soundsStarted(), 2);
  engine.scene().create("other").add<AudioSource>().playOneShot("splash");
  source.playOneShot("splash");
  sound.playNew(engine.scene());
  // Two more, one from each source. Both are "splash", which was heard before: what counts as new
  // is the recorded play, not the clip's name.
  EXPECT_EQ(sound.soundsStarted(), 4);
}

}  // namespace
}  // namespace tw
