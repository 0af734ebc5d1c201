#pragma once
// The shapes of one pass grouped by mesh, so that each mesh is drawn once,
// instanced, however many objects use it. The software rasteriser pays for
// every draw (state set-up and a copy of the uniforms), which a scene of many
// small parts multiplies.
//
// Each instance carries its model matrix, the matrix that turns its normals
// and its colour, read by the shape shader as vertex attributes 2 to 9 (see
// kFirstAttribute). Each mesh has a buffer of its own for them, which its
// vertex array reads from the start: a pass only writes the instances into
// it, and the buffer is made larger only when a pass needs more room than
// it ever did. Within one mesh the instances keep the order they were added in.

#include <array>
#include <cstddef>
#include <vector>

#include "app/render/gl.h"
#include "app/render/looks.h"
#include "app/render/renderer_state.h"
#include "platform/core/math.h"

namespace tw {

class InstanceBatch {
 public:
  // The first vertex attribute an instance uses, and how many it takes.
  static constexpr GLuint kFirstAttribute = 2;
  static constexpr GLuint kAttributes = 8;

  // A mesh as the renderer holds it; a closed one is drawn with the faces
  // that turn away from the camera culled.
  struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    bool closed = false;
  };

  // Create the instance buffers and point each mesh's vertex array at its
  // own; the context must be current.
  void init(const std::array<Mesh, kMeshKinds>& meshes);
  void release();

  void clear();
  // A shape drawn with `model`.
  void add(MeshKind mesh, const glm::mat4& model, const Vec3& color);
  bool empty() const;

  // Upload and draw every mesh that has instances, with the program already in use.
  void draw(const std::array<Mesh, kMeshKinds>& meshes, GlState& gl);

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
  std::array<GLuint, kMeshKinds> buffers_{};
  std::array<std::size_t, kMeshKinds> capacity_{};  // instances each buffer has room for
};

}  // namespace tw
