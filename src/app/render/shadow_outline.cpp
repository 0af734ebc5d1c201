#include "app/render/shadow_outline.h"

#include <algorithm>

namespace tw {
namespace {

// Twice the signed area of o-a-b: positive when it turns left.
float turn(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

ShadowOutline::ShadowOutline(const Vec3& lightDir, float level)
    : slopeX_(lightDir.x / lightDir.y), slopeZ_(lightDir.z / lightDir.y), level_(level) {}

void ShadowOutline::add(const std::vector<Vec3>& vertices, const glm::mat4& model, std::vector<Vec3>& triangles) {
  // A point p falls along the light to p - (p.y - level) / light.y * light:
  // on the plane, x and z move by the height times the light's slopes.
  points_.clear();
  for (const Vec3& v : vertices) {
    const Vec3 p(model * glm::vec4(v, 1.0f));
    const float height = p.y - level_;
    points_.emplace_back(p.x - slopeX_ * height, p.z - slopeZ_ * height);
  }
  // The convex outline by the monotone chain: lower then upper half, each
  // turning left, corners in a straight line left out.
  std::sort(points_.begin(), points_.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  hull_.clear();
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t start = hull_.size();
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const glm::vec2& p = pass == 0 ? points_[i] : points_[points_.size() - 1 - i];
      while (hull_.size() >= start + 2 && turn(hull_[hull_.size() - 2], hull_.back(), p) <= 0.0f) hull_.pop_back();
      hull_.push_back(p);
    }
    hull_.pop_back();  // each half's last corner starts the other
  }
  if (hull_.size() < 3) return;  // seen edge-on by the light: no area
  for (std::size_t i = 1; i + 1 < hull_.size(); ++i)
    for (const glm::vec2& c : {hull_[0], hull_[i], hull_[i + 1]}) triangles.emplace_back(c.x, level_, c.y);
}

}  // namespace tw
