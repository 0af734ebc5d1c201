#pragma once
// What the page's script (and the browser tests through it) may ask of the
// running game, as functions exported to JavaScript (see pre.js, which wraps
// them as window.tidewrack): a store key's value, the scene's name, the frame
// count, a UI element's rectangle on the page, where the player stands and
// faces, and a template's copy put into the scene (as a scenario's "spawn").

namespace tw {
class Engine;

// The engine these hooks read (the page's one game).
void installPageHooks(Engine& engine);

}  // namespace tw
