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

  bounds_.clear();
  for (int t = 0; t <= kTiles; ++t) bounds_.push_back(t * cells / kTiles);
  std::vector<GLuint> indices;
  indices.reserve(std::size_t(cells) * std::size_t(cells) * 6);
  tileFirst_.clear();
  const auto row = GLuint(cells + 1);
  for (int tz = 0; tz < kTiles; ++tz)
    for (int tx = 0; tx < kTiles; ++tx) {
      tileFirst_.push_back(GLsizei(indices.size()));
      for (auto z = GLuint(bounds_[tz]); z < GLuint(bounds_[tz + 1]); ++z)
        for (auto x = GLuint(bounds_[tx]); x < GLuint(bounds_[tx + 1]); ++x) {
          const GLuint a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
          indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
  tileFirst_.push_back(GLsizei(indices.size()));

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

void SeaGrid::draw(const glm::mat4& viewProj, const Vec3& centre, float extent, float waveHeight, GlState& gl) const {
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
    gl.countDraw();
    runFirst = -1;
  };
  for (int tz = 0; tz < kTiles; ++tz)
    for (int tx = 0; tx < kTiles; ++tx) {
      const Vec3 low(centre.x + edge(bounds_[tx]) - 0.5f, centre.y - lift, centre.z + edge(bounds_[tz]) - 0.5f);
      const Vec3 high(centre.x + edge(bounds_[tx + 1]) + 0.5f, centre.y + lift, centre.z + edge(bounds_[tz + 1]) + 0.5f);
      const int tile = tz * kTiles + tx;
      if (outsideView(viewProj, low, high)) {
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
