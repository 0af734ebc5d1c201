#pragma once
// The browser front end: the game on a page's canvas, drawn with WebGL 2
// through SDL, one engine frame per animation frame of the browser.
//
// Each frame reads SDL's events (keys through the player's controls and
// bindings, the mouse as in the desktop window without capturing it, every
// finger through the touch router), runs Engine::frame (whose draw step
// renders the scene and the HUD), plays new one-shots through Web Audio and
// applies the device's full-screen and vibration requests. The HUD is
// letterboxed on its 1280 x 720 canvas at every page size, a phone's small
// landscape screen included (the desktop window lays a small window out one
// unit a pixel, which would put a phone's controls off its screen).
//
// A hidden page gets no animation frames, so the game's time stands still
// until it is shown again; the first frame back counts one frame time, not
// the time away (nothing of the game runs meanwhile, the ad networks' own
// threads aside, whose events wait on the main-thread queue). Each save the
// preference store commits is copied to the browser's IndexedDB at once.

namespace tw {

class Engine;
struct PlayerSettings;

// Open the canvas's GL context and start the animation-frame loop; the loop
// drives `engine` from then on and runs until the page closes. False, with
// one error line, when there is no WebGL 2.
bool startWebFrontEnd(Engine& engine, const PlayerSettings& player);

}  // namespace tw
