#pragma once
// The `Ads` object: the ad manager on an object of its own. The menu scene
// authors it inactive and its startup gate switches it on once the network
// is reached; the first manager to wake stays for the whole run.

namespace tw {
class GameObject;
class Scene;

struct AdsParams {
  bool active = true;
};

GameObject& addAds(Scene& scene, const AdsParams& params);

}  // namespace tw
