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

// The ring a tile lies in: 0 for the middle four, kTiles / 2 - 1 at the edge.
int ringOf(int tx, int tz) {
  return std::max(std::abs(2 * tx - (SeaGrid::kTiles - 1)), std::abs(2 * tz - (SeaGrid::kTiles - 1))) / 2;
}

// How far (in pixels) the rasteriser's idea of a corner may lie from ours:
// its vertex code rounds otherwise, and it snaps corners to 1/256 pixel.
constexpr float kCornerSlack = 0.05f;

}  // namespace

std::vector<int> SeaGrid::tileBounds(int cells) {
  std::vector<int> bounds;
  for (int t = 0; t <= kTiles; ++t) bounds.push_back(t * cells / kTiles);
  return bounds;
}

int SeaGrid::tileStep(int cells, int tx, int tz) {
  const std::vector<int> bounds = tileBounds(cells);
  int step = ringOf(tx, tz) >= 2 ? 4 : 1;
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

Vec3 SeaGrid::placed(float gridX, float gridZ, const Vec3& centre, const Sea& sea, double time) {
  const float x = centre.x + spread(gridX, sea.extent), z = centre.z + spread(gridZ, sea.extent);
  return Vec3(x, centre.y + sea.waveOffset(x, z, time), z);
}

bool SeaGrid::mayCoverPixelCentre(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, int width, int height,
                                  float margin) {
  const float low = std::min({a.y, b.y, c.y}) - margin, high = std::max({a.y, b.y, c.y}) + margin;
  const int firstRow = std::max(0, int(std::ceil(low - 0.5f))), lastRow = std::min(height - 1, int(std::floor(high - 0.5f)));
  if (firstRow > lastRow) return false;
  const float leftmost = std::min({a.x, b.x, c.x}) - margin, rightmost = std::max({a.x, b.x, c.x}) + margin;
  if (rightmost < 0.5f || leftmost > float(width) - 0.5f) return false;
  // Only thin triangles are worth the rows' test; a taller one is kept.
  if (lastRow - firstRow > 3) return true;
  const float twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (std::abs(twiceArea) < 1e-6f) return true;  // a sliver of no turn: left to the rasteriser
  const float turn = twiceArea > 0.0f ? 1.0f : -1.0f;
  // A point is inside (the margin to spare) where for every edge p -> q
  // turn * ((q - p) x (point - p)) + margin * |q - p| >= 0, that is
  // slope * x + rise * y + offset >= 0.
  const glm::vec2 corners[3] = {a, b, c};
  float slope[3], rise[3], offset[3];
  for (int e = 0; e < 3; ++e) {
    const glm::vec2 p = corners[e], d = corners[(e + 1) % 3] - p;
    slope[e] = -turn * d.y;
    rise[e] = turn * d.x;
    offset[e] = turn * (d.y * p.x - d.x * p.y) + margin * glm::length(d);
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    const float y = float(row) + 0.5f;
    // Along the row the triangle spans x from `left` to `right`.
    float left = leftmost, right = rightmost;
    for (int e = 0; e < 3; ++e) {
      const float rest = rise[e] * y + offset[e];
      if (slope[e] > 0.0f) left = std::max(left, -rest / slope[e]);
      else if (slope[e] < 0.0f) right = std::min(right, -rest / slope[e]);
      else if (rest < 0.0f) right = left - 1.0f;
    }
    const int firstColumn = std::max(0, int(std::ceil(left - 0.5f)));
    const int lastColumn = std::min(width - 1, int(std::floor(right - 0.5f)));
    if (firstColumn <= lastColumn) return true;
  }
  return false;
}

void SeaGrid::build(int cells) {
  release();
  cells_ = cells;
  std::vector<Vec3> points;
  points.reserve(std::size_t(cells + 1) * std::size_t(cells + 1));
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) points.emplace_back(float(x) / float(cells) - 0.5f, 0.0f, float(z) / float(cells) - 0.5f);

  bounds_ = tileBounds(cells);
  indices_ = triangles(cells, tileFirst_);
  window_.assign(points.size(), glm::vec3(0.0f));
  placedIn_.assign(points.size(), 0u);
  drawNumber_ = 0;

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(Vec3)), points.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(GLuint)), indices_.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  // The same points with the triangles each draw picks.
  glGenVertexArrays(1, &pickedVao_);
  glGenBuffers(1, &pickedEbo_);
  glBindVertexArray(pickedVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pickedEbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindVertexArray(0);
}

