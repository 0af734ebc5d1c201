/*
 * Builds the main menu with its dialogs, the startup gate with its connection screens, and an
 * object for device settings. Full-screen panels are separate root objects on the same layer, so
 * creation order decides which covers which, and dialogs are made after the menu they cover.
 * Buttons act through listeners: the menu's methods are bound by name, and showing or hiding a
 * panel is added after them. The menu's references are filled in at the end of a batch, while the
 * gate is added last with its references ready.
 */
#include "scenes/content/flow.h"

#include <string>

#include "game/flow/fullscreenoption.h"
#include "game/flow/internetconnection.h"
#include "game/flow/mainmenu.h"
#include "game/flow/optimizegame.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/media/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tw {
namespace {

constexpr const char* kClick = "click";

GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size) {
  GameObject& o = parent.addChild(name);
  o.add<RectTransform>([&](RectTransform& r) {
    r.anchor = anchor;
    r.size = size;
  });
  return o;
}

// A screen-wide panel; its image takes pointer hits, so nothing beneath it can be pressed.
GameObject& screen(Scene& scene, const std::string& name, Vec2 canvas, const char* sprite) {
  // The default anchor of (0.5, 0.5) centres the panel, so a size equal to the canvas covers the
  // screen from edge to edge.
  GameObject& o = scene.create(name);
  o.add<RectTransform>([&](RectTransform& r) { r.size = canvas; });
  o.add<Image>([&](Image& i) { i.sprite = sprite; });
  return o;
}

void label(GameObject& parent, const std::string& name, Vec2 anchor, const char* text, int size = 28) {
  // The element gets no Image or Button, so a press on a label goes through to whatever lies
  // beneath it.
  element(parent, name, anchor, Vec2(900.0f, 60.0f)).add<Text>([&](Text& t) {
    t.show(text);
    t.fontSize = size;
  });
}

// A labelled button whose click calls `method` of `target` after the click sound.
Button& button(GameObject& parent, const std::string& name, Vec2 anchor, const char* text, MainMenu& menu,
               const char* method) {
  GameObject& o = element(parent, name, anchor, Vec2(260.0f, 64.0f));
  // The object's name doubles as the sprite's name, so renaming a button also changes which
  // picture it asks for.
  o.add<Image>([&](Image& i) { i.sprite = name; });
  o.add<Text>([&](Text& t) { t.show(text); });
  Button& b = o.add<Button>();
  b.onClick.addListener(menu, "btnsoundeffect");
  // A null method leaves only the click sound; the Settings button uses this and gets its action
  // from a listener added afterwards.
  if (method) b.onClick.addListener(menu, method);
  return b;
}

// A click that also shows or puts away a panel, after the menu's own handlers.
void switches(Button& b, const ObjectRef& panel, bool active) {
  // The panel is held by reference and looked up at each click, so a click after it is destroyed
  // does nothing.
  b.onClick.addListener([panel, active] {
    if (GameObject* p = panel.get()) p->setActive(active);
  });
}

// A click that asks the front end for the player's settings screen.
void opensSettings(Button& b) {
  b.onClick.addListener([] { Device::current().openSettingsScreen(); });
}

void buildMainMenu(Scene& scene, const MainMenuParams& params, MainMenuContent& out) {
  GameObject& root = screen(scene, "main menu", params.canvas, "menu backdrop");
  root.add<AudioSource>();
  // The sound name is all that can be set here, as the button and panels the menu refers to do not
  // exist yet.
  MainMenu& menu = root.add<MainMenu>([](MainMenu& m) { m.btnsound = kClick; });
  out.menu = &menu;
  label(root, "title", Vec2(0.5f, 0.82f), "TIDEWRACK", 48);
  // The buttons stand in a column that closes up where Continue is hidden (no saved game).
  GameObject& column = element(root, "menu buttons", Vec2(0.5f, 0.5f), params.canvas);
  // These numbers match the anchors given to the buttons below, 0.6, 0.48, 0.36, 0.24 and 0.12, so
  // change both together.
  column.add<ColumnLayout>([](ColumnLayout& c) {
    c.top = 0.6f;
    c.step = 0.12f;
  });
  out.start = &button(column, "start button", Vec2(0.5f, 0.6f), "Start", menu, "startgame");
  out.continueGame = &button(column, "continue button", Vec2(0.5f, 0.48f), "Continue", menu, "continuegame");
  out.rate = &button(column, "rate button", Vec2(0.5f, 0.36f), "Rate us", menu, "RateUs");
  out.quit = &button(column, "quit button", Vec2(0.5f, 0.24f), "Quit", menu, "quitgame");
  // Only where the front end has a settings screen to open.
  if (Device::current().hasSettingsScreen()) {
    // Without a settings screen this is never assigned, so whoever uses out.settings must allow
    // for its absence.
    out.settings = &button(column, "settings button", Vec2(0.5f, 0.12f), "Settings", menu, nullptr);
    opensSettings(*out.settings);
  }

  GameObject& erase = screen(scene, "erase confirmation", params.canvas, "dialog");
  out.eraseConfirmation = erase.ref();
  label(erase, "erase question", Vec2(0.5f, 0.62f), "Start a new game? Your saved raft will be lost.");
  out.confirmNewGame = &button(erase, "new game yes", Vec2(0.38f, 0.42f), "Yes", menu, "newgame");
  out.declineNewGame = &button(erase, "new game no", Vec2(0.62f, 0.42f), "No", menu, "no");
  // The menu's own "no" handler does not have to know which dialog was declined: each No button
  // puts away its own panel here.
  switches(*out.declineNewGame, erase.ref(), false);
  erase.setActive(false);

  GameObject& quit = screen(scene, "quit dialog", params.canvas, "dialog");
  out.quitDialog = quit.ref();
  quit.setActive(false);
  label(quit, "quit question", Vec2(0.5f, 0.62f), "Leave the raft?");
  out.confirmQuit = &button(quit, "quit yes", Vec2(0.38f, 0.42f), "Yes", menu, "yes");
  out.declineQuit = &button(quit, "quit no", Vec2(0.62f, 0.42f), "No", menu, "no");
  switches(*out.declineQuit, quit.ref(), false);
  // Quitting asks first; the dialog comes up with the level-complete ad.
  switches(*out.quit, quit.ref(), true);

  GameObject& loading = screen(scene, "loading screen", params.canvas, "loading");
  out.loadingScreen = loading.ref();
  label(loading, "loading text", Vec2(0.5f, 0.5f), "Loading...");
  loading.setActive(false);

  // These must be set before the batch ends, because the menu wakes then. The quit dialog is not
  // among them, as the button listeners above show and hide it.
  menu.continuebtn = out.continueGame;
  menu.earsegamedata = erase.ref();
  menu.loadingscreen = loading.ref();
}

}  // namespace

