#include "app/render/renderer_meshes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_access.hpp>

namespace tw {
namespace {

constexpr float kPi = 3.14159265f;

// Rings and segments of the round meshes. The full ones keep their outline
// round at any size on the screen; the small ones stand in for them below
// kSmallPixels, the blob (particles) below kBlobPixels.
constexpr int kFullRings = 16, kFullSegments = 24;
constexpr int kSmallRings = 8, kSmallSegments = 12;
constexpr int kBlobRings = 4, kBlobSegments = 6;
constexpr float kSmallPixels = 8.0f, kBlobPixels = 1.5f;

// The deepest a face of a round mesh lies inside the sphere through its
// corners, per unit radius: at the middle of a face by the equator, half a
// segment round and half a ring up.
float shortfall(int rings, int segments) {
  return 1.0f - std::cos(kPi / float(segments)) * std::cos(kPi / float(2 * rings));
}

MeshData boxData() {
  MeshData m;
  const Vec3 axes[3] = {kRight, kUp, kForward};
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 n = axes[axis] * side;
      const Vec3 u = axes[(axis + 1) % 3] * 0.5f;
      const Vec3 v = axes[(axis + 2) % 3] * 0.5f;
      const Vec3 c = n * 0.5f;
      const auto base = static_cast<GLuint>(m.vertices.size());
      for (const Vec3& p : {c - u - v, c + u - v, c + u + v, c - u + v}) m.vertices.push_back({p, n});
      if (side > 0.0f) m.quad(base, base + 1, base + 2, base + 3);
      else m.quad(base, base + 3, base + 2, base + 1);
    }
  return m;
}

// A sphere of diameter 1 in rings; for a capsule the upper half is lifted and
// the lower half lowered by `stretch`, the equator ring doubled between them.
MeshData roundData(float stretch, int kRings, int kSegments) {
  MeshData m;
  for (int ring = 0; ring <= kRings + 1; ++ring) {
    const int latitudeRing = ring <= kRings / 2 ? ring : ring - 1;
    const float theta = kPi * static_cast<float>(latitudeRing) / kRings;
    const float lift = ring <= kRings / 2 ? stretch : -stretch;
    for (int seg = 0; seg <= kSegments; ++seg) {
      const float phi = 2.0f * kPi * static_cast<float>(seg) / kSegments;
      const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      m.vertices.push_back({n * 0.5f + Vec3(0.0f, lift, 0.0f), n});
    }
  }
  const auto row = GLuint(kSegments + 1);
  for (GLuint ring = 0; ring <= GLuint(kRings); ++ring)
    for (GLuint seg = 0; seg < GLuint(kSegments); ++seg) {
      const GLuint a = ring * row + seg;
      m.quad(a, a + 1, a + row + 1, a + row);
    }
  return m;
}

MeshData cylinderData() {
  constexpr int kSegments = 24;
  MeshData m;
  for (int seg = 0; seg <= kSegments; ++seg) {
    const float phi = 2.0f * kPi * static_cast<float>(seg) / kSegments;
    const Vec3 n(std::cos(phi), 0.0f, std::sin(phi));
    m.vertices.push_back({n * 0.5f + Vec3(0.0f, 1.0f, 0.0f), n});
    m.vertices.push_back({n * 0.5f - Vec3(0.0f, 1.0f, 0.0f), n});
  }
  for (GLuint seg = 0; seg < kSegments; ++seg) m.quad(seg * 2, seg * 2 + 2, seg * 2 + 3, seg * 2 + 1);
  for (float side : {1.0f, -1.0f}) {
    const auto centre = static_cast<GLuint>(m.vertices.size());
    m.vertices.push_back({Vec3(0.0f, side, 0.0f), Vec3(0.0f, side, 0.0f)});
    for (int seg = 0; seg <= kSegments; ++seg) {
      const float phi = 2.0f * kPi * static_cast<float>(seg) / kSegments;
      m.vertices.push_back({Vec3(std::cos(phi) * 0.5f, side, std::sin(phi) * 0.5f), Vec3(0.0f, side, 0.0f)});
    }
    for (GLuint seg = 0; seg < kSegments; ++seg) {
      if (side > 0.0f) m.indices.insert(m.indices.end(), {centre, centre + 2 + seg, centre + 1 + seg});
      else m.indices.insert(m.indices.end(), {centre, centre + 1 + seg, centre + 2 + seg});
    }
  }
  return m;
}

// A cone of diameter 1 and height 1, its apex up, its base closed.
MeshData coneData() {
  constexpr int kSegments = 16;
  MeshData m;
  const float slope = 0.5f;  // the side's normal leans up by radius over height
  for (int seg = 0; seg <= kSegments; ++seg) {
    const float phi = 2.0f * kPi * static_cast<float>(seg) / kSegments;
    const Vec3 n = glm::normalize(Vec3(std::cos(phi), slope, std::sin(phi)));
    m.vertices.push_back({Vec3(0.0f, 0.5f, 0.0f), n});
    m.vertices.push_back({Vec3(std::cos(phi) * 0.5f, -0.5f, std::sin(phi) * 0.5f), n});
  }
  for (GLuint seg = 0; seg < kSegments; ++seg) m.indices.insert(m.indices.end(), {seg * 2, seg * 2 + 3, seg * 2 + 1});
  const auto centre = static_cast<GLuint>(m.vertices.size());
  m.vertices.push_back({Vec3(0.0f, -0.5f, 0.0f), -kUp});
  for (int seg = 0; seg <= kSegments; ++seg) {
    const float phi = 2.0f * kPi * static_cast<float>(seg) / kSegments;
    m.vertices.push_back({Vec3(std::cos(phi) * 0.5f, -0.5f, std::sin(phi) * 0.5f), -kUp});
  }
  for (GLuint seg = 0; seg < kSegments; ++seg) m.indices.insert(m.indices.end(), {centre, centre + 1 + seg, centre + 2 + seg});
  return m;
}

MeshData planeData() {
  MeshData m;
  for (const Vec3& p : {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)}) m.vertices.push_back({p, kUp});
  m.quad(0, 3, 2, 1);
  return m;
}

}  // namespace

