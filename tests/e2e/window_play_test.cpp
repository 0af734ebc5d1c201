// The game in a real window on SDL's offscreen driver: every scene of the
// game drawn, the look from under the sea, a throw made with the pointer on
// the throw button, the player walked with the keys.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/window_front_end.h"
#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "game/survival/fog_looks.h"
#include "platform/addons/first_person_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/media/camera.h"
#include "platform/media/render_settings.h"
#include "platform/media/sea.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/scene_registry.h"
#include "support/engine_fixture.h"
#include "support/window_test_support.h"

namespace tw::test {
namespace {

constexpr int kWidth = 320, kHeight = 180;

class WindowPlay : public EngineTest {
 protected:
  WindowPlay() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Random::seed(7);
    registerScenes(engine);
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    Device::of(engine).setNetworkMode(NetworkMode::Online);
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
  }
  ~WindowPlay() override {
    std::error_code ignored;
    std::filesystem::remove(shot, ignored);
  }

  // Run the window for `frames` frames (at most), calling `each` before every one.
  Picture run(int frames, std::function<void(int)> each = {}) {
    options.frames = frames;
    options.screenshotPath = shot;
    options.beforeFrame = std::move(each);
    EXPECT_EQ(runWindow(engine, options), kWindowOk);
    return load(shot);
  }

  // A button's centre in window pixels (y down).
  std::pair<int, int> centreOf(const Button& b) const {
    const Rect r = b.gameObject().get<RectTransform>()->rectOn(Vec2(options.width, options.height));
    return {int(r.centre().x), options.height - int(r.centre().y)};
  }

  WindowOptions options;
  std::string shot = (std::filesystem::temp_directory_path() / ("tidewrack-play-" + std::to_string(getpid()) + ".png")).string();
};

TEST_F(WindowPlay, EveryGameSceneIsDrawnAndTheSeaLooksOtherFromBelow) {
  for (int index : engine.sceneIndices()) {
    SCOPED_TRACE(index);
    engine.loadScene(index);
    const auto [colours, flattest] = run(4).variety();
    EXPECT_GT(colours, 200u) << "a flat picture";
    EXPECT_LT(flattest, 0.5) << "one colour covers most of it";
  }

  // Under the sea: the camera below the surface and the fog the sea's volume
  // gives a player in it.
  engine.loadScene(kNewGameScene);
  const Picture above = run(4);
  Camera* camera = Camera::active(engine.scene());
  const Sea* sea = engine.scene().findComponent<Sea>();
  ASSERT_TRUE(camera && sea);
  camera->gameObject().setPosition(sea->gameObject().position() - Vec3(0.0f, 1.5f, 0.0f));
  RenderSettings& settings = RenderSettings::current();
  settings.fogColor = fog::kUnderwaterColor;
  settings.fogDensity = fog::kUnderwaterDensity;
  const Picture below = run(1);
  ASSERT_EQ(below.rgb.size(), above.rgb.size());
  double difference = 0.0;
  for (std::size_t i = 0; i < above.rgb.size(); ++i) difference += std::abs(int(above.rgb[i]) - int(below.rgb[i]));
  EXPECT_GT(difference / double(above.rgb.size()), 20.0) << "the view from below is much like the view from above";
  const auto m = below.mean();
  EXPECT_GT(m[1], m[0] + 30.0) << "blue-green under water";
  EXPECT_GT(m[2], m[0] + 30.0) << "blue-green under water";
}

TEST_F(WindowPlay, AThrowWithThePointerOnTheThrowButtonSendsTheHookOut) {
  // The game's HUD is laid out for its own window size.
  options.width = 1280;
  options.height = 720;
  engine.loadScene(kNewGameScene);
  run(2);
  Button* throwButton = nullptr;
  for (Button* b : engine.scene().findComponents<Button>())
    if (b->onPress.calls("InstantiateHook", "PressForceApply")) throwButton = b;
  ASSERT_NE(throwButton, nullptr);
  InstantiateHook* launcher = engine.scene().findComponent<InstantiateHook>();
  ASSERT_NE(launcher, nullptr);
  const auto [x, y] = centreOf(*throwButton);

  const Vec3 from = launcher->gameObject().position();

  // Hold until the bar is half full, let go, and follow the hook out. (The
  // HUD takes presses from the window's second frame on.)
  enum { Holding, Out } phase = Holding;
  float thrownWith = 0.0f, farthest = 0.0f;
  run(1200, [&](int frame) {
    if (frame == 2) pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    const Image* bar = launcher->ForceBar.get();
    if (phase == Holding && bar && bar->fillAmount >= 0.5f) {
      thrownWith = bar->fillAmount;
      pushMouse(SDL_MOUSEBUTTONUP, x, y);
      phase = Out;
    }
    if (auto* hook = engine.scene().findComponent<Collideandgetobjectback>()) {
      farthest = std::max(farthest, glm::length(hook->gameObject().position() - from));
      if (farthest > 3.0f) engine.requestQuit();
    }
  });
  EXPECT_GE(thrownWith, 0.5f) << "the bar fills while the button is held";
  EXPECT_TRUE(InstantiateHook::Fire) << "the release threw";
  EXPECT_GT(farthest, 3.0f) << "the hook left the launcher";
}

TEST_F(WindowPlay, TheKeysWalkThePlayer) {
  // A raft to stand on and the player on it, looking along +Z.
  engine.loadScene(kNewGameScene);
  run(1);
  Scene& scene = engine.scene();
  GameObject* player = nullptr;
  if (auto* c = scene.findComponent<FirstPersonController>()) player = &c->gameObject();
  if (!player) {
    GameObject& deck = scene.create("deck");
    deck.setPosition(Vec3(0.0f, -0.25f, 0.0f));
    deck.setLocalScale(Vec3(20.0f, 0.5f, 20.0f));
    deck.add<Collider>();
    player = &scene.create("walker");
    player->setPosition(Vec3(0.0f, 1.05f, 0.0f));
    player->add<Rigidbody>();
    player->add<Collider>([](Collider& c) { c.shape = ColliderShape::Capsule; });
    player->add<FirstPersonController>([](FirstPersonController& c) { c.waterLevel = -5.0f; });
  }
  run(20);  // settle on the deck
  const Vec3 start = player->position(), ahead = player->forward();
  float walked = 0.0f;
  run(1200, [&](int frame) {
    if (frame == 1) pushKey(SDL_KEYDOWN, SDLK_w);
    walked = glm::dot(player->position() - start, ahead);
    if (walked > 1.0f) engine.requestQuit();
  });
  EXPECT_GT(walked, 1.0f) << "W walks forward";
}

}  // namespace
}  // namespace tw::test
