/*
 * Runs the connection gate as a chain of calls made by name: start arms the repeating checkagain,
 * which polls reachability and begins attempts, and a delayed reached or notreached ends each
 * attempt by swapping panels. The steps share only the static flags check and checknot, so each
 * must leave them as the next poll expects. A step renamed in describe must be renamed in its
 * invoke and cancelInvoke strings too.
 */
#include "game/flow/internetconnection.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/device/device.h"

namespace tw {
namespace {

constexpr float kFirstCheck = 5.0f;
constexpr float kCheckPeriod = 1.0f;
// Shorter than kFirstCheck, so the connecting screen is already up for 2 s when the first poll
// runs at 5 s.
constexpr float kSplash = 3.0f;
constexpr float kAttempt = 8.0f;
// Longer than kAttempt, so the connected panel is seen for 2 s before the menu replaces it.
constexpr float kMenuAfterCheck = 10.0f;
constexpr float kMenuPanel = 3.0f;

}  // namespace

void InternetConnection::describe(ClassBuilder<InternetConnection>& b) {
  using C = InternetConnection;
  b.field("connectingpanel", &C::connectingpanel)
      .field("connectedpanel", &C::connectedpanel)
      .field("notconnected", &C::notconnected)
      .field("MenuPanel", &C::MenuPanel)
      .field("MainConnectingPanel", &C::MainConnectingPanel)
      .field("companysplesh", &C::companysplesh)
      .field("Bars", &C::Bars)
      .classField("check", &C::check)
      .classField("checknot", &C::checknot)
      .field("soundbg", &C::soundbg)
      .classField("loadnotagain", &C::loadnotagain)
      .field("Ads", &C::Ads)
      .method("checkagain", &C::checkagain)
      .method("connectingagain", &C::connectingagain)
      .method("notreached", &C::notreached)
      .method("reached", &C::reached)
      .method("menuative", &C::menuative)
      .method("Loadresourceoff", &C::Loadresourceoff)
      .method("companyoff", &C::companyoff);
}

void InternetConnection::awake() {
  const std::pair<const char*, const ObjectRef*> objects[] = {
      {"connectingpanel", &connectingpanel}, {"connectedpanel", &connectedpanel},
      {"notconnected", &notconnected},       {"MenuPanel", &MenuPanel},
      {"MainConnectingPanel", &MainConnectingPanel}, {"companysplesh", &companysplesh},
      {"Bars", &Bars},                       {"soundbg", &soundbg},
      {"Ads", &Ads},
  };
  for (const auto& [field, ref] : objects)
    if (!*ref) gameObject().scene().refuse(gameObject(), field, "no object is set");
}

void InternetConnection::start() {
  if (loadnotagain == 1) {
    // Back from a game scene: straight to the menu, the checks go on.
    setActive(MenuPanel, false);
    setActive(MainConnectingPanel, false);
    setActive(companysplesh, false);
    setActive(soundbg, true);
    // check keeps its value from before the scene load: at 0, reachable polls do nothing and only
    // a lost network reopens the connecting screen.
    invokeRepeating("checkagain", kFirstCheck, kCheckPeriod);
    // An attempt the game scene left pending died with it; without this reset
    // no unreachable check would ever start a new one.
    checknot = 0;
    return;
  }
  setActive(companysplesh, true);
  invokeRepeating("checkagain", kFirstCheck, kCheckPeriod);
  invoke("companyoff", kSplash);
  check = 1;
  checknot = 0;
}

void InternetConnection::companyoff() {
  setActive(companysplesh, false);
  setActive(MainConnectingPanel, true);
}

void InternetConnection::checkagain() {
  if (Device::current().internetReachable()) {
    // check stays 1 until reached runs 8 s later, so each reachable poll in between queues another
    // menuative and reached. Repeats of reached only set the same panels and flags again.
    if (check != 1) return;
    invoke("menuative", kMenuAfterCheck);
    connectingagain();
    invoke("reached", kAttempt);
    return;
  }
  setActive(MainConnectingPanel, true);
  // Makes the next reachable poll go through the whole connecting sequence again, even if the gate
  // had been passed before.
  check = 1;
  // notreached leaves checknot at 1, so after a failed attempt the not-connected panel stays up
  // instead of a new attempt starting every 8 s.
  if (checknot != 0) return;
  connectingagain();
  invoke("notreached", kAttempt);
}

void InternetConnection::connectingagain() {
  setActive(Bars, true);
  setActive(connectingpanel, true);
  setActive(notconnected, false);
  setActive(connectedpanel, false);
  checknot = 1;
}

void InternetConnection::notreached() {
  setActive(notconnected, true);
  setActive(connectingpanel, false);
  setActive(connectedpanel, false);
  setActive(Bars, false);
}

void InternetConnection::reached() {
  setActive(notconnected, false);
  setActive(connectingpanel, false);
  setActive(connectedpanel, true);
  setActive(Bars, false);
  check = 0;
  checknot = 0;
  setActive(Ads, true);
}

void InternetConnection::menuative() {
  setActive(MenuPanel, true);
  setActive(MainConnectingPanel, false);
  invoke("Loadresourceoff", kMenuPanel);
  // Drops the calls queued by later polls: with polls at 5, 6 and 7 s, the one due at 15 s runs
  // and those due at 16 and 17 s must not show the menu panel again.
  cancelInvoke("menuative");
}

void InternetConnection::Loadresourceoff() {
  setActive(MenuPanel, false);
  setActive(soundbg, true);
  cancelInvoke("Loadresourceoff");
}

}  // namespace tw
