// The startup gate, frame by frame through its timelines: first starts with
// and without network, returns to the menu, the network dropping and coming
// back. Times are seconds after the gate's creation.

#include "game/flow/internetconnection.h"

#include <set>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

constexpr int kMenuScene = 0;
constexpr int kGameScene = 1;

// The objects the gate switches, in the order visible() lists them.
const std::vector<std::string> kSwitched = {"companysplesh", "MainConnectingPanel", "Bars",     "connectingpanel",
                                            "notconnected",  "connectedpanel",      "MenuPanel", "soundbg",
                                            "Ads"};

class GateTest : public EngineTest {
 protected:
  GateTest() {
    engine.registerScene(kMenuScene, "menu", [this](Scene& s) { buildMenu(s); });
    engine.registerScene(kGameScene, "game", [](Scene& s) { s.create("raft"); });
    setOnline(true);
  }

  void buildMenu(Scene& s) {
    std::vector<GameObject*> objects;
    for (const std::string& name : kSwitched) {
      objects.push_back(&s.create(name));
      objects.back()->setActive(authoredActive.count(name) != 0);
    }
    auto at = [&](const char* name) {
      for (GameObject* o : objects)
        if (o->name() == name) return o;
      return static_cast<GameObject*>(nullptr);
    };
    s.create("gate").add<InternetConnection>([&](InternetConnection& g) {
      g.connectingpanel = at("connectingpanel");
      g.connectedpanel = at("connectedpanel");
      g.notconnected = at("notconnected");
      g.MenuPanel = at("MenuPanel");
      g.MainConnectingPanel = at("MainConnectingPanel");
      g.companysplesh = at("companysplesh");
      g.Bars = at("Bars");
      g.soundbg = at("soundbg");
      g.Ads = at("Ads");
    });
  }

  void setOnline(bool online) { Device::current().setNetworkMode(online ? NetworkMode::Online : NetworkMode::Offline); }

  // Load a scene and run up to the frame in which its components are created.
  void open(int index) {
    engine.loadScene(index);
    frames(1);  // the load happens at the end of this frame
    frames(1);  // creation steps
    created = engine.time();
  }
  // Run to `s` seconds after the gate's creation (never backwards).
  void runTo(double s) {
    while (engine.time() < created + s) frames(1);
  }
  // The switched objects that are active, by name, in a fixed order.
  std::string visible() {
    std::string out;
    for (const std::string& name : kSwitched)
      for (GameObject* o : engine.scene().allObjects())
        if (o->name() == name && o->activeSelf()) out += (out.empty() ? "" : " ") + name;
    return out;
  }
  std::string at(double s) {
    runTo(s);
    return visible();
  }
  std::string flags() const {
    return std::to_string(InternetConnection::check) + "," + std::to_string(InternetConnection::checknot);
  }
  GameObject* object(const std::string& name) {
    for (GameObject* o : engine.scene().allObjects())
      if (o->name() == name) return o;
    return nullptr;
  }

  // Leave the menu for a game scene and come back, as the back-to-menu button does.
  void returnToMenu() {
    open(kGameScene);
    InternetConnection::loadnotagain = 1;
    open(kMenuScene);
  }

  double created = 0.0;
  // The objects the scene author left active; the gate switches the rest on.
  std::set<std::string> authoredActive;
};

TEST_F(GateTest, FirstStartWithTheNetworkReachableAllAlong) {
  open(kMenuScene);
  EXPECT_EQ(visible(), "companysplesh");
  EXPECT_EQ(flags(), "1,0");
  EXPECT_EQ(at(2.9), "companysplesh");
  EXPECT_EQ(at(3.1), "MainConnectingPanel");
  EXPECT_EQ(at(4.9), "MainConnectingPanel");
  EXPECT_EQ(at(5.1), "MainConnectingPanel Bars connectingpanel");
  EXPECT_EQ(flags(), "1,1");
  EXPECT_EQ(at(12.9), "MainConnectingPanel Bars connectingpanel");
  EXPECT_EQ(at(13.1), "MainConnectingPanel connectedpanel Ads");
  EXPECT_EQ(flags(), "0,0");

  // Every later reached (one per check before the first ran) activates Ads again.
  object("Ads")->setActive(false);
  EXPECT_EQ(at(14.1), "MainConnectingPanel connectedpanel Ads");

  EXPECT_EQ(at(14.9), "MainConnectingPanel connectedpanel Ads");
  EXPECT_EQ(at(15.1), "connectedpanel MenuPanel Ads");
  EXPECT_EQ(at(17.9), "connectedpanel MenuPanel Ads");
  EXPECT_EQ(at(18.1), "connectedpanel soundbg Ads");
  // The later menuative calls were cancelled: the menu panel does not come back.
  EXPECT_EQ(at(30.0), "connectedpanel soundbg Ads");
  EXPECT_EQ(flags(), "0,0");
  EXPECT_EQ(log.count("error"), 0);
}

TEST_F(GateTest, FirstStartWithoutNetworkStandsAtTheNotConnectedPanelUntilACheckFindsIt) {
  setOnline(false);
  InternetConnection::checknot = 1;  // left over: a first start begins idle whatever it finds
  open(kMenuScene);
  EXPECT_EQ(flags(), "1,0");
  EXPECT_EQ(at(3.1), "MainConnectingPanel");
  EXPECT_EQ(at(5.1), "MainConnectingPanel Bars connectingpanel");
  EXPECT_EQ(at(12.9), "MainConnectingPanel Bars connectingpanel");
  EXPECT_EQ(at(13.1), "MainConnectingPanel notconnected");
  // Further unreachable checks start no new attempt while the panel stands.
  EXPECT_EQ(at(25.5), "MainConnectingPanel notconnected");
  EXPECT_EQ(flags(), "1,1");

  setOnline(true);  // the check at 26 s finds it
  EXPECT_EQ(at(26.1), "MainConnectingPanel Bars connectingpanel");
  EXPECT_EQ(at(34.1), "MainConnectingPanel connectedpanel Ads");
  EXPECT_EQ(at(36.1), "connectedpanel MenuPanel Ads");
  EXPECT_EQ(at(39.1), "connectedpanel soundbg Ads");
}

