#pragma once
// Device and application services: internet reachability, platform kind,
// system memory size, vibration, screen, full screen, application quit.
// Headless runs and tests set them; the window front end reads and drives them.

#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/math.h"

struct ifaddrs;

namespace tw {

class Engine;
class Settings;

enum class PlatformKind { Desktop, Android, Ios };
enum class NetworkMode { Auto, Online, Offline };
enum class ScreenOrientation { Auto, Portrait, LandscapeLeft, LandscapeRight };

inline constexpr auto kPlatformKindNames = enumNames<PlatformKind>(
    {{PlatformKind::Android, "android"}, {PlatformKind::Ios, "ios"}, {PlatformKind::Desktop, "desktop"}});
inline constexpr auto kNetworkModeNames = enumNames<NetworkMode>(
    {{NetworkMode::Auto, "auto"}, {NetworkMode::Online, "online"}, {NetworkMode::Offline, "offline"}});

class Device {
 public:
  // ---- reachability ----
  // Whether the internet is reachable. Auto looks at the machine's network
  // interfaces (a non-loopback interface that is up), sending nothing.
  bool internetReachable() const;
  void setNetworkMode(NetworkMode mode) { network_ = mode; }
  NetworkMode networkMode() const { return network_; }
  // Flip what reachability reports: offline when it reports reachable now,
  // online otherwise (logged). The window's network key, to show the gate at work.
  void toggleNetwork();
  // Auto answers `answer` instead of looking at the interfaces, from now until
  // unpinned (nullopt). A recorded run pins what it looked at each frame start,
  // so that every read within a frame agrees and the replay can answer the same.
  void pinNetworkAnswer(std::optional<bool> answer) { pinned_ = answer; }
  std::optional<bool> pinnedNetworkAnswer() const { return pinned_; }
  // What the interfaces say now, cached as Auto caches it.
  bool lookAtInterfaces() const;
  // What Auto asks instead of the machine's interfaces (a browser's own
  // online flag); an empty function goes back to the interfaces.
  void setAutoReachability(std::function<bool()> probe) { autoProbe_ = std::move(probe); }

  // ---- platform and hardware ----
  PlatformKind platform() const { return platform_; }
  void setPlatform(PlatformKind kind) { platform_ = kind; }
  // System memory in MB (the machine's unless overridden).
  int systemMemoryMB() const;
  // Override the memory size; 0 or less goes back to the machine's.
  void setSystemMemoryMB(int mb) { memoryOverrideMB_ = mb; }

  // ---- vibration (recorded and logged; no haptics on desktop) ----
  void vibrate();
  int vibrationCount() const { return vibrations_; }

  // ---- screen ----
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  bool fullScreen() const { return fullScreen_; }
  // Requested resolution and mode; the window front end applies it. A size
  // that is not positive is refused with an error line.
  void setResolution(int width, int height, bool fullScreen);
  // The display's own resolution (what full screen uses); the window front end reports it.
  int displayWidth() const { return displayWidth_; }
  int displayHeight() const { return displayHeight_; }
  void setDisplaySize(int width, int height);
  // The UI's canvas, in the units its rects are laid out in: the screen's
  // size, unless the window front end reports a canvas of its own (one that
  // keeps a reference height however large the window is).
  Vec2 canvasSize() const;
  void setCanvasSize(const Vec2& size) { canvas_ = size; }
  ScreenOrientation orientation() const { return orientation_; }
  void setOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

  // ---- the player's settings screen ----
  // A control asks for it (a settings button); the window front end opens it
  // when the count grows. Headless runs have none, but keep the buttons, as
  // the window's recorded runs play back there. A front end without such a
  // screen (the browser's) says so before the first scene is built, and the
  // scenes leave their settings buttons out.
  void openSettingsScreen() { ++settingsScreenRequests_; }
  int settingsScreenRequests() const { return settingsScreenRequests_; }
  bool hasSettingsScreen() const { return hasSettingsScreen_; }
  void setHasSettingsScreen(bool has) { hasSettingsScreen_ = has; }

  // ---- settings ----
  // Take device.network, device.platform and device.memory_mb when present (validated beforehand).
  void applySettings(const Settings& settings);

  // The device of the current engine, or of this one (installPlatform adds it).
  static Device& current();
  static Device& of(Engine& engine);

 private:
  NetworkMode network_ = NetworkMode::Auto;
  PlatformKind platform_ = PlatformKind::Desktop;
  int memoryOverrideMB_ = 0;
  int vibrations_ = 0;
  int settingsScreenRequests_ = 0;
  bool hasSettingsScreen_ = true;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  bool fullScreen_ = false;
  int displayWidth_ = 1920;
  int displayHeight_ = 1080;
  Vec2 canvas_{0.0f};  // none reported
  ScreenOrientation orientation_ = ScreenOrientation::Auto;
  // The interface scan is cached briefly: callers ask every frame.
  mutable double autoCheckedAt_ = -1.0;
  mutable bool autoReachable_ = false;
  std::optional<bool> pinned_;
  std::function<bool()> autoProbe_;
};

namespace detail {
// Whether a getifaddrs list holds a non-loopback interface that is up and
// running with an IPv4 or IPv6 address.
bool anyInterfaceUp(const ifaddrs* list);
}  // namespace detail

}  // namespace tw
