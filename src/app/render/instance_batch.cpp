#include "app/render/instance_batch.h"

#include <cstdint>

namespace tw {

void InstanceBatch::init(const std::array<Mesh, kMeshKinds>& meshes) {
  // Bytes from the start of an instance to each of its attributes: four
  // matrix columns, three normal-matrix columns, the colour.
  struct Layout {
    GLint size;
    std::size_t offset;
  };
  const Layout layout[kAttributes] = {
      {4, offsetof(Instance, model)},
      {4, offsetof(Instance, model) + sizeof(glm::vec4)},
      {4, offsetof(Instance, model) + 2 * sizeof(glm::vec4)},
      {4, offsetof(Instance, model) + 3 * sizeof(glm::vec4)},
      {3, offsetof(Instance, normal)},
      {3, offsetof(Instance, normal) + sizeof(glm::vec3)},
      {3, offsetof(Instance, normal) + 2 * sizeof(glm::vec3)},
      {3, offsetof(Instance, color)},
  };
  glGenBuffers(GLsizei(buffers_.size()), buffers_.data());
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    glBindVertexArray(meshes[m].vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[m]);
    for (GLuint a = 0; a < kAttributes; ++a) {
      const GLuint location = kFirstAttribute + a;
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, layout[a].size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(std::uintptr_t(layout[a].offset)));
      glVertexAttribDivisor(location, 1);
    }
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  capacity_ = {};
}

void InstanceBatch::release() {
  if (buffers_[0]) glDeleteBuffers(GLsizei(buffers_.size()), buffers_.data());
  buffers_ = {};
  capacity_ = {};
  clear();
}

void InstanceBatch::clear() {
  for (auto& list : byMesh_) list.clear();
}

void InstanceBatch::add(MeshKind mesh, const glm::mat4& model, const Vec3& color) {
  // Every mesh is its own mirror image across x = 0, so a mirrored shape is
  // the same shape with its x turned round; turned, its faces wind as every
  // other shape's do and culling keeps the right ones.
  glm::mat4 m = model;
  if (glm::determinant(glm::mat3(model)) < 0.0f) m[0] = -m[0];
  // Shapes are scaled along their own axes, so the inverse transpose keeps normals true.
  byMesh_[static_cast<std::size_t>(mesh)].push_back(Instance{m, glm::transpose(glm::inverse(glm::mat3(m))), color});
}

bool InstanceBatch::empty() const {
  for (const auto& list : byMesh_)
    if (!list.empty()) return false;
  return true;
}

void InstanceBatch::draw(const std::array<Mesh, kMeshKinds>& meshes, GlState& gl) {
  for (std::size_t m = 0; m < byMesh_.size(); ++m) {
    const std::vector<Instance>& list = byMesh_[m];
    if (list.empty()) continue;
    gl.bindArrayBuffer(buffers_[m]);
    if (list.size() > capacity_[m]) {
      // Room for twice as many: the store is sized again only a few times in a run.
      capacity_[m] = list.size() * 2;
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_[m] * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(list.size() * sizeof(Instance)), list.data());
    gl.bindVertexArray(meshes[m].vao);
    gl.enable(GL_CULL_FACE, meshes[m].closed);
    glDrawElementsInstanced(GL_TRIANGLES, meshes[m].indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(list.size()));
    gl.countDraw(long(meshes[m].indexCount / 3) * long(list.size()));
  }
}

void InstanceBatch::setPlainInstance(const Vec3& color) {
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttrib4f(kFirstAttribute + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                     c == 3 ? 1.0f : 0.0f);
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttrib3f(kFirstAttribute + 4 + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f);
  glVertexAttrib3f(kFirstAttribute + 7, color.r, color.g, color.b);
}

}  // namespace tw
