#pragma once
// Game time. The time scale is applied in one place (Engine::frame): every
// reader below sees scaled time unless the name says otherwise.

namespace tw::Time {
// Scaled seconds of this frame (the fixed step inside physics ticks); 0 while paused.
float deltaTime();
// Unscaled seconds of this frame.
float unscaledDeltaTime();
// Scaled seconds since the engine started.
double time();
// Unscaled seconds since the engine started.
double unscaledTime();
// The time scale: 1 runs the game, 0 pauses it.
float timeScale();
void setTimeScale(float scale);
// Seconds of game time per physics step (0.02).
float fixedDeltaTime();
// Frames run since the engine started.
long frameCount();
}  // namespace tw::Time
