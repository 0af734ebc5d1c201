#include "game/ads/watchvideobehaviour.h"

#include "game/ads/adscallermanager.h"
#include "platform/core/game_object.h"

namespace tw {

void WatchVideoBehaviour::describe(ClassBuilder<WatchVideoBehaviour>& b) {
  b.field("videoName", &WatchVideoBehaviour::videoName)
      .classField("novideo", &WatchVideoBehaviour::novideo, 0)
      .field("novideoob", &WatchVideoBehaviour::novideoob)
      .method("WatchVideo", &WatchVideoBehaviour::WatchVideo)
      .method("off", &WatchVideoBehaviour::off);
}

void WatchVideoBehaviour::WatchVideo(std::string video) {
  videoName = std::move(video);
  if (AdsCallerManager* manager = AdsCallerManager::Instance()) manager->RewardedAdShowMultiple();
}

void WatchVideoBehaviour::update() {
  if (novideo != 1) return;
  if (GameObject* panel = novideoob.get()) panel->setActive(true);
  // One pending off at a time: it still ends the panel 2 s after it appeared,
  // but no stale off is left to cut short the panel of a later request, and
  // none pile up while the game is paused.
  if (!isInvoking("off")) invoke("off", 2.0f);
}

void WatchVideoBehaviour::off() {
  if (GameObject* panel = novideoob.get()) panel->setActive(false);
  novideo = 0;
}

}  // namespace tw
