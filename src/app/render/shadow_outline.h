#pragma once
// The shadow a closed convex mesh casts on a level plane along the light: the
// outline of its vertices flattened onto the plane, as a fan of triangles.
// Flattened, every face that turns towards the light covers its part of that
// outline once, so the fan covers the same pixels with a fraction of the
// triangles (a sphere's 384 lit faces become the few dozen corners of its
// outline), and the software rasteriser holds only those until the frame is
// drawn.

#include <vector>

#include "platform/core/math.h"

namespace tw {

class ShadowOutline {
 public:
  // Flattens along `lightDir` (towards the light, pointing up) onto y = `level`.
  ShadowOutline(const Vec3& lightDir, float level);

  // The shadow of the mesh with these vertices drawn with `model`, appended to
  // `triangles` (three corners each, on the plane).
  void add(const std::vector<Vec3>& vertices, const glm::mat4& model, std::vector<Vec3>& triangles);

 private:
  float slopeX_, slopeZ_, level_;
  std::vector<glm::vec2> points_, hull_;  // kept between shapes for their storage
};

}  // namespace tw
