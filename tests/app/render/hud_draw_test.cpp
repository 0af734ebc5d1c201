// The HUD's drawing gives the picture ImGui's own OpenGL renderer gives:
// translucent rounded panels, frames, rings and text, over a background of
// several colours, in two draw lists, one command clipped to a rectangle.

#include "app/render/hud_draw.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/desktop/gl_driver.h"

namespace tw {
namespace {

constexpr int kWide = 320, kHigh = 200;

class HudDrawTest : public testing::Test {
 protected:
  HudDrawTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window = SDL_CreateWindow("hud", 0, 0, kWide, kHigh, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) return;
    keepGlDriverLoaded();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplOpenGL3_Init("#version 330 core");
  }
  ~HudDrawTest() override {
    if (context) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui::DestroyContext();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_GL_ResetAttributes();
    SDL_Quit();
  }

  // Bands of colour to blend over, so that a panel's alpha shows.
  static void background() {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.2f, 0.5f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kWide / 2, kHigh);
    glClearColor(0.9f, 0.7f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  static std::vector<unsigned char> pixels() {
    std::vector<unsigned char> rgba(std::size_t(kWide) * kHigh * 4);
    glReadPixels(0, 0, kWide, kHigh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  // The bytes that differ between ImGui's own renderer and `hud` drawing
  // `data` over the same background.
  static int bytesDifferingFromImGuis(HudDraw& hud, ImDrawData& data) {
    background();
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    const std::vector<unsigned char> expected = pixels();
    background();
    hud.draw(data);
    const std::vector<unsigned char> drawn = pixels();
    int differ = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != expected[i];
    return differ;
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

TEST_F(HudDrawTest, DrawsThePictureImGuisRendererDraws) {
  ASSERT_NE(context, nullptr) << "no OpenGL 3.3 context: " << SDL_GetError();
  HudDraw hud;
  ASSERT_TRUE(hud.init());
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(kWide / 1.25f, kHigh / 1.25f);  // a canvas scaled onto the screen
  io.DisplayFramebufferScale = ImVec2(1.25f, 1.25f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& back = *ImGui::GetBackgroundDrawList();
  back.AddRectFilled(ImVec2(10, 10), ImVec2(120, 70), IM_COL32(30, 40, 50, 200), 6.0f);
  back.AddText(ImVec2(16, 20), IM_COL32(0, 0, 0, 170), "Quest 1: 3/5 planks");
  back.AddText(ImVec2(15, 19), IM_COL32(255, 255, 255, 255), "Quest 1: 3/5 planks");
  back.AddRect(ImVec2(8, 8), ImVec2(122, 72), IM_COL32(255, 230, 120, 180), 8.0f, 0, 3.0f);
  back.AddCircleFilled(ImVec2(200, 100), 40, IM_COL32(0, 0, 0, 70), 40);
  back.AddCircle(ImVec2(200, 100), 40, IM_COL32(255, 255, 255, 140), 40, 2.0f);
  // Plain shapes either side of the clipped command: its rectangle holds for it alone.
  back.AddRectFilled(ImVec2(100, 120), ImVec2(140, 150), IM_COL32(90, 200, 90, 160));
  back.PushClipRect(ImVec2(150, 20), ImVec2(240, 60));
  back.AddRectFilled(ImVec2(140, 10), ImVec2(250, 80), IM_COL32(200, 60, 60, 230), 4.0f);
  back.AddText(ImVec2(145, 30), IM_COL32(255, 240, 200, 255), "clipped words run on");
  back.AddRectFilled(ImVec2(140, 50), ImVec2(250, 90), IM_COL32(60, 60, 200, 200));
  back.PopClipRect();
  back.AddRectFilled(ImVec2(145, 85), ImVec2(245, 95), IM_COL32(250, 250, 245, 235));
  ImDrawList& front = *ImGui::GetForegroundDrawList();
  front.AddTriangleFilled(ImVec2(60, 90), ImVec2(60, 112), ImVec2(75, 106), IM_COL32(255, 210, 60, 255));
  front.AddText(ImVec2(20, 120), IM_COL32(255, 255, 255, 230), "Hold [Space], then let go");
  ImGui::Render();
  ImDrawData& data = *ImGui::GetDrawData();
  ASSERT_EQ(data.CmdListsCount, 2);

  EXPECT_EQ(bytesDifferingFromImGuis(hud, data), 0);
  // Plain runs and text runs alternate within the lists.
  EXPECT_GT(hud.lastDraws(), 4);
  // The state it changed is put back: no scissor, no blending.
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  hud.shutdown();
}

// A small plain shape between two texts is drawn by the text program, in one
// draw with them: a change of program costs the software rasteriser a copy of
// its shader state for the frame. A large one keeps the plain program.
TEST_F(HudDrawTest, SmallPlainShapesAmongTextShareTheTextsDraw) {
  ASSERT_NE(context, nullptr) << "no OpenGL 3.3 context: " << SDL_GetError();
  HudDraw hud;
  ASSERT_TRUE(hud.init());
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(kWide / 1.25f, kHigh / 1.25f);
  io.DisplayFramebufferScale = ImVec2(1.25f, 1.25f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  list.AddText(ImVec2(10, 10), IM_COL32(255, 255, 255, 230), "Planks 3");
  list.AddRectFilled(ImVec2(80, 10), ImVec2(100, 24), IM_COL32(90, 200, 90, 160), 3.0f);  // ~440 px
  list.AddText(ImVec2(104, 10), IM_COL32(255, 240, 200, 255), "Rope 1");
  list.AddRectFilled(ImVec2(10, 40), ImVec2(200, 110), IM_COL32(30, 40, 50, 200), 6.0f);  // ~20,800 px
  list.AddText(ImVec2(16, 60), IM_COL32(255, 255, 255, 255), "Quest 2: the net");
  ImGui::Render();
  ImDrawData& data = *ImGui::GetDrawData();

  EXPECT_EQ(bytesDifferingFromImGuis(hud, data), 0);
  // Text with the small box, the large panel, the text on it.
  EXPECT_EQ(hud.lastDraws(), 3);
  hud.shutdown();
}

}  // namespace
}  // namespace tw
