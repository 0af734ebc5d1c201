// The looks of the kinds a player must tell apart, drawn for real on SDL's
// offscreen driver: each one alone in front of the camera, then compared.

#include "app/render/looks.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/window_front_end.h"
#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/sea.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

// The average colour of the picture's middle and how much of it is not background.
struct Print {
  float r = 0, g = 0, b = 0;
  int covered = 0;
};

class LooksTest : public test::EngineTest {
 protected:
  LooksTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  ~LooksTest() override {
    std::error_code ignored;
    std::filesystem::remove(shot, ignored);
  }

  // Objects of these tags and names, one per cell of a grid seen from above,
  // each turned and tipped so its sides show; the print of each cell.
  std::vector<Print> draw(const std::vector<std::pair<std::string, std::string>>& things) {
    for (std::size_t i = 0; i < things.size(); ++i) {
      GameObject& o = scene().create(things[i].second, things[i].first);
      o.setPosition(cellCentre(int(i)));
      o.setRotation(fromEuler(Vec3(-35.0f, 30.0f, 0.0f)));
      // A box of the look's own proportions, a unit long, so neighbours keep apart.
      const Look* look = lookOf(o);
      const Vec3 box = look ? look->natural / std::max({look->natural.x, look->natural.y, look->natural.z}) : Vec3(1.0f);
      o.add<MeshShape>([&](MeshShape& m) { m.size = box; });
    }
    GameObject& camera = scene().create("camera");
    camera.setPosition(Vec3(0.0f, kHeight, -0.01f));
    camera.lookAt(Vec3(0.0f));
    camera.add<Camera>([](Camera& c) { c.fieldOfView = 2.0f * glm::degrees(std::atan(kGrid * kCell * 0.5f / kHeight)); });
    WindowOptions options;
    options.width = options.height = kGrid * kPixels;
    options.vsync = false;
    options.frames = 1;
    options.screenshotPath = shot;
    EXPECT_EQ(runWindow(engine, options), kWindowOk);
    int w = 0, h = 0, n = 0;
    unsigned char* rgb = stbi_load(shot.c_str(), &w, &h, &n, 3);
    std::vector<Print> prints(things.size());
    if (!rgb || w != kGrid * kPixels) return prints;
    const unsigned char* corner = rgb;  // nothing but the view beyond
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t cell = std::size_t((kGrid - 1 - y / kPixels) * kGrid + x / kPixels);
        const unsigned char* px = rgb + (std::size_t(y) * w + x) * 3;
        if (cell >= prints.size() ||
            std::abs(px[0] - corner[0]) + std::abs(px[1] - corner[1]) + std::abs(px[2] - corner[2]) < 30)
          continue;
        Print& p = prints[cell];
        ++p.covered;
        p.r += px[0], p.g += px[1], p.b += px[2];
      }
    stbi_image_free(rgb);
    for (Print& p : prints)
      if (p.covered) p.r /= float(p.covered), p.g /= float(p.covered), p.b /= float(p.covered);
    return prints;
  }

  // Cell i of the grid, row by row from the bottom left of the picture. The
  // camera looks down with +Z up the picture and +X to its left.
  static Vec3 cellCentre(int i) {
    const float half = float(kGrid - 1) * 0.5f;
    return Vec3((half - float(i % kGrid)) * kCell, 0.0f, (float(i / kGrid) - half) * kCell);
  }

  static constexpr int kGrid = 4, kPixels = 64;
  static constexpr float kCell = 1.5f, kHeight = 12.0f;
  std::string shot = (std::filesystem::temp_directory_path() / ("tidewrack-looks-" + std::to_string(getpid()) + ".png")).string();
};

TEST_F(LooksTest, FoundByTagThenByAWordOfTheName) {
  for (const char* tag : tags::kCatchable) EXPECT_NE(lookOf(scene().create("debris", tag)), nullptr) << tag;
  EXPECT_NE(lookOf(scene().create("shark", tags::kShark)), nullptr);
  EXPECT_TRUE(lookOf(scene().create("floor", tags::kRaft))->stretch);
  for (const char* name : {"Hook(Clone)", "hammar", "Player Spear"}) EXPECT_NE(lookOf(scene().create(name)), nullptr) << name;
  EXPECT_EQ(lookOf(scene().create("rock", "Stone")), nullptr);
  EXPECT_EQ(lookOf(scene().create("plain")), nullptr);
}

TEST_F(LooksTest, ALookTakesTheBulkOfItsBox) {
  const Look& plank = *lookOf(scene().create("debris", "plank"));
  const Vec3 doubled = fitScale(plank, plank.natural * 2.0f);
  EXPECT_NEAR(doubled.x, 2.0f, 1e-4f);
  EXPECT_EQ(doubled.x, doubled.z) << "proportions are kept";
  const Look& raft = *lookOf(scene().create("floor", tags::kRaft));
  EXPECT_EQ(fitScale(raft, Vec3(4.0f, 0.4f, 4.0f)), Vec3(4.0f, 0.4f, 4.0f));
}

TEST_F(LooksTest, EveryKindIsDrawnAndTellsItselfApart) {
  std::vector<std::pair<std::string, std::string>> things;
  for (const char* tag : tags::kCatchable) things.emplace_back(tag, "debris");
  things.insert(things.end(), {{tags::kShark, "shark"}, {"", "hook"}, {"", "hammer"}, {"", "spear"}});
  const std::vector<Print> prints = draw(things);
  const auto name = [&](std::size_t i) { return things[i].first.empty() ? things[i].second : things[i].first; };
  for (std::size_t i = 0; i < prints.size(); ++i) EXPECT_GT(prints[i].covered, kPixels * kPixels / 100) << name(i) << " is not drawn";
  // Two kinds are told apart by colour or, failing that, by size on screen.
  for (std::size_t i = 0; i < prints.size(); ++i)
    for (std::size_t j = i + 1; j < prints.size(); ++j) {
      const Print &a = prints[i], &b = prints[j];
      const float colour = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      const float area = float(std::abs(a.covered - b.covered)) / float(std::max(a.covered, b.covered));
      EXPECT_TRUE(colour > 20.0f || area > 0.25f) << name(i) << " and " << name(j) << " look alike";
    }
  if (const char* keep = std::getenv("TIDEWRACK_KEEP_SHOT")) std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace tw
