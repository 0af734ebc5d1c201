// The renderer culls the faces of closed meshes that turn away from the
// camera, so every closed mesh must be sealed and wind each face outwards;
// a face wound inwards would vanish, a gap would show the inside.

#include "app/render/renderer_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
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
                            MeshKind::Cone, MeshKind::Blob};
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

}  // namespace
}  // namespace tw
