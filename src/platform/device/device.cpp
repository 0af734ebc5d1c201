/*
 * Answers questions about the machine: network, memory, screen and canvas. Reachability is settled
 * in layers: a forced Online or Offline mode wins, then a pinned answer, then the installed probe,
 * and last a scan of the interfaces. Resolution and vibration requests are only recorded and
 * logged here.
 */
#include "platform/device/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/settings.h"

namespace tw {

namespace {

// How long one look at the interfaces stands for the answer (seconds of real time).
constexpr double kInterfaceCacheSeconds = 1.0;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool detail::anyInterfaceUp(const ifaddrs* list) {
  // Running, not just up: an unplugged cable leaves an interface up without a link.
  constexpr unsigned kWanted = IFF_UP | IFF_RUNNING;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if ((a->ifa_flags & kWanted) != kWanted || (a->ifa_flags & IFF_LOOPBACK)) continue;
    // An entry may carry no address at all, so the pointer is checked before its family is read.
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) return true;
  }
  return false;
}

bool Device::internetReachable() const {
  switch (network_) {
    case NetworkMode::Online: return true;
    case NetworkMode::Offline: return false;
    case NetworkMode::Auto: break;
  }
  return pinned_ ? *pinned_ : lookAtInterfaces();
}

bool Device::lookAtInterfaces() const {
  if (autoProbe_) return autoProbe_();
  const double now = steadySeconds();
  // The initial -1 forces a first scan; one made at 10.0 s then serves calls until 11.0 s. The
  // steady clock keeps this independent of pauses and wall clock changes.
  if (autoCheckedAt_ < 0 || now - autoCheckedAt_ >= kInterfaceCacheSeconds) {
    ifaddrs* list = nullptr;
    // A failed query counts as unreachable and is cached like any other result.
    autoReachable_ = getifaddrs(&list) == 0 && detail::anyInterfaceUp(list);
    if (list) freeifaddrs(list);
    autoCheckedAt_ = now;
  }
  return autoReachable_;
}

void Device::toggleNetwork() {
  // Both outcomes are forced modes, so pins and the probe stay unused until the mode is set to
  // Auto again.
  network_ = internetReachable() ? NetworkMode::Offline : NetworkMode::Online;
  Log::info("network: " + std::string(kNetworkModeNames.name(network_)) + " (toggled)");
}

int Device::systemMemoryMB() const {
  if (memoryOverrideMB_ > 0) return memoryOverrideMB_;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, since the byte count can exceed a 32-bit long: 2097152 pages of
  // 4096 bytes give 8192 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void Device::vibrate() {
  ++vibrations_;
  Log::info("device: vibrate");
}

void Device::setResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    Log::error("screen: refused the resolution " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
  fullScreen_ = fullScreen;
  Log::info("screen: " + std::to_string(width) + " x " + std::to_string(height) +
            (fullScreen ? ", full screen" : ", windowed"));
}

Vec2 Device::canvasSize() const {
  if (canvas_.x > 0.0f && canvas_.y > 0.0f) return canvas_;
  return Vec2(float(screenWidth_), float(screenHeight_));
}

void Device::setDisplaySize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  displayWidth_ = width;
  displayHeight_ = height;
}

void Device::applySettings(const Settings& settings) {
  // A name that does not parse leaves the current value in place.
  network_ = kNetworkModeNames.parse(settings.getString("device.network", "")).value_or(network_);
  platform_ = kPlatformKindNames.parse(settings.getString("device.platform", "")).value_or(platform_);
  // Checked for presence first, because the fallback 0 would clear an override already set.
  if (settings.has("device.memory_mb")) setSystemMemoryMB(settings.getInt("device.memory_mb", 0));
}

Device& Device::current() { return of(Engine::current()); }

Device& Device::of(Engine& engine) { return engine.installed<Device>(); }

}  // namespace tw
