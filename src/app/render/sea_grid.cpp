#include "app/render/sea_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_access.hpp>

namespace tw {
namespace {

// Whether a box lies wholly outside one of the view's six clip planes.
bool outsideView(const glm::mat4& viewProj, const Vec3& low, const Vec3& high) {
  const glm::vec4 rows[4] = {glm::row(viewProj, 0), glm::row(viewProj, 1), glm::row(viewProj, 2), glm::row(viewProj, 3)};
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {1.0f, -1.0f}) {
      const glm::vec4 plane = rows[3] + side * rows[axis];
      // The corner farthest along the plane's normal.
      const Vec3 corner(plane.x > 0.0f ? high.x : low.x, plane.y > 0.0f ? high.y : low.y, plane.z > 0.0f ? high.z : low.z);
      if (plane.x * corner.x + plane.y * corner.y + plane.z * corner.z + plane.w < 0.0f) return true;
    }
  return false;
}

}  // namespace

std::vector<int> SeaGrid::tileBounds(int cells) {
  std::vector<int> bounds;
  for (int t = 0; t <= kTiles; ++t) bounds.push_back(t * cells / kTiles);
  return bounds;
}

int SeaGrid::tileStep(int cells, int tx, int tz) {
  const std::vector<int> bounds = tileBounds(cells);
  const int ring = std::max(std::abs(2 * tx - (kTiles - 1)), std::abs(2 * tz - (kTiles - 1))) / 2;
  int step = ring >= 2 ? 4 : 1;
  // A coarse cell is whole fine cells, and a tile whole coarse ones.
  while ((bounds[tx + 1] - bounds[tx]) % step != 0 || (bounds[tz + 1] - bounds[tz]) % step != 0) step /= 2;
  return step;
}

std::vector<GLuint> SeaGrid::triangles(int cells, std::vector<GLsizei>& tileFirst) {
  const std::vector<int> bounds = tileBounds(cells);
  std::vector<GLuint> indices;
  indices.reserve(std::size_t(cells) * std::size_t(cells) * 6);
  tileFirst.clear();
  const auto row = GLuint(cells + 1);
  const auto at = [row](int x, int z) { return GLuint(z) * row + GLuint(x); };
  for (int tz = 0; tz < kTiles; ++tz)
    for (int tx = 0; tx < kTiles; ++tx) {
      tileFirst.push_back(GLsizei(indices.size()));
      const int step = tileStep(cells, tx, tz);
      // The step along the border this tile shares with a neighbour: the
      // neighbour's where it is finer, so that its points lie on this tile's
      // edge too and no crack opens between them.
      const auto border = [&](int nx, int nz) {
        if (nx < 0 || nz < 0 || nx >= kTiles || nz >= kTiles) return step;
        return std::min(step, tileStep(cells, nx, nz));
      };
      const int below = border(tx, tz - 1), above = border(tx, tz + 1), left = border(tx - 1, tz),
                right = border(tx + 1, tz);
      for (int z = bounds[tz]; z < bounds[tz + 1]; z += step)
        for (int x = bounds[tx]; x < bounds[tx + 1]; x += step) {
          const int x1 = x + step, z1 = z + step;
          const int bottom = z == bounds[tz] ? below : step, top = z1 == bounds[tz + 1] ? above : step;
          const int west = x == bounds[tx] ? left : step, east = x1 == bounds[tx + 1] ? right : step;
          if (bottom == step && top == step && west == step && east == step) {
            const GLuint a = at(x, z), b = at(x1, z), c = at(x1, z1), d = at(x, z1);
            indices.insert(indices.end(), {a, b, c, a, c, d});
            continue;
          }
          // A fan round the cell's centre over every point on its edges, in
          // the same turn as the two triangles of a plain cell.
          std::vector<GLuint> rim;
          for (int i = x; i < x1; i += bottom) rim.push_back(at(i, z));
          for (int i = z; i < z1; i += east) rim.push_back(at(x1, i));
          for (int i = x1; i > x; i -= top) rim.push_back(at(i, z1));
          for (int i = z1; i > z; i -= west) rim.push_back(at(x, i));
          const GLuint centre = at(x + step / 2, z + step / 2);
          for (std::size_t i = 0; i < rim.size(); ++i)
            indices.insert(indices.end(), {centre, rim[i], rim[(i + 1) % rim.size()]});
        }
    }
  tileFirst.push_back(GLsizei(indices.size()));
  return indices;
}

float SeaGrid::spread(float grid, float extent) {
  const float g = grid * 2.0f;
  return (g < 0.0f ? -1.0f : 1.0f) * g * g * 0.5f * extent;
}

void SeaGrid::build(int cells) {
  release();
  cells_ = cells;
  std::vector<Vec3> points;
  points.reserve(std::size_t(cells + 1) * std::size_t(cells + 1));
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) points.emplace_back(float(x) / float(cells) - 0.5f, 0.0f, float(z) / float(cells) - 0.5f);

  bounds_ = tileBounds(cells);
  std::vector<GLuint> indices = triangles(cells, tileFirst_);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(Vec3)), points.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindVertexArray(0);
}

void SeaGrid::release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ebo_ = 0;
  cells_ = 0;
}

void SeaGrid::draw(const glm::mat4& viewProj, const Vec3& centre, float extent, float waveHeight, const Vec3& eye,
                   float clearRange, Water water, GlState& gl) const {
  if (!vao_) return;
  // A little room around each tile, so that rounding never drops one that touches the view.
  const float lift = std::abs(waveHeight) + 0.5f;
  auto edge = [&](int cell) { return spread(float(cell) / float(cells_) - 0.5f, extent); };
  gl.bindVertexArray(vao_);
  GLsizei runFirst = -1, runEnd = -1;
  auto flush = [&] {
    if (runFirst < 0) return;
    glDrawElements(GL_TRIANGLES, runEnd - runFirst, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::uintptr_t(runFirst) * sizeof(GLuint)));
    gl.countDraw((runEnd - runFirst) / 3);
    runFirst = -1;
  };
  for (int tz = 0; tz < kTiles; ++tz)
    for (int tx = 0; tx < kTiles; ++tx) {
      const Vec3 low(centre.x + edge(bounds_[tx]) - 0.5f, centre.y - lift, centre.z + edge(bounds_[tz]) - 0.5f);
      const Vec3 high(centre.x + edge(bounds_[tx + 1]) + 0.5f, centre.y + lift, centre.z + edge(bounds_[tz + 1]) + 0.5f);
      const int tile = tz * kTiles + tx;
      // The water's opacity grows with its distance from the eye, which is at
      // least the distance across the water to the tile's box (a metre to spare).
      const float dx = std::max({low.x - eye.x, eye.x - high.x, 0.0f}), dz = std::max({low.z - eye.z, eye.z - high.z, 0.0f});
      const bool opaque = clearRange <= 0.0f || dx * dx + dz * dz > (clearRange + 1.0f) * (clearRange + 1.0f);
      if (opaque != (water == Water::Opaque) || outsideView(viewProj, low, high)) {
        flush();
        continue;
      }
      // Tiles follow one another in the index buffer: neighbours in view go in one draw.
      if (runFirst < 0) runFirst = tileFirst_[tile];
      runEnd = tileFirst_[tile + 1];
    }
  flush();
}

}  // namespace tw
