#pragma once
// Ads on the window: the simulated networks' visible banners as strips at
// their positions, and a full-screen ad while one shows, covering the game
// with its remaining time and a close control. Closing before the end of a
// rewarded video forfeits the reward; waiting it out lets the player collect
// it. The overlay calls only the player's controls of the networks.

#include <functional>

#include "platform/ads/ad_types.h"
#include "platform/core/math.h"

namespace tw {

class Engine;

// Draw the engine's ads on a screen of this size (pixels, y down) and handle
// the close control. Call between ImGui::NewFrame() and ImGui::Render(), after
// the HUD. True while a full-screen ad covers the game.
// `close` is how the close control reaches the network (its closeAd when empty).
bool drawAds(Engine& engine, const Vec2& screen, const std::function<void(ads::AdNetwork)>& close = {});

}  // namespace tw