TEST_F(GateTest, ReturnToTheMenuWithTheNetworkSkipsTheSplashAndChangesNothingElse) {
  open(kMenuScene);
  runTo(20.0);
  ASSERT_EQ(flags(), "0,0");
  // Authored standing, to show that a return puts them away.
  authoredActive = {"MenuPanel", "MainConnectingPanel", "companysplesh"};
  returnToMenu();
  EXPECT_EQ(visible(), "soundbg") << "no splash, no connecting screen, no menu panel";
  EXPECT_EQ(at(30.0), "soundbg");
  EXPECT_EQ(flags(), "0,0");
  // Every later start of the menu in this run skips the splash too.
  returnToMenu();
  EXPECT_EQ(visible(), "soundbg");
  EXPECT_EQ(InternetConnection::loadnotagain, 1);
}

TEST_F(GateTest, ReturnToTheMenuWithoutNetworkClosesTheGateAtTheFirstCheck) {
  open(kMenuScene);
  runTo(20.0);
  setOnline(false);
  returnToMenu();
  EXPECT_EQ(at(4.9), "soundbg");
  EXPECT_EQ(at(5.1), "MainConnectingPanel Bars connectingpanel soundbg");
  EXPECT_EQ(flags(), "1,1");
  EXPECT_EQ(at(13.1), "MainConnectingPanel notconnected soundbg");
  EXPECT_EQ(at(20.5), "MainConnectingPanel notconnected soundbg");
  // Only a successful attempt opens it again: the check at 21 s.
  setOnline(true);
  EXPECT_EQ(at(28.9), "MainConnectingPanel Bars connectingpanel soundbg");
  EXPECT_EQ(at(29.1), "MainConnectingPanel connectedpanel soundbg Ads");
  EXPECT_EQ(at(31.1), "connectedpanel MenuPanel soundbg Ads");
}

TEST_F(GateTest, AnAttemptLeftPendingByAnEarlierMenuDoesNotKeepTheNextOneFromStarting) {
  setOnline(false);
  open(kMenuScene);
  runTo(6.0);
  ASSERT_EQ(flags(), "1,1") << "an attempt is running when the player leaves";
  returnToMenu();
  EXPECT_EQ(flags(), "1,0") << "the attempt died with its scene";
  EXPECT_EQ(at(5.1), "MainConnectingPanel Bars connectingpanel soundbg");
  EXPECT_EQ(at(13.1), "MainConnectingPanel notconnected soundbg") << "the not-connected panel comes";
}

TEST_F(GateTest, ANetworkLostWhileTheMenuIsOpenClosesTheGateAgain) {
  open(kMenuScene);
  runTo(25.5);  // past the last pending reached (from the check at 13 s, due at 21 s)
  ASSERT_EQ(visible(), "connectedpanel soundbg Ads");
  setOnline(false);
  EXPECT_EQ(at(26.1), "MainConnectingPanel Bars connectingpanel soundbg Ads");
  EXPECT_EQ(flags(), "1,1");
  EXPECT_EQ(at(33.9), "MainConnectingPanel Bars connectingpanel soundbg Ads");
  EXPECT_EQ(at(34.1), "MainConnectingPanel notconnected soundbg Ads");
}

TEST_F(GateTest, TheNetworkComingBackWithinAnAttemptLetsBothEndingsShowInTurn) {
  setOnline(false);
  open(kMenuScene);
  runTo(7.5);  // the failing attempt of 5 s is under way
  setOnline(true);
  EXPECT_EQ(at(8.1), "MainConnectingPanel Bars connectingpanel");
  EXPECT_EQ(at(13.1), "MainConnectingPanel notconnected") << "the pending notreached still comes";
  EXPECT_EQ(at(16.1), "MainConnectingPanel connectedpanel Ads") << "then reached, 8 s after the check";
  EXPECT_EQ(at(18.1), "connectedpanel MenuPanel Ads");
  EXPECT_EQ(at(21.1), "connectedpanel soundbg Ads");
}

TEST_F(GateTest, ANetworkLostAfterAReachableCheckStillOpensTheGateThenFailsTheNextAttempt) {
  open(kMenuScene);
  runTo(5.5);  // one reachable check has started an attempt
  setOnline(false);
  EXPECT_EQ(at(6.1), "MainConnectingPanel Bars connectingpanel") << "the attempt runs on";
  EXPECT_EQ(at(13.1), "MainConnectingPanel connectedpanel Ads");
  EXPECT_EQ(flags(), "0,0");
  // The check at 14 s starts a failing attempt; the menuative of 5 s still comes at 15 s.
  EXPECT_EQ(at(14.1), "MainConnectingPanel Bars connectingpanel Ads");
  EXPECT_EQ(at(16.1), "MainConnectingPanel Bars connectingpanel MenuPanel Ads")
      << "the checks bring the connecting screen back under the menu panel";
  EXPECT_EQ(at(18.1), "MainConnectingPanel Bars connectingpanel soundbg Ads");
  EXPECT_EQ(at(22.1), "MainConnectingPanel notconnected soundbg Ads");
}

}  // namespace
}  // namespace tw::test
