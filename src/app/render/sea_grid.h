#pragma once
// The sea's grid: (cells + 1)^2 points over [-0.5, 0.5] in x and z that the
// sea shader places around the camera and lifts into waves. Its triangles
// are stored tile by tile, so that a frame draws only the tiles whose patch
// of sea can be in view: the software rasteriser shades every vertex it is
// given, and most of a grid centred under the camera lies behind it or to
// the sides.

#include <vector>

#include "app/render/gl.h"
#include "app/render/renderer_state.h"
#include "platform/core/math.h"

namespace tw {

class SeaGrid {
 public:
  // Tiles along each side of the grid.
  static constexpr int kTiles = 8;

  // Build (or rebuild) the grid with `cells` cells a side; the context must be current.
  void build(int cells);
  void release();
  int cells() const { return cells_; }

  // The grid coordinate (-0.5 to 0.5) as a distance from the sea's centre:
  // cells grow with distance, fine near the camera and coarse in the fog.
  // The sea shader does the same.
  static float spread(float grid, float extent);

  // Draw the tiles that may show: the patch of sea around `centre`, `extent`
  // across, within `waveHeight` of its level, seen through `viewProj`.
  void draw(const glm::mat4& viewProj, const Vec3& centre, float extent, float waveHeight, GlState& gl) const;

 private:
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  int cells_ = 0;
  std::vector<int> bounds_;       // kTiles + 1 cell indices where tiles start and end
  std::vector<GLsizei> tileFirst_;  // first index of each tile, row by row, and one past the last
};

}  // namespace tw
