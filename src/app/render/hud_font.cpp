/*
 * Puts the HUD's typeface in ImGui's atlas and, once load() has found the file, lets fit() rebuild
 * the atlas and its texture when the rounded pixel size changes.
 */
#include "app/render/hud_font.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cmath>
#include <filesystem>

namespace tw {
namespace {

constexpr const char* kHudFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kHudFontPixels = 24.0f;

}  // namespace

void HudFont::load() {
  std::error_code missing;
  loaded_ = std::filesystem::exists(kHudFont, missing);
  if (!loaded_) return;
  ImGui::GetIO().Fonts->AddFontFromFileTTF(kHudFont, kHudFontPixels);
  pixels_ = kHudFontPixels;
}

void HudFont::fit(float pixelsPerUnit) {
  const float pixels = std::round(kHudFontPixels * pixelsPerUnit);
  if (!loaded_ || pixels == pixels_) return;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  io.Fonts->AddFontFromFileTTF(kHudFont, pixels);
  // At 1.5 pixels a unit the glyphs are 36 pixels and the scale 24/36, so layouts keep their
  // canvas sizes.
  io.FontGlobalScale = kHudFontPixels / pixels;
  pixels_ = pixels;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

}  // namespace tw
