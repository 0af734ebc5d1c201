#pragma once
// Game time. The time scale is applied in one place (Engine::frame): every
// reader below sees scaled time unless the name says otherwise. Inline:
// components read the time many times a frame.

#include "platform/core/engine.h"

namespace tw::Time {
// Scaled seconds of this frame (the fixed step inside physics ticks); 0 while paused.
inline float deltaTime() { return Engine::current().deltaTime(); }
// Unscaled seconds of this frame.
inline float unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
// Scaled seconds since the engine started.
inline double time() { return Engine::current().time(); }
// Unscaled seconds since the engine started.
inline double unscaledTime() { return Engine::current().unscaledTime(); }
// The time scale: 1 runs the game, 0 pauses it.
inline float timeScale() { return Engine::current().timeScale(); }
inline void setTimeScale(float scale) { Engine::current().setTimeScale(scale); }
// Seconds of game time per physics step (0.02).
inline float fixedDeltaTime() { return Engine::current().fixedDeltaTime(); }
// Frames run since the engine started.
inline long frameCount() { return Engine::current().frameCount(); }
}  // namespace tw::Time
