/*
 * Simulates an ad network whose placements cycle between filling, ready and showing. initialize()
 * starts the fills, each a delayed job on the SDK thread that either marks its placement ready or
 * schedules another try. A show takes the ready placement, and the end of that show starts the
 * next fill and then reports the result. The public classes forward to one shared core, whose
 * mutex guards the placements, the banner flag and the record of initialisations.
 */
#include "platform/ads/secondary_ad_sdk.h"

#include <cassert>
#include <map>

#include "platform/ads/sim_core.h"
#include "platform/core/log.h"

namespace tw::ads {
namespace detail {

struct SecondaryCore : SimCore {
  struct PlacementState {
    SecondaryAdSdk::Placement config;
    bool ready = false;
    bool filling = false;  // an attempt to fill is on its way
    bool showing = false;
  };

  SecondaryCore(MainThreadQueue& queue, SecondaryAdSdk::Config c)
      : SimCore(queue, c.pacing, c.manual, c.seed), config(std::move(c)) {
    // emplace keeps the first entry, so a later placement with a repeated id is ignored.
    for (const auto& p : config.placements) placements.emplace(p.id, PlacementState{p});
  }
  // Jobs on the thread use the members below, which are destroyed before the base class, so the
  // thread has to end here first.
  ~SecondaryCore() { thread().stop(); }

  PlacementState* find(std::string_view id) {
    auto it = placements.find(id);
    return it == placements.end() ? nullptr : &it->second;
  }

  // With the lock held: start filling a placement unless it is ready, filling or showing.
  void fill(PlacementState& p) {
    // The filling flag keeps one attempt in flight per placement, however often initialize() is
    // called.
    if (manual || p.ready || p.filling || p.showing) return;
    p.filling = true;
    thread().after(p.config.readyAfter, [this, id = p.config.id] { attempt(id); });
  }

  // SDK thread: one attempt to fill; a miss tries again after the same delay.
  void attempt(const std::string& id) {
    std::lock_guard lock(mutex);
    // The id came from an entry of the map and entries are never erased, so find() cannot return
    // null here.
    PlacementState& p = *find(id);
    p.filling = false;
    if (draw() < config.fillRate) {
      p.ready = true;
    } else {
      // Works only because filling was cleared above. With a delay of 3 seconds, a miss at 3 is
      // tried again at 6.
      fill(p);
    }
  }

  bool ready(std::string_view id) const {
    std::lock_guard lock(mutex);
    auto it = placements.find(id);
    return initialized && it != placements.end() && it->second.ready;
  }

  void show(const std::string& id, ShowOptions options) {
    const auto report = [this, callback = options.resultCallback](ShowResult result) {
      if (callback) raise([callback, result] { callback(result); });
    };
    {
      std::lock_guard lock(mutex);
      PlacementState* p = find(id);
      if (!initialized || !p || !p->ready || !p->config.showable) return report(ShowResult::Failed);
      // Claimed under the lock before presenting, so a second show of the same placement fails the
      // ready check.
      p->ready = false;
      p->showing = true;
    }
    OnScreenAd screen;
    screen.network = AdNetwork::Secondary;
    // The callback alone decides the format: the same placement shown without one counts as a
    // plain video.
    screen.rewarded = static_cast<bool>(options.resultCallback);
    screen.format = screen.rewarded ? AdFormat::RewardedVideo : AdFormat::Video;
    screen.unitId = id;
    screen.duration = config.showDuration;
    const bool shown = present(
        screen, [] {},
        [this, id, callback = options.resultCallback](ShowEnd how) {
          // The configured outcome stands unless the end was forced: with showOutcome Skipped,
          // watchToEnd() still reports Finished and failAd() reports Failed.
          ShowResult result = config.showOutcome;
          if (how == ShowEnd::Completed) result = ShowResult::Finished;
          if (how == ShowEnd::Closed) result = ShowResult::Skipped;
          if (how == ShowEnd::Failed) result = ShowResult::Failed;
          {
            // The lock covers only the state change. The callback runs after its release, so it
            // may ask isReady() or show another placement without deadlock; this placement is by
            // then no longer showing, but not ready again either.
            std::lock_guard lock(mutex);
            PlacementState& p = *find(id);
            p.showing = false;
            fill(p);
          }
          if (callback) callback(result);
        });
    if (!shown) {
      // Another video is on screen: this one stays ready.
      std::lock_guard lock(mutex);
      PlacementState& p = *find(id);
      p.showing = false;
      p.ready = true;
      report(ShowResult::Failed);
    }
  }

