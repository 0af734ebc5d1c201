#include "scenes/content/ads.h"

#include "game/ads/adscallermanager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tw {

GameObject& addAds(Scene& scene, const AdsParams& params) {
  GameObject& ads = scene.create("Ads");
  // Inactive before the manager is added, so that it wakes only when switched on.
  ads.setActive(params.active);
  ads.add<AdsCallerManager>();
  return ads;
}

}  // namespace tw
