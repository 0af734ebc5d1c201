// The HUD's layout on every screen the game has, at three window sizes: the
// README's screenshot scenarios and those beside this file (the menu's
// screens, the pause panel, each inventory tab and message, a haul of catch
// labels, the quest's messages, the water and the failure panel). At each
// `screenshot` line and at the end the HUD is drawn as the window draws it and
// checked: no control outside the window, no two visible texts or controls
// over each other unless one belongs to a panel drawn over the other, and
// every text on one line within its box. The tips and hints, which name the
// controls as the player's device works them, fit their boxes in every
// device's words.

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/render/clip_clock.h"
#include "app/render/hud.h"
#include "app/play/player_controls.h"
#include "app/play/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/install/install_platform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_registry.h"

namespace tw::test {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string pathOf(const GameObject* o) {
  std::string path;
  for (; o; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

bool isAncestor(const GameObject* maybe, const GameObject* of) {
  for (const GameObject* o = of; o; o = o->parent())
    if (o == maybe) return true;
  return false;
}

// What is wrong with one drawn HUD.
std::vector<std::string> faults(const HudLayout& layout, const HudCanvas& canvas) {
  std::vector<std::string> out;
  constexpr float kSlack = 0.5f;
  const Vec2 lo = canvas.origin, hi = canvas.origin + canvas.size;
  for (const HudBox& b : layout.boxes) {
    const std::string what = pathOf(b.object) + (b.text ? " (text)" : "");
    if (b.min.x < lo.x - kSlack || b.min.y < lo.y - kSlack || b.max.x > hi.x + kSlack || b.max.y > hi.y + kSlack)
      out.push_back(what + " is outside the window");
    if (b.text && b.widestWord > b.boxWidth + kSlack) out.push_back(what + " breaks a word: its box is too narrow");
    else if (b.text && b.lineWidth > b.boxWidth + kSlack) out.push_back(what + " wraps: its box is too narrow");
    else if (b.text && b.max.y - b.min.y > b.boxHeight + kSlack) out.push_back(what + " is higher than its box");
  }
  // A panel over the earlier box, holding the later one.
  auto drawnOver = [&](const HudBox& earlier, const HudBox& later) {
    for (const auto& [panel, order] : layout.panels)
      if (order > earlier.order && isAncestor(panel, later.object) && !isAncestor(panel, earlier.object)) return true;
    return false;
  };
  for (std::size_t i = 0; i < layout.boxes.size(); ++i)
    for (std::size_t j = i + 1; j < layout.boxes.size(); ++j) {
      const HudBox &a = layout.boxes[i], &b = layout.boxes[j];
      const HudBox& first = a.order <= b.order ? a : b;
      const HudBox& second = a.order <= b.order ? b : a;
      const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
      const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
      if (w <= 1.0f || h <= 1.0f) continue;
      if (isAncestor(first.object, second.object) || isAncestor(second.object, first.object)) continue;
      if (drawnOver(first, second)) continue;
      out.push_back(pathOf(second.object) + (second.text ? " (text)" : "") + " lies over " + pathOf(first.object) +
                    (first.text ? " (text)" : ""));
    }
  return out;
}

// Draws the HUD of an engine's scene every frame (so labels animate as in the
// window) and, when asked, checks what was drawn.
class LayoutDraw : public FrameSystem {
 public:
  LayoutDraw(Engine& engine, HudCanvas canvas) : engine_(engine), canvas_(canvas) {}
  void draw() override { drawOnce(nullptr); }
  std::vector<std::string> check() {
    HudLayout layout;
    drawOnce(&layout);
    if (getenv("HUD_DUMP"))
      for (const HudBox& b : layout.boxes)
        printf("  %s%s %.0f,%.0f-%.0f,%.0f #%d\n", pathOf(b.object).c_str(), b.text ? " T" : "", b.min.x, b.min.y, b.max.x, b.max.y, b.order);
    return faults(layout, canvas_);
  }

 private:
  void drawOnce(HudLayout* layout) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(canvas_.window.x, canvas_.window.y);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    drawHud(engine_.scene(), canvas_.size, engine_.time(), clips_, canvas_.origin, canvas_.window, layout);
    ImGui::Render();
  }
  Engine& engine_;
  HudCanvas canvas_;
  ClipClock clips_;
};

class HudLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (std::filesystem::exists(kFont)) io.Fonts->AddFontFromFileTTF(kFont, 24.0f);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  static void TearDownTestSuite() { ImGui::DestroyContext(); }
};

std::vector<std::string> screenScenarios() {
  std::vector<std::string> files;
  for (const char* dir : {TIDEWRACK_SOURCE_DIR "/docs/screenshots", TIDEWRACK_SOURCE_DIR "/tests/app/render/screens"})
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".scn") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(HudLayoutTest, EveryScreenIsReadableAtEveryWindowSize) {
  Log::setEcho(false);
  const std::vector<std::string> files = screenScenarios();
  ASSERT_GE(files.size(), 8u);
  for (const auto& [width, height] : {std::pair{1280, 720}, {800, 450}, {2560, 1440}}) {
    const HudCanvas canvas = hudCanvasFor(width, height);
    for (const std::string& file : files) {
      const std::string name = std::filesystem::path(file).stem().string();
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + name);
      ClassInfo::resetAllClassWide();
      Random::seed(7);
      Engine engine;
      installPlatform(engine);
      registerScenes(engine);
      engine.add(std::make_unique<PreferenceStore>(":memory:"));
      Device::of(engine).setResolution(width, height, false);
      Device::of(engine).setCanvasSize(canvas.size);
      LayoutDraw& draw = engine.add(std::make_unique<LayoutDraw>(engine, canvas));
      std::ostringstream out;
      ScenarioRunner runner(engine, out);
      runner.onScreenshot([&](const std::string& shot) {
        if (getenv("HUD_DUMP")) printf("== %s\n", shot.c_str());
        for (const std::string& f : draw.check()) ADD_FAILURE() << name << " at " << shot << ": " << f;
        return true;
      });
      const ScenarioResult result = runner.runFile(file);
      EXPECT_EQ(result.failed, 0) << out.str();
      EXPECT_FALSE(result.unrunnable || result.refused) << out.str();
      for (const std::string& f : draw.check()) ADD_FAILURE() << name << " at its end: " << f;
    }
  }
}

