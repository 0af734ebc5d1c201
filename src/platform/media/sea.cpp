#include "platform/media/sea.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace tw {

void Sea::describe(ClassBuilder<Sea>& b) {
  b.field("waveHeight", &Sea::waveHeight)
      .field("waveLength", &Sea::waveLength)
      .field("waveSpeed", &Sea::waveSpeed)
      .field("extent", &Sea::extent)
      .field("color", &Sea::color);
}

// Two crossing waves; the sea shader in the window front end writes the same
// sum, so keep the two in step.
float Sea::waveOffset(float x, float z, double time) const {
  if (waveLength <= 0.0f) return 0.0f;
  const float k = 2.0f * 3.14159265f / waveLength;
  const float t = waveClock(time);
  const float a = (0.96f * x + 0.28f * z) * k - waveSpeed * k * t;
  const float b = (-0.38f * x + 0.92f * z) * k * 1.7f - waveSpeed * k * 1.3f * t;
  return waveHeight * (0.6f * std::sin(a) + 0.4f * std::sin(b));
}

// Both waves repeat after ten periods of the main one, so wrapping time there
// keeps float precision over long runs without a jump in the surface.
float Sea::waveClock(double time) const {
  if (waveLength <= 0.0f || waveSpeed <= 0.0f) return 0.0f;
  return static_cast<float>(std::fmod(time, 10.0 * waveLength / waveSpeed));
}

float Sea::heightAt(const Vec3& world, double time) const {
  return gameObject().position().y + waveOffset(world.x, world.z, time);
}

}  // namespace tw
