#pragma once
// A fresh engine with an in-memory store, an online Android device and both
// ad networks in manual mode, so the test decides every load, readiness and
// show. Class-wide fields start from their defaults. One world at a time.

#include <functional>
#include <string>
#include <string_view>

#include "game/ads/ad_settings.h"
#include "game/ads/adscallermanager.h"
#include "game/ads/watchvideobehaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "platform/install/install_platform.h"

namespace tw::test {

class AdWorld {
 public:
  // `tune` may change the networks' settings (manual mode is already set).
  explicit AdWorld(PlatformKind platform = PlatformKind::Android, const std::function<void(AdSettings&)>& tune = {}) {
    Log::setEcho(false);
    ClassInfo::resetAllClassWide();
    installPlatform(engine);
    engine.add(std::make_unique<PreferenceStore>(":memory:"));
    device().setNetworkMode(NetworkMode::Online);
    device().setPlatform(platform);
    AdSettings settings = readAdSettings(Settings::current());
    settings.primary.manual = settings.secondary.manual = true;
    if (tune) tune(settings);
    primary = &ads::PrimaryAdSdk::install(engine, settings.primary);
    secondary = &ads::SecondaryAdSdk::install(engine, settings.secondary);
  }

  Engine engine;
  LogCapture log;
  ads::PrimaryAdSdk* primary = nullptr;
  ads::SecondaryAdSdk* secondary = nullptr;

  Scene& scene() { return engine.scene(); }
  PreferenceStore& store() { return *PreferenceStore::current(); }
  Device& device() { return Device::current(); }
  void frames(int n) { engine.runFrames(n); }
  void seconds(double s) { engine.runSeconds(s); }

  // A manager on its own object, through its creation step.
  AdsCallerManager& makeManager(const std::function<void(AdsCallerManager&)>& init = {}) {
    auto& m = scene().create("ads").add<AdsCallerManager>([&](AdsCallerManager& c) {
      if (init) init(c);
    });
    frames(1);
    return m;
  }
  // The reward request component, with its no-video panel.
  WatchVideoBehaviour& makeRewardRequest() {
    GameObject& panel = scene().create("novideo panel");
    panel.setActive(false);
    return scene().create("rewards").add<WatchVideoBehaviour>([&](WatchVideoBehaviour& w) { w.novideoob = &panel; });
  }
  // Fill the rewarded video and the interstitial requested at creation.
  void fillStartupLoads() {
    primary->completeLoad(ads::AdFormat::RewardedVideo, true);
    primary->completeLoad(ads::AdFormat::Interstitial, true);
    frames(1);
  }
  void makeReady(const char* placement, bool ready = true) {
    secondary->setReady(placement, ready);
    frames(1);
  }
  // What is on screen: "primary interstitial", "secondary video", ... or "nothing".
  std::string onScreen() const {
    for (const auto& ad : {primary->onScreen(), secondary->onScreen()})
      if (ad) return std::string(ads::adNetworkName(ad->network)) + " " + ads::adFormatName(ad->format);
    return "nothing";
  }
  // Lines written exactly so, at this level: no more and no fewer characters.
  int exactLines(std::string_view text, LogLevel level = LogLevel::Info) const {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.text == text && l.level == level;
    return n;
  }
  // Close whatever is on screen.
  void closeAll() {
    primary->closeAd();
    secondary->closeAd();
    frames(1);
  }
};

}  // namespace tw::test