  // Const after construction, so it is read without the mutex.
  const SecondaryAdSdk::Config config;
  // Guarded by the mutex:
  std::map<std::string, PlacementState, std::less<>> placements;
  bool initialized = false;
  bool banner = false;
  std::vector<SecondaryAdSdk::Initialization> initializations;
};

}  // namespace detail

bool PlacementContent::isReady() const { return core_->ready(placementId_); }

void PlacementContent::show(ShowOptions options) { core_->show(placementId_, std::move(options)); }

SecondaryAdSdk::SecondaryAdSdk(MainThreadQueue& queue, Config config)
    : core_(std::make_unique<detail::SecondaryCore>(queue, std::move(config))) {}

SecondaryAdSdk::~SecondaryAdSdk() = default;

SecondaryAdSdk& SecondaryAdSdk::install(Engine& engine, Config config) {
  assert(!engine.service<SecondaryAdSdk>() && "the secondary ad network is installed once per engine");
  MainThreadQueue& queue = MainThreadQueue::current();
  return engine.add(std::make_unique<SecondaryAdSdk>(queue, std::move(config)));
}

bool SecondaryAdSdk::isSupported() const { return !core_->config.supported || core_->config.supported(); }

void SecondaryAdSdk::initialize(const std::string& gameId, bool testMode) {
  // Both refusals return before anything is recorded, so initializations() lists accepted starts
  // only.
  if (!isSupported()) {
    Log::warning("secondary ad network: not supported on this platform");
    return;
  }
  if (gameId.empty()) {
    Log::warning("secondary ad network: cannot initialise without a game id");
    return;
  }
  std::lock_guard lock(core_->mutex);
  core_->initializations.push_back({gameId, testMode});
  core_->initialized = true;
  // Starting again leaves ready and filling placements as they are.
  for (auto& [id, p] : core_->placements) core_->fill(p);
}

bool SecondaryAdSdk::isInitialized() const {
  std::lock_guard lock(core_->mutex);
  return core_->initialized;
}

bool SecondaryAdSdk::isReady() const { return core_->ready(core_->config.defaultPlacement); }

bool SecondaryAdSdk::isReady(std::string_view placementId) const { return core_->ready(placementId); }

std::optional<PlacementContent> SecondaryAdSdk::getPlacementContent(std::string_view placementId) {
  std::lock_guard lock(core_->mutex);
  auto* p = core_->find(placementId);
  if (!core_->initialized || !p) return std::nullopt;
  // The content holds a plain pointer to the core, so it must not outlive the SDK. Its showable
  // flag is copied now, while isReady() asks the core each time.
  return PlacementContent(*core_, p->config.id, p->config.showable);
}

void SecondaryAdSdk::showBanner() {
  std::lock_guard lock(core_->mutex);
  // A request before initialisation is dropped, not remembered: the banner needs another
  // showBanner() afterwards.
  if (core_->initialized) core_->banner = true;
}

void SecondaryAdSdk::hideBanner() {
  std::lock_guard lock(core_->mutex);
  core_->banner = false;
}

bool SecondaryAdSdk::bannerVisible() const {
  std::lock_guard lock(core_->mutex);
  return core_->banner;
}

void SecondaryAdSdk::setReady(const std::string& placementId, bool ready) {
  auto* core = core_.get();
  core_->raise([core, placementId, ready] {
    std::lock_guard lock(core->mutex);
    // Unknown placements and one on screen are left alone. Clearing ready starts no new fill; in
    // automatic mode an attempt already under way can still set it again.
    if (auto* p = core->find(placementId); p && !p->showing) p->ready = ready;
  });
}

std::optional<OnScreenAd> SecondaryAdSdk::onScreen() const { return core_->onScreen(); }
void SecondaryAdSdk::closeAd() { core_->close(); }
void SecondaryAdSdk::watchToEnd() { core_->end(detail::ShowEnd::Completed); }
void SecondaryAdSdk::failAd() { core_->end(detail::ShowEnd::Failed); }

std::vector<SecondaryAdSdk::Initialization> SecondaryAdSdk::initializations() const {
  std::lock_guard lock(core_->mutex);
  return core_->initializations;
}

}  // namespace tw::ads