void SeaGrid::release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (pickedEbo_) glDeleteBuffers(1, &pickedEbo_);
  if (pickedVao_) glDeleteVertexArrays(1, &pickedVao_);
  vao_ = vbo_ = ebo_ = pickedVao_ = pickedEbo_ = 0;
  cells_ = 0;
}

void SeaGrid::pickTriangles(int tile, bool far, const glm::mat4& viewProj, const Vec3& centre, const Sea& sea,
                            double time, int width, int height) {
  const GLuint* first = indices_.data() + tileFirst_[tile];
  const GLuint* end = indices_.data() + tileFirst_[tile + 1];
  if (!far) {
    picked_.insert(picked_.end(), first, end);
    return;
  }
  const int row = cells_ + 1;
  const auto windowAt = [&](GLuint point) -> const glm::vec3& {
    glm::vec3& w = window_[point];
    if (placedIn_[point] != drawNumber_) {
      placedIn_[point] = drawNumber_;
      const float gridX = float(int(point) % row) / float(cells_) - 0.5f;
      const float gridZ = float(int(point) / row) / float(cells_) - 0.5f;
      const glm::vec4 clip = viewProj * glm::vec4(placed(gridX, gridZ, centre, sea, time), 1.0f);
      // Behind or at the eye a corner has no place on the screen (z 0).
      w = clip.w > 1e-3f ? glm::vec3((clip.x / clip.w * 0.5f + 0.5f) * float(width),
                                     (clip.y / clip.w * 0.5f + 0.5f) * float(height), 1.0f)
                         : glm::vec3(0.0f);
    }
    return w;
  };
  for (const GLuint* t = first; t < end; t += 3) {
    const glm::vec3 &a = windowAt(t[0]), &b = windowAt(t[1]), &c = windowAt(t[2]);
    const bool placedAll = a.z != 0.0f && b.z != 0.0f && c.z != 0.0f;
    if (!placedAll || mayCoverPixelCentre(glm::vec2(a), glm::vec2(b), glm::vec2(c), width, height, kCornerSlack))
      picked_.insert(picked_.end(), t, t + 3);
  }
}

void SeaGrid::draw(const glm::mat4& viewProj, const Vec3& centre, const Sea& sea, double time, const Vec3& eye,
                   float clearRange, Water water, bool skipEmpty, int width, int height, GlState& gl) {
  if (!vao_) return;
  const float extent = sea.extent;
  // A little room around each tile, so that rounding never drops one that touches the view.
  const float lift = std::abs(sea.waveHeight) + 0.5f;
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
  picked_.clear();
  if (++drawNumber_ == 0) {  // wrapped round: no point counts as placed
    std::fill(placedIn_.begin(), placedIn_.end(), 0u);
    drawNumber_ = 1;
  }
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
      // The tiles a draw takes go in one draw, in the order of the grid: those
      // beyond the middle ring without the triangles that cover no pixel.
      if (skipEmpty) {
        pickTriangles(tile, ringOf(tx, tz) > 0, viewProj, centre, sea, time, width, height);
        continue;
      }
      // Tiles follow one another in the index buffer: neighbours in view go in one draw.
      if (runFirst < 0) runFirst = tileFirst_[tile];
      runEnd = tileFirst_[tile + 1];
    }
  flush();
  if (picked_.empty()) return;
  gl.bindVertexArray(pickedVao_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(picked_.size() * sizeof(GLuint)), picked_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(picked_.size()), GL_UNSIGNED_INT, nullptr);
  gl.countDraw(long(picked_.size() / 3));
}

}  // namespace tw
