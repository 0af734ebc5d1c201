/*
 * Draws the ads the two networks report and passes a press on the close control back. drawAds
 * looks up both services, either of which may be missing, draws the banners, then at most one
 * full-screen ad. No ad state is kept here: time left and reward are read again on each call, so
 * what is shown follows the networks.
 */
#include "app/render/ad_overlay.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/ads/primary_ad_sdk.h"
#include "platform/ads/secondary_ad_sdk.h"
#include "platform/core/engine.h"

namespace tw {
namespace {

using ads::AdPosition;

// A position that is neither left nor right is centred across, and one that is neither top nor
// Center sits on the bottom edge. On a 1280 by 720 screen a 320 by 50 banner at Bottom starts at
// (480, 670).
void drawBanner(ImDrawList& draw, const Vec2& screen, float width, float height, AdPosition at, const char* text) {
  const bool top = at == AdPosition::Top || at == AdPosition::TopLeft || at == AdPosition::TopRight;
  const bool left = at == AdPosition::TopLeft || at == AdPosition::BottomLeft;
  const bool right = at == AdPosition::TopRight || at == AdPosition::BottomRight;
  const float x = left ? 0.0f : right ? screen.x - width : (screen.x - width) * 0.5f;
  const float y = at == AdPosition::Center ? (screen.y - height) * 0.5f : top ? 0.0f : screen.y - height;
  draw.AddRectFilled(ImVec2(x, y), ImVec2(x + width, y + height), IM_COL32(250, 250, 245, 235));
  draw.AddRect(ImVec2(x, y), ImVec2(x + width, y + height), IM_COL32(60, 60, 60, 255));
  const ImVec2 size = ImGui::CalcTextSize(text);
  draw.AddText(ImVec2(x + (width - size.x) * 0.5f, y + (height - size.y) * 0.5f), IM_COL32(40, 40, 40, 255), text);
}

// The full-screen ad: a dimmed screen, a card with what plays and how long is
// left, and the close control. True when the player closes it.
bool drawFullScreen(const ads::OnScreenAd& ad, const Vec2& screen) {
  // Position, size and opacity apply to the next window begun, so they must come before Begin.
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y));
  ImGui::SetNextWindowBgAlpha(0.82f);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
  ImGui::Begin("advertisement", nullptr, kFlags);
  const bool over = ad.timeLeft <= 0.0;
  char line[160];
  const auto centred = [&](const char* text, float y) {
    ImGui::SetCursorPos(ImVec2((screen.x - ImGui::CalcTextSize(text).x) * 0.5f, y));
    ImGui::TextUnformatted(text);
  };
  std::snprintf(line, sizeof line, "Advertisement (%s %s)", adNetworkName(ad.network), adFormatName(ad.format));
  centred(line, screen.y * 0.3f);
  // Rounding up keeps the count at 1 or more while the ad still runs: 0.2 s left reads as 1.
  if (over) std::snprintf(line, sizeof line, "%s", ad.rewarded ? "Watched to the end: your reward is ready" : "The ad is over");
  else if (ad.rewarded) std::snprintf(line, sizeof line, "Watch to the end for your reward: %d s left", int(std::ceil(ad.timeLeft)));
  else std::snprintf(line, sizeof line, "%d s left", int(std::ceil(ad.timeLeft)));
  centred(line, screen.y * 0.3f + 40.0f);
  // The play bar.
  const float barWidth = screen.x * 0.4f, played = ad.duration > 0.0 ? float(1.0 - ad.timeLeft / ad.duration) : 1.0f;
  // The draw list takes screen coordinates, unlike SetCursorPos, so the window's position is
  // added.
  const ImVec2 bar(ImGui::GetWindowPos().x + (screen.x - barWidth) * 0.5f, screen.y * 0.3f + 84.0f);
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  draw.AddRectFilled(bar, ImVec2(bar.x + barWidth, bar.y + 10.0f), IM_COL32(90, 90, 90, 255), 5.0f);
  // With 12 s left of 30 the bar is 0.6 full; a zero duration counts as full, and the clamp keeps
  // the fill inside its track.
  draw.AddRectFilled(bar, ImVec2(bar.x + barWidth * std::fmin(std::fmax(played, 0.0f), 1.0f), bar.y + 10.0f),
                     IM_COL32(240, 190, 60, 255), 5.0f);
  // ImGui takes the button's identity from its label, so when a rewarded ad ends the button
  // becomes a new one, and a press begun on "Close (no reward)" does not collect.
  const char* close = over ? (ad.rewarded ? "Collect reward" : "Close") : (ad.rewarded ? "Close (no reward)" : "Close");
  const ImVec2 buttonSize(ImGui::CalcTextSize(close).x + 40.0f, 48.0f);
  ImGui::SetCursorPos(ImVec2((screen.x - buttonSize.x) * 0.5f, screen.y * 0.3f + 120.0f));
  // The answer is held until after End, which must match Begin on every path.
  const bool closed = ImGui::Button(close, buttonSize);
  ImGui::End();
  return closed;
}

}  // namespace

bool drawAds(Engine& engine, const Vec2& screen, const std::function<void(ads::AdNetwork)>& close) {
  auto* primary = engine.service<ads::PrimaryAdSdk>();
  auto* secondary = engine.service<ads::SecondaryAdSdk>();
  // The foreground list is drawn over all ImGui windows, so banners lie above the HUD and the
  // full-screen card.
  ImDrawList& background = *ImGui::GetForegroundDrawList();
  if (primary)
    for (const auto& banner : primary->visibleBanners())
      drawBanner(background, screen, float(banner.size.width), float(banner.size.height), banner.position, "Ad banner");
  // This network is asked only whether its banner is visible, so the size and place are set here.
  if (secondary && secondary->bannerVisible())
    drawBanner(background, screen, 320.0f, 50.0f, AdPosition::Bottom, "Ad banner");

  // One full-screen ad at a time; the primary's first.
  if (primary)
    if (const auto ad = primary->onScreen()) {
      // The result is true even on the frame that closes the ad, since the card was drawn in it.
      if (drawFullScreen(*ad, screen)) close ? close(ads::AdNetwork::Primary) : primary->closeAd();
      return true;
    }
  if (secondary)
    if (const auto ad = secondary->onScreen()) {
      if (drawFullScreen(*ad, screen)) close ? close(ads::AdNetwork::Secondary) : secondary->closeAd();
      return true;
    }
  return false;
}

}  // namespace tw
