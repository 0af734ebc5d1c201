#pragma once
// The sea: an endless wave surface at its object's height. The window front
// end draws it as a grid that follows the camera, displaced in the vertex
// shader by the same waves heightAt computes, so code that floats things on
// the sea can read the surface the player sees.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tw {

class Sea : public Behaviour<Sea> {
 public:
  static constexpr const char* kClassName = "Sea";
  static void describe(ClassBuilder<Sea>& b);

  float waveHeight = 0.25f;  // the crest's height above the calm level
  float waveLength = 12.0f;  // metres between crests of the main wave
  float waveSpeed = 1.5f;    // metres per second the main wave travels (0 or less: still)
  float extent = 2000.0f;    // width of the drawn grid; reaching the far clip plane hides its edge in the fog
  Vec3 color{0.05f, 0.28f, 0.42f};

  // Height of the surface above the object's level at world (x, z), `time` seconds in.
  float waveOffset(float x, float z, double time) const;
  // Game time reduced to the waves' common period (what the sea shader is given).
  float waveClock(double time) const;
  // World height of the surface at a world point's x and z.
  float heightAt(const Vec3& world, double time) const;
};

}  // namespace tw
