// A shadow drawn as the outline of its shape's flattened vertices must cover
// exactly what the shape's lit faces, flattened, would: no more, no less.

#include "app/render/shadow_outline.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "app/render/renderer_meshes.h"

namespace tw {
namespace {

float signedArea(const Vec3& a, const Vec3& b, const Vec3& c) {
  return 0.5f * ((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
}

TEST(ShadowOutline, CoversWhatTheLitFacesFlattenedCoverForEveryMeshAndPose) {
  const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder,
                            MeshKind::Cone, MeshKind::SmallSphere, MeshKind::SmallCapsule};
  const Vec3 lights[] = {glm::normalize(Vec3(-0.35f, 0.85f, -0.45f)), Vec3(0.0f, 1.0f, 0.0f),
                         glm::normalize(Vec3(0.9f, 0.3f, 0.1f))};
  // Turned, stretched, far from the origin, and reaching below the plane.
  const glm::mat4 poses[] = {
      glm::mat4(1.0f),
      glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(3.0f, 1.5f, -2.0f)), 0.7f, glm::normalize(Vec3(1, 2, 3))),
                 Vec3(0.4f, 1.3f, 2.2f)),
      glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(-40.0f, 0.1f, 25.0f)), 2.1f, Vec3(0, 0, 1)),
                 Vec3(1.0f, 0.05f, 0.6f)),
  };
  const float level = 0.02f;
  for (MeshKind kind : kinds)
    for (const Vec3& light : lights)
      for (const glm::mat4& pose : poses) {
        SCOPED_TRACE(testing::Message() << "mesh " << int(kind) << ", light " << light.x << " " << light.y);
        const MeshData mesh = meshData(kind);
        const auto flatten = [&](const Vec3& v) {
          const Vec3 p(pose * glm::vec4(v, 1.0f));
          return p - light * ((p.y - level) / light.y);
        };
        std::vector<Vec3> vertices;
        for (const MeshData::Vertex& v : mesh.vertices) vertices.push_back(v.position);
        std::vector<Vec3> fan;
        ShadowOutline(light, level).add(vertices, pose, fan);
        ASSERT_EQ(fan.size() % 3, 0u);
        ASSERT_GE(fan.size(), 3u);

        // The lit faces of a closed convex mesh, flattened, tile its shadow once.
        float lit = 0.0f;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
          const Vec3 a = flatten(mesh.vertices[mesh.indices[t]].position);
          const Vec3 b = flatten(mesh.vertices[mesh.indices[t + 1]].position);
          const Vec3 c = flatten(mesh.vertices[mesh.indices[t + 2]].position);
          lit += std::abs(signedArea(a, b, c));
        }
        lit *= 0.5f;  // the faces turned away tile it once more
        float outline = 0.0f, wound = 0.0f;
        for (std::size_t t = 0; t < fan.size(); t += 3) {
          for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(fan[t + k].y, level);
          const float area = signedArea(fan[t], fan[t + 1], fan[t + 2]);
          outline += std::abs(area);
          wound += area;
        }
        EXPECT_NEAR(outline, lit, 2e-4f * lit);
        EXPECT_NEAR(std::abs(wound), outline, 1e-4f * outline);  // one fan, no folds

        // And every flattened vertex lies within it (left of every outline edge).
        std::vector<Vec3> corners = {fan[0], fan[1]};
        for (std::size_t t = 0; t < fan.size(); t += 3) corners.push_back(fan[t + 2]);
        const float side = wound > 0.0f ? 1.0f : -1.0f;
        for (const MeshData::Vertex& v : mesh.vertices) {
          const Vec3 p = flatten(v.position);
          for (std::size_t i = 0; i < corners.size(); ++i)
            ASSERT_GE(side * signedArea(corners[i], corners[(i + 1) % corners.size()], p), -1e-4f);
        }
      }
}

TEST(ShadowOutline, AShapeFlattenedToALineCastsNothing) {
  // A box squashed flat along the light leaves a line on the plane.
  std::vector<Vec3> vertices;
  for (const MeshData::Vertex& v : meshData(MeshKind::Box).vertices) vertices.push_back(v.position);
  std::vector<Vec3> fan;
  ShadowOutline(Vec3(0.0f, 1.0f, 0.0f), 0.0f).add(vertices, glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, 0.0f)), fan);
  EXPECT_TRUE(fan.empty());
}

}  // namespace
}  // namespace tw
