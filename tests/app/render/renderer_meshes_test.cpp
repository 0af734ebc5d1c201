// The renderer culls the faces of closed meshes that turn away from the
// camera, so every closed mesh must be sealed and wind each face outwards;
// a face wound inwards would vanish, a gap would show the inside.

#include "app/render/renderer_meshes.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace tw {
namespace {

using Point = std::tuple<long, long, long>;

// Positions rounded, so that vertices repeated at a seam or a rim meet.
Point at(const Vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(RendererMeshes, EveryClosedMeshIsSealedAndWindsItsFacesOutwards) {
  const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder,
                            MeshKind::Cone, MeshKind::Blob, MeshKind::SmallSphere, MeshKind::SmallCapsule};
  for (MeshKind kind : kinds) {
    SCOPED_TRACE(int(kind));
    ASSERT_TRUE(isClosed(kind));
    const MeshData mesh = meshData(kind);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Each directed edge of a sealed surface is met once the other way round.
    std::map<std::pair<Point, Point>, int> edges;
    int inwards = 0, faces = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      const MeshData::Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                      &mesh.vertices[mesh.indices[t + 2]]};
      const Vec3 face = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
      if (glm::length(face) < 1e-6f) continue;  // a sliver at a pole covers nothing
      ++faces;
      if (glm::dot(face, v[0]->normal + v[1]->normal + v[2]->normal) <= 0.0f) ++inwards;
      for (int e = 0; e < 3; ++e) {
        const Point a = at(v[e]->position), b = at(v[(e + 1) % 3]->position);
        ++edges[{a, b}];
        --edges[{b, a}];
      }
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(inwards, 0);
    int open = 0;
    for (const auto& [edge, balance] : edges) open += balance != 0;
    EXPECT_EQ(open, 0);
  }
  EXPECT_FALSE(isClosed(MeshKind::Plane));
}

// A small round shape takes a mesh of fewer faces only while its outline
// stays within a third of a pixel of the full mesh's; the bound each mesh
// claims is checked against its faces.
TEST(RendererMeshes, SmallRoundShapesTakeCoarserMeshesOnlyWhereTheOutlineHolds) {
  for (MeshKind sphere : {MeshKind::Sphere, MeshKind::SmallSphere, MeshKind::Blob}) {
    SCOPED_TRACE(int(sphere));
    const MeshData mesh = meshData(sphere);
    float nearest = 1.0f;  // the least distance from the centre to a face's plane
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vec3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                 c = mesh.vertices[mesh.indices[t + 2]].position;
      const Vec3 face = glm::cross(b - a, c - a);
      if (glm::length(face) < 1e-6f) continue;
      nearest = std::min(nearest, std::abs(glm::dot(glm::normalize(face), a)));
    }
    EXPECT_GE(nearest, 0.5f * (1.0f - outlineShortfall(sphere)) - 1e-5f);
  }
  for (MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Box, MeshKind::Cylinder}) {
    bool coarser = false;
    for (float radius = 0.25f; radius < 64.0f; radius *= 1.1f) {
      SCOPED_TRACE(testing::Message() << int(kind) << " at " << radius << " px");
      const MeshKind drawn = meshForSize(kind, radius);
      EXPECT_LE((outlineShortfall(drawn) - outlineShortfall(kind)) * radius, 1.0f / 3.0f);
      if (drawn != kind) {
        coarser = true;
        EXPECT_LT(meshData(drawn).indices.size(), meshData(kind).indices.size());
      }
    }
    EXPECT_EQ(coarser, kind == MeshKind::Sphere || kind == MeshKind::Capsule) << int(kind);
    EXPECT_EQ(meshForSize(kind, std::numeric_limits<float>::infinity()), kind);
  }
}

// The radius on the screen: the size over the depth, larger off the middle of
// the view, and unbounded for a shape at or behind the eye.
TEST(RendererMeshes, PixelRadiusFollowsSizeDepthAndPlaceInTheView) {
  const Vec3 eye(0.0f, 2.0f, 0.0f);
  const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
                             glm::lookAt(eye, eye + Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 1.0f, 0.0f));
  const float f = 1.0f / std::tan(glm::radians(30.0f)) * 360.0f;  // 720 px high
  const auto ball = [&](Vec3 at, float size) { return glm::scale(glm::translate(glm::mat4(1.0f), at), Vec3(size)); };
  const float ahead = pixelRadius(ball(eye + Vec3(0, 0, -20), 1.0f), viewProj, eye, f);
  EXPECT_NEAR(ahead, 0.5f * f / 19.5f, 0.01f);
  EXPECT_NEAR(pixelRadius(ball(eye + Vec3(0, 0, -40), 2.0f), viewProj, eye, f), 1.0f * f / 39.0f, 0.01f);
  // Stretched shapes count by their longest axis.
  EXPECT_NEAR(pixelRadius(glm::scale(ball(eye + Vec3(0, 0, -20), 1.0f), Vec3(0.2f, 1.0f, 0.2f)), viewProj, eye, f),
              ahead, 0.01f);
  EXPECT_GT(pixelRadius(ball(eye + Vec3(12, 0, -20), 1.0f), viewProj, eye, f), ahead);
  EXPECT_TRUE(std::isinf(pixelRadius(ball(eye + Vec3(0, 0, 5), 1.0f), viewProj, eye, f)));
  EXPECT_TRUE(std::isinf(pixelRadius(ball(eye + Vec3(0.1f, 0, -0.2f), 1.0f), viewProj, eye, f)));
}

}  // namespace
}  // namespace tw
