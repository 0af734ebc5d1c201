#pragma once
// The shapes of one pass grouped by mesh, so that each mesh is drawn once,
// instanced, however many objects use it: one buffer upload a pass and one
// draw a mesh. The software rasteriser pays for every draw (state set-up and
// a copy of the uniforms), which a scene of many small parts multiplies.
//
// Each instance carries its model matrix, the matrix that turns its normals
// and its colour, read by the shape shader as vertex attributes 2 to 9 (see
// kInstanceAttributes). Within one mesh the instances keep the order they
// were added in.

#include <array>
#include <cstddef>
#include <vector>

#include "app/render/gl.h"
#include "app/render/looks.h"
#include "platform/core/math.h"

namespace tw {

class InstanceBatch {
 public:
  // The first vertex attribute an instance uses, and how many it takes.
  static constexpr GLuint kFirstAttribute = 2;
  static constexpr GLuint kAttributes = 8;

  // A mesh as the renderer holds it.
  struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };

  // Create the instance buffer; the context must be current.
  void init();
  void release();

  void clear();
  // A shape drawn with `model`; its normals turn with `normalsFrom` (the
  // model itself, or, for a flattened shadow, the shape's unflattened model).
  void add(MeshKind mesh, const glm::mat4& model, const Vec3& color);
  void add(MeshKind mesh, const glm::mat4& model, const glm::mat4& normalsFrom, const Vec3& color);
  bool empty() const;

  // Upload and draw every mesh that has instances, with the program already in use.
  // Returns the number of draws made.
  int draw(const std::array<Mesh, kMeshKinds>& meshes);

  // Give a VAO that draws without instances (lines) the values of one
  // instance at the identity with this colour.
  static void setPlainInstance(const Vec3& color);

 private:
  struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    Vec3 color;
  };
  std::array<std::vector<Instance>, kMeshKinds> byMesh_;
  std::vector<Instance> upload_;  // kept between passes for its storage
  GLuint buffer_ = 0;
};

}  // namespace tw