MeshData meshData(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return boxData();
    case MeshKind::Sphere: return roundData(0.0f, kFullRings, kFullSegments);
    case MeshKind::Capsule: return roundData(0.5f, kFullRings, kFullSegments);
    case MeshKind::Cylinder: return cylinderData();
    case MeshKind::Plane: return planeData();
    case MeshKind::Cone: return coneData();
    case MeshKind::Blob: return roundData(0.0f, kBlobRings, kBlobSegments);
    case MeshKind::SmallSphere: return roundData(0.0f, kSmallRings, kSmallSegments);
    case MeshKind::SmallCapsule: return roundData(0.5f, kSmallRings, kSmallSegments);
  }
  return {};
}

MeshKind meshForSize(MeshKind kind, float pixelRadius) {
  if (kind == MeshKind::Sphere) {
    if (pixelRadius < kBlobPixels) return MeshKind::Blob;
    if (pixelRadius < kSmallPixels) return MeshKind::SmallSphere;
  }
  if (kind == MeshKind::Capsule && pixelRadius < kSmallPixels) return MeshKind::SmallCapsule;
  return kind;
}

float pixelRadius(const glm::mat4& model, const glm::mat4& viewProj, const Vec3& eye, float pixelsAtUnitDepth) {
  // The meshes fit in a unit box, so half the longest axis bounds the outline's radius.
  const float radius =
      0.5f * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  const Vec3 centre(model[3]);
  // A perspective projection's w is the depth along the view.
  const float depth = glm::dot(glm::row(viewProj, 3), glm::vec4(centre, 1.0f));
  const float distance = glm::length(centre - eye);
  if (depth <= radius || distance <= radius) return std::numeric_limits<float>::infinity();
  return radius * pixelsAtUnitDepth * distance / ((depth - radius) * depth);
}

float outlineShortfall(MeshKind kind) {
  switch (kind) {
    case MeshKind::Sphere:
    case MeshKind::Capsule: return shortfall(kFullRings, kFullSegments);
    case MeshKind::SmallSphere:
    case MeshKind::SmallCapsule: return shortfall(kSmallRings, kSmallSegments);
    case MeshKind::Blob: return shortfall(kBlobRings, kBlobSegments);
    default: return 0.0f;
  }
}

bool isClosed(MeshKind kind) { return kind != MeshKind::Plane; }

}  // namespace tw
