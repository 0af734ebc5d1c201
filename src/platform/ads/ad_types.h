#pragma once
// Types shared by the two ad network simulators: formats, the sender of an
// event, thread-safe multicast events and what an ad shows on screen.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tw::ads {

enum class AdNetwork { Primary, Secondary };
enum class AdFormat { Banner, Interstitial, RewardedVideo, Video };

const char* adNetworkName(AdNetwork network);
const char* adFormatName(AdFormat format);

// Which ad object raised an event. A copy, so it stays valid after the ad is destroyed.
struct AdSender {
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  std::uint64_t serial = 0;  // tells apart successive ads of one unit; 0 for none
};

// An event of an ad object. Handlers are added on the main thread and called
// on the SDK's thread; each call gets the sender and the event's arguments.
template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(const AdSender&, const Args&)>;

  AdEvent& operator+=(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
    return *this;
  }
  std::size_t handlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }
  // Called by the SDK: every handler, outside the lock (a handler may add another).
  void raise(const AdSender& sender, const Args& args) const {
    std::vector<Handler> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;
    }
    for (const Handler& h : handlers) h(sender, args);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

// A full-screen ad while it is showing, for the window front end to draw.
struct OnScreenAd {
  AdNetwork network = AdNetwork::Primary;
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;       // the unit or placement shown
  double duration = 0.0;    // seconds the ad plays
  double timeLeft = 0.0;    // seconds until it has been watched to the end
  bool rewarded = false;    // closing before the end forfeits the reward
};

}  // namespace tw::ads
