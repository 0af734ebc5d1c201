#pragma once
// The game flow's content of the menu scene, drawn in this order (later over
// earlier, so later panels keep presses from the controls beneath):
//   - the main menu: title, start, continue, rate, quit and settings buttons
//     (settings asks the front end for its settings screen), the erase
//     confirmation (yes starts a new game, no puts it away), the quit dialog
//     (yes quits, no puts it away) and the loading screen;
//   - the startup gate: `MenuPanel` (the loading-resources screen shown for
//     3 s as the gate opens), the connecting screen with its progress bars and
//     connecting, connected and not-connected panels, the maker's splash, and
//     `soundbg` (the background music);
//   - device tuning: the quality tuner and the F5 display toggle (every
//     scene carries these).
// Every control also plays the menu's click sound.

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class GameObject;
class InternetConnection;
class MainMenu;
class Scene;

struct MainMenuParams {
  Vec2 canvas{1280.0f, 720.0f};
};

struct MainMenuContent {
  Ref<MainMenu> menu;
  Ref<Button> start, continueGame, rate, quit, settings;
  Ref<Button> confirmNewGame, declineNewGame;  // on the erase confirmation
  Ref<Button> confirmQuit, declineQuit;        // on the quit dialog
  ObjectRef eraseConfirmation, quitDialog, loadingScreen;
};

MainMenuContent addMainMenu(Scene& scene, const MainMenuParams& params);

struct StartupGateParams {
  Vec2 canvas{1280.0f, 720.0f};
  ObjectRef ads;  // the object carrying the ad manager, switched on when the network is reached
};

struct StartupGate {
  Ref<InternetConnection> gate;
  ObjectRef splash, connectingScreen, bars, connecting, connected, notConnected, menuPanel, music;
};

// The gate's screens and the gate. A gate without an ad object refuses its scene.
StartupGate addStartupGate(Scene& scene, const StartupGateParams& params);

struct DeviceTuningParams {
  bool quality = true;        // tune quality by memory as the scene starts
  bool displayToggle = true;  // F5 switches between full screen and a window
};

GameObject& addDeviceTuning(Scene& scene, const DeviceTuningParams& params);

}  // namespace tw
