#pragma once
// The sea's grid: (cells + 1)^2 points over [-0.5, 0.5] in x and z that the
// sea shader places around the camera and lifts into waves. Its triangles
// are stored tile by tile, so that a frame draws only the tiles whose patch
// of sea can be in view: the software rasteriser shades every vertex it is
// given, and most of a grid centred under the camera lies behind it or to
// the sides.
//
// The rasteriser also pays for every triangle, and most for long thin ones,
// and the grid's cells grow with distance more slowly than the view shrinks
// them: past a quarter of the grid's reach a cell is less than a pixel high
// on the screen. There (the outer two rings of tiles, from half the reach
// out) the tiles take every fourth point; a coarse tile's edge keeps its
// finer neighbour's points, in fans, so the sea stays whole. Nearer in, the
// ripples' glints change from point to point, and a coarser grid would
// shade them otherwise.
//
// Beyond the middle four tiles a row of cells is soon under a pixel high on
// the screen, and many of its triangles cover no pixel's centre at all: they
// draw nothing, yet the rasteriser walks every block they touch. Each draw
// works out where those tiles' points land on the screen (lifted by the same
// waves as in the sea shader) and leaves out the triangles that surely cover
// no pixel centre; the picture stays the same to the byte.

#include <vector>

#include "app/render/gl.h"
#include "app/render/renderer_state.h"
#include "platform/core/math.h"
#include "platform/media/sea.h"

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

  // The cell index where each tile starts along a side, and one past the last.
  static std::vector<int> tileBounds(int cells);
  // How many cells of the grid make one cell of tile (tx, tz): 1 or 4 (less
  // where the tile is too small for 4).
  static int tileStep(int cells, int tx, int tz);
  // The grid's triangles (indices of its points), tile by tile, row by row;
  // `tileFirst` gets the first index of each tile and one past the last.
  static std::vector<GLuint> triangles(int cells, std::vector<GLsizei>& tileFirst);

  // Where a point of the grid lies once the sea shader has placed it around
  // `centre` and lifted it by `sea`'s waves at `time`.
  static Vec3 placed(float gridX, float gridZ, const Vec3& centre, const Sea& sea, double time);

  // Whether a triangle, its corners in window coordinates (pixels), may cover
  // the centre of a pixel of a `width` x `height` view, `margin` pixels to
  // spare; false only when it surely covers none.
  static bool mayCoverPixelCentre(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, int width, int height,
                                  float margin);

  // Which tiles a draw takes. Water lets what lies under it show only within
  // a clear range of the eye; a tile wholly beyond it is opaque and needs no
  // blending, which the rasteriser pays for at every pixel (most of all in
  // the far tiles' thin rows).
  enum class Water { SeeThrough, Opaque };

  // Draw the tiles that may show: the patch of `sea` around `centre`, its
  // extent across, within its wave height of its level, seen through
  // `viewProj`; of them those `water` names, as seen from `eye` with water clear up to `clearRange`
  // away (0: opaque everywhere). With `skipEmpty`, on a `width` x `height`
  // view, the far tiles' triangles that cover no pixel centre are left out.
  void draw(const glm::mat4& viewProj, const Vec3& centre, const Sea& sea, double time, const Vec3& eye, float clearRange,
            Water water, bool skipEmpty, int width, int height, GlState& gl);

 private:
  // Appends tile `tile`'s triangles that may show to `picked_`.
  void pickTriangles(int tile, bool far, const glm::mat4& viewProj, const Vec3& centre, const Sea& sea, double time,
                     int width, int height);

  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  GLuint pickedVao_ = 0, pickedEbo_ = 0;  // the same points, the triangles a frame picked
  int cells_ = 0;
  std::vector<int> bounds_;       // kTiles + 1 cell indices where tiles start and end
  std::vector<GLsizei> tileFirst_;  // first index of each tile, row by row, and one past the last
  std::vector<GLuint> indices_;     // every tile's triangles
  std::vector<GLuint> picked_;      // this draw's triangles
  // Each point's window position (x, y) and whether it lies in front of the
  // eye (z), worked out at most once a draw: `placedIn_` holds the draw's number.
  std::vector<glm::vec3> window_;
  std::vector<unsigned> placedIn_;
  unsigned drawNumber_ = 0;
};

}  // namespace tw
