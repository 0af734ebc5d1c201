/*
 * Checks the device service that reports platform, memory, screen and network to the game.
 * Reachability is tested in two parts: the scan of network interfaces runs on made-up lists, and
 * the modes are tested on the device itself. The device belongs to the current engine, so its
 * settings start afresh with each one.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <vector>

#include "platform/device/settings.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

using DeviceTest = EngineTest;

TEST_F(DeviceTest, NamesOfPlatformsAndNetworkModesRoundTrip) {
  for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Android, PlatformKind::Ios})
    EXPECT_EQ(kPlatformKindNames.parse(kPlatformKindNames.name(kind)), kind) << kPlatformKindNames.name(kind);
  for (NetworkMode mode : {NetworkMode::Auto, NetworkMode::Online, NetworkMode::Offline})
    EXPECT_EQ(kNetworkModeNames.parse(kNetworkModeNames.name(mode)), mode) << kNetworkModeNames.name(mode);
  EXPECT_EQ(kPlatformKindNames.name(PlatformKind::Ios), "ios");
  EXPECT_EQ(kNetworkModeNames.name(NetworkMode::Offline), "offline");
  // Names are matched exactly, so capitals and trailing blanks are refused.
  for (const char* bad : {"", "Android", "windows", "ios "}) EXPECT_FALSE(kPlatformKindNames.parse(bad)) << bad;
  for (const char* bad : {"", "Online", "on", "wifi"}) EXPECT_FALSE(kNetworkModeNames.parse(bad)) << bad;
}

// A fabricated interface list, as getifaddrs would return it.
struct FakeInterfaces {
  struct Entry {
    const char* name;
    unsigned flags;
    int family;  // AF_UNSPEC: no address
  };
  // Both vectors get their full size first, because the nodes hold pointers into them. Growing
  // them later would leave those pointers dangling, and a copy of this object would still point
  // into the original.
  explicit FakeInterfaces(std::vector<Entry> entries) : nodes(entries.size()), addrs(entries.size()) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // The C structure wants a mutable pointer, but the names are string literals and must not be
      // written through it.
      nodes[i].ifa_name = const_cast<char*>(entries[i].name);
      nodes[i].ifa_flags = entries[i].flags;
      addrs[i].ss_family = static_cast<sa_family_t>(entries[i].family);
      // An interface without an address has a null pointer here, which the scan has to check
      // before it reads the family.
      nodes[i].ifa_addr = entries[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addrs[i]);
      // Links each node to the next and ends the chain with null.
      nodes[i].ifa_next = i + 1 < entries.size() ? &nodes[i + 1] : nullptr;
    }
  }
  // An empty list is a null head, as in the C interface.
  const ifaddrs* list() const { return nodes.empty() ? nullptr : nodes.data(); }
  std::vector<ifaddrs> nodes;
  std::vector<sockaddr_storage> addrs;
};

TEST_F(DeviceTest, ReachabilityFollowsTheModeOrAnInterfaceThatIsUp) {
  // Both flags are needed: one says the interface is switched on, the other that it is running.
  // The cases below drop one at a time.
  constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
  const struct {
    const char* what;
    std::vector<FakeInterfaces::Entry> interfaces;
    bool reachable;
  } cases[] = {
      {"no interfaces", {}, false},
      {"loopback only", {{"lo", kUp | IFF_LOOPBACK, AF_INET}, {"lo", kUp | IFF_LOOPBACK, AF_INET6}}, false},
      {"ethernet with IPv4", {{"lo", kUp | IFF_LOOPBACK, AF_INET}, {"eth0", kUp, AF_INET}}, true},
      {"wifi with IPv6 only", {{"wlan0", kUp, AF_INET6}}, true},
      {"administratively down", {{"eth0", IFF_RUNNING, AF_INET}}, false},
      {"up without a link", {{"eth0", IFF_UP, AF_INET}}, false},
      {"link layer entry only", {{"eth0", kUp, AF_PACKET}}, false},
      {"no address", {{"eth0", kUp, AF_UNSPEC}}, false},
  };
  // An interface counts when it is up and running, is not a loopback, and has an IPv4 or IPv6
  // address.
  for (const auto& c : cases) {
    FakeInterfaces fake(c.interfaces);
    EXPECT_EQ(detail::anyInterfaceUp(fake.list()), c.reachable) << c.what;
  }

  Device& device = Device::current();
  EXPECT_EQ(device.networkMode(), NetworkMode::Auto);
  // A forced mode decides the answer whatever interfaces the machine has.
  device.setNetworkMode(NetworkMode::Offline);
  EXPECT_FALSE(device.internetReachable());
  device.setNetworkMode(NetworkMode::Online);
  EXPECT_TRUE(device.internetReachable());

  // The toggle flips what is reported, whatever the mode was.
  device.toggleNetwork();
  EXPECT_EQ(device.networkMode(), NetworkMode::Offline);
  EXPECT_TRUE(log.contains("network: offline (toggled)"));
  device.toggleNetwork();
  EXPECT_EQ(device.networkMode(), NetworkMode::Online);
  device.setNetworkMode(NetworkMode::Auto);
  // In automatic mode the answer depends on the machine running the test, so it is read first and
  // the toggle is checked against its opposite.
  const bool machine = device.internetReachable();
  device.toggleNetwork();
  EXPECT_EQ(device.internetReachable(), !machine);
}

TEST_F(DeviceTest, RecordsWhatTheGameAsksOfIt) {
  Device& device = Device::current();
  // The real amount differs between machines, so it is kept for comparison with the value after
  // the override is lifted.
  const int machine = device.systemMemoryMB();
  EXPECT_GT(machine, 0);
  device.setSystemMemoryMB(1001);
  EXPECT_EQ(device.systemMemoryMB(), 1001);
  // Zero removes the override and brings the machine's own amount back.
  device.setSystemMemoryMB(0);
  EXPECT_EQ(device.systemMemoryMB(), machine);

  device.vibrate();
  device.vibrate();
  EXPECT_EQ(device.vibrationCount(), 2);
  // Each vibration leaves one log line, so the log and the counter agree.
  EXPECT_EQ(log.count("vibrate"), 2);

  EXPECT_FALSE(device.fullScreen());
  device.setResolution(device.displayWidth(), device.displayHeight(), true);
  EXPECT_TRUE(device.fullScreen());
  EXPECT_EQ(device.screenWidth(), device.displayWidth());
  device.setResolution(0, 720, false);
  // The refusal covers the whole call: the request to leave full screen that came with the bad
  // size is dropped too.
  EXPECT_TRUE(device.fullScreen()) << "a size of 0 is refused";
  EXPECT_EQ(log.count("refused the resolution 0 x 720"), 1);
  device.setResolution(1280, 720, false);
  EXPECT_EQ(device.screenWidth(), 1280);
  EXPECT_EQ(device.screenHeight(), 720);
  EXPECT_FALSE(device.fullScreen());
}

TEST_F(DeviceTest, EachEngineHasItsOwnDevice) {
  Device& first = Device::current();
  EXPECT_EQ(&Device::current(), &first);
  first.setPlatform(PlatformKind::Android);
  {
    // Setting up a second engine makes its device the current one. When it is destroyed at the end
    // of the block, the first device is current again with its platform unchanged.
    Engine other;
    installPlatform(other);
    EXPECT_NE(&Device::current(), &first);
    EXPECT_EQ(Device::current().platform(), PlatformKind::Desktop);
  }
  EXPECT_EQ(&Device::current(), &first);
  EXPECT_EQ(first.platform(), PlatformKind::Android);
}

TEST_F(DeviceTest, TakesItsSettings) {
  Device& device = Device::current();
  // Empty settings leave the defaults in place.
  device.applySettings(Settings{});
  EXPECT_EQ(device.networkMode(), NetworkMode::Auto);
  EXPECT_EQ(device.platform(), PlatformKind::Desktop);

  Settings settings;
  settings.set("device.network", "offline");
  settings.set("device.platform", "ios");
  settings.set("device.memory_mb", "1500");
  // Setting the values changes nothing on the device until they are applied here. The names are
  // parsed into their enum values and the memory text into a number.
  device.applySettings(settings);
  EXPECT_EQ(device.networkMode(), NetworkMode::Offline);
  EXPECT_EQ(device.platform(), PlatformKind::Ios);
  EXPECT_EQ(device.systemMemoryMB(), 1500);
}

}  // namespace
}  // namespace tw::test