// Every tip (they take turns on the strip) and every hint that names a
// control stays on one line within its box, in the words of each device with
// its default bindings, and with long key names bound.
TEST_F(HudLayoutTest, EveryTipAndHintFitsItsBoxInEveryDevicesWords) {
  Log::setEcho(false);
  ClassInfo::resetAllClassWide();
  Engine engine;
  installPlatform(engine);
  registerScenes(engine);
  engine.add(std::make_unique<PreferenceStore>(":memory:"));
  engine.loadScene(kNewGameScene);
  engine.runFrames(3);
  const Vec2 canvas(kHudCanvasWidth, kHudCanvasHeight);
  PlayerControls controls(engine);
  const PromptWords words = [&](std::string_view control) { return controls.promptWords(control); };
  const struct {
    const char* device;
    std::function<void()> use;
  } devices[] = {
      {"keys", [&] { controls.key("F7", true); }},
      {"keys bound long", [&] {
         controls.bindings.swap(Action::Throw, InputDevice::Keyboard, "Right Shift");
         controls.bindings.swap(Action::Inventory, InputDevice::Keyboard, "Backspace");
         controls.bindings.swap(Action::BuildThrust, InputDevice::Keyboard, "Keypad Enter");
         controls.bindings.swap(Action::ToolSpear, InputDevice::Keyboard, "Keypad 3");
         controls.key("F7", true);
       }},
      {"pad", [&] { controls.padSticks(Vec2(0.0f, 1.0f), Vec2(0.0f)); }},
      {"touch", [&] { controls.pointerUsed(true); }},
  };
  ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
  int checked = 0;
  for (const auto& d : devices) {
    controls.bindings.restoreDefaults();
    d.use();
    for (GameObject* o : engine.scene().allObjects()) {
      const RectTransform* rect = o->get<RectTransform>();
      if (!rect) continue;
      std::string line;
      float size = 14.0f;
      if (const Image* image = o->get<Image>(); image && image->sprite.starts_with("tip-")) {
        line = tipLine(image->sprite, words);
      } else if (const Text* text = o->get<Text>(); text && namesControls(text->text())) {
        line = withPrompts(text->text(), words);
        if (text->fontSize > 0) size = float(text->fontSize);
      }
      if (line.empty()) continue;
      ++checked;
      const float width = font.CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x;
      if (getenv("HUD_DUMP")) printf("%s %.0f/%.0f %s\n", d.device, width, rect->rectOn(canvas).size().x, line.c_str());
      EXPECT_LE(width, rect->rectOn(canvas).size().x) << d.device << ": \"" << line << "\" wraps in " << pathOf(o);
    }
  }
  EXPECT_GE(checked, 4 * 8) << "five tips and three hints for each device";
}

// The canvas keeps its proportions in any window from 800 x 450 up, centred
// between bands; a smaller (test) window lays it out one unit a pixel.
TEST(HudCanvas, LetterboxedInEveryWindowFromTheSmallestUp) {
  struct Case {
    int width, height;
    float scale;
    Vec2 origin;
  };
  for (const Case& c : std::vector<Case>{{1280, 720, 1.0f, Vec2(0.0f)},
                                         {800, 450, 0.625f, Vec2(0.0f)},
                                         {1000, 700, 0.78125f, Vec2(0.0f, 88.0f)},
                                         {3840, 2160, 3.0f, Vec2(0.0f)},
                                         {2560, 1080, 1.5f, Vec2(213.333f, 0.0f)},
                                         {320, 180, 1.0f, Vec2(0.0f)}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const HudCanvas canvas = hudCanvasFor(c.width, c.height);
    EXPECT_NEAR(canvas.scale, c.scale, 1e-4);
    EXPECT_NEAR(canvas.origin.x, c.origin.x, 1e-2);
    EXPECT_NEAR(canvas.origin.y, c.origin.y, 1e-2);
    const Vec2 expected = c.width < 800 ? Vec2(float(c.width), float(c.height)) : Vec2(1280.0f, 720.0f);
    EXPECT_EQ(canvas.size, expected);
    // The canvas lies within the window.
    EXPECT_LE((canvas.origin.x * 2.0f + canvas.size.x) * canvas.scale, float(c.width) + 0.01f);
    EXPECT_LE((canvas.origin.y * 2.0f + canvas.size.y) * canvas.scale, float(c.height) + 0.01f);
  }
}

}  // namespace
}  // namespace tw::test