MainMenuContent addMainMenu(Scene& scene, const MainMenuParams& params) {
  MainMenuContent out;
  // The menu's objects are set after it is added: it wakes once they all are.
  scene.buildBatch([&] { buildMainMenu(scene, params, out); });
  return out;
}

StartupGate addStartupGate(Scene& scene, const StartupGateParams& params) {
  StartupGate out;
  // Shown for 3 s as the gate opens, over the menu.
  GameObject& resources = screen(scene, "loading resources", params.canvas, "loading");
  // The gate receives this screen as its MenuPanel: it holds the loading text, not the menu's
  // buttons.
  out.menuPanel = resources.ref();
  // Switched off before its contents are added, so that nothing put under it starts out active.
  resources.setActive(false);
  label(resources, "resources text", Vec2(0.5f, 0.5f), "Loading resources...");

  GameObject& connecting = screen(scene, "connecting screen", params.canvas, "connecting");
  out.connectingScreen = connecting.ref();
  connecting.setActive(false);
  label(connecting, "connecting title", Vec2(0.5f, 0.7f), "TIDEWRACK", 48);
  GameObject& bars = element(connecting, "progress bars", Vec2(0.5f, 0.45f), Vec2(400.0f, 40.0f));
  out.bars = bars.ref();
  bars.setActive(false);
  // The centres fall at 0.2, 0.5 and 0.8 of the 400-unit strip, that is 80, 200 and 320; bars 100
  // wide then leave gaps of 20.
  for (int i = 0; i < 3; ++i)
    element(bars, "bar " + std::to_string(i + 1), Vec2(0.2f + 0.3f * float(i), 0.5f), Vec2(100.0f, 16.0f))
        .add<Image>([](Image& image) {
          image.sprite = "progress";
          image.fillAmount = 0.5f;
        });
  // The three status panels share one spot and would overlap if shown together, so each starts
  // inactive and is handed to the gate as a reference.
  auto status = [&](const char* name, const char* text) {
    GameObject& panel = element(connecting, name, Vec2(0.5f, 0.3f), Vec2(600.0f, 60.0f));
    panel.add<Text>([&](Text& t) { t.show(text); });
    panel.setActive(false);
    return panel.ref();
  };
  out.connecting = status("connecting panel", "Connecting...");
  out.connected = status("connected panel", "Connected");
  out.notConnected = status("not connected panel", "No internet connection. Check your network.");

  // Standing from the scene's first frame, so that nothing beneath it shows
  // or takes a press before the gate's creation step.
  GameObject& splash = screen(scene, "company splash", params.canvas, "splash");
  // Made after the other two screens, so it is drawn over them, and it is the one screen here that
  // is left active.
  out.splash = splash.ref();
  label(splash, "company name", Vec2(0.5f, 0.5f), "Driftwood Workshop", 40);

  GameObject& music = scene.create("background music");
  out.music = music.ref();
  music.add<AudioSource>([](AudioSource& a) {
    a.volume = 0.5f;
    a.clip = "menu music";
    a.loop = true;
    a.channel = "music";
  });
  // The source is set up in full but its object is off, so the menu music stays silent until the
  // object is activated.
  music.setActive(false);

  GameObject& gate = scene.create("startup gate");
  // Made last so that every panel it refers to exists: the callback can then fill all the fields
  // at once, with no batch as the menu needs.
  out.gate = &gate.add<InternetConnection>([&](InternetConnection& g) {
    g.connectingpanel = out.connecting;
    g.connectedpanel = out.connected;
    g.notconnected = out.notConnected;
    g.MenuPanel = out.menuPanel;
    g.MainConnectingPanel = out.connectingScreen;
    g.companysplesh = out.splash;
    g.Bars = out.bars;
    g.soundbg = out.music;
    g.Ads = params.ads;
  });
  return out;
}

GameObject& addDeviceTuning(Scene& scene, const DeviceTuningParams& params) {
  GameObject& o = scene.create("device tuning");
  // With both flags off the object is still made, only empty, so the returned reference is valid
  // either way.
  if (params.quality) o.add<OptimizeGame>();
  if (params.displayToggle) o.add<FullScreenOption>();
  return o;
}

}  // namespace tw
