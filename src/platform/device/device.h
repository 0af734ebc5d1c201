#pragma once
// Device and application services: internet reachability, platform kind,
// system memory size, vibration, screen, full screen, application quit.
// Headless runs and tests set them; the window front end reads and drives them.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class PlatformKind { Desktop, Android, Ios };
enum class NetworkMode { Auto, Online, Offline };

// "android", "ios", "desktop" <-> kind; false for other text.
bool parsePlatformKind(std::string_view text, PlatformKind& out);
const char* platformKindName(PlatformKind kind);
bool parseNetworkMode(std::string_view text, NetworkMode& out);

class Device {
 public:
  // ---- reachability ----
  // Whether the internet is reachable. Auto looks at the machine's network
  // interfaces (a non-loopback interface that is up), sending nothing.
  bool internetReachable() const;
  void setNetworkMode(NetworkMode mode) { network_ = mode; }
  NetworkMode networkMode() const { return network_; }

  // ---- platform and hardware ----
  PlatformKind platform() const { return platform_; }
  void setPlatform(PlatformKind kind) { platform_ = kind; }
  // System memory in MB (the machine's unless overridden).
  int systemMemoryMB() const;
  void setSystemMemoryMB(int mb) { memoryOverrideMB_ = mb; }

  // ---- vibration (recorded and logged; no haptics on desktop) ----
  void vibrate();
  int vibrationCount() const { return vibrations_; }

  // ---- screen ----
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  bool fullScreen() const { return fullScreen_; }
  // Requested resolution and mode; the window front end applies it.
  void setResolution(int width, int height, bool fullScreen);

  // The device of the current engine (created on first use).
  static Device& current();

 private:
  NetworkMode network_ = NetworkMode::Auto;
  PlatformKind platform_ = PlatformKind::Desktop;
  int memoryOverrideMB_ = 0;
  int vibrations_ = 0;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  bool fullScreen_ = false;
};

}  // namespace tw
