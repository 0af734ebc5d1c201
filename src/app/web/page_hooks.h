#pragma once
// What the page's script (and the browser tests through it) may ask of the
// running game, as functions exported to JavaScript (see pre.js, which wraps
// them as window.tidewrack): a store key's value, the scene's name, the frame
// count, a UI element's rectangle on the page, where the player stands and
// faces, and a template's copy put into the scene (as a scenario's "spawn").

#include "platform/core/math.h"

namespace tw {
class Engine;

// The engine these hooks read (the page's one game).
void installPageHooks(Engine& engine);
// Where the HUD's canvas lies on the page (its top-left corner in canvas
// units, y down) and CSS pixels per canvas unit; the front end tells.
void reportHudCanvas(const Vec2& origin, float scale);

}  // namespace tw
