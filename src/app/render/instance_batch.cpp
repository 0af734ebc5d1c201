#include "app/render/instance_batch.h"

#include <cstdint>

namespace tw {
namespace {

// Bytes from the start of an instance to each of its attributes: four matrix
// columns, three normal-matrix columns, the colour.
struct Layout {
  GLint size;
  std::size_t offset;
};

}  // namespace

void InstanceBatch::init() {
  if (!buffer_) glGenBuffers(1, &buffer_);
}

void InstanceBatch::release() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  clear();
}

void InstanceBatch::clear() {
  for (auto& list : byMesh_) list.clear();
}

void InstanceBatch::add(MeshKind mesh, const glm::mat4& model, const Vec3& color) { add(mesh, model, model, color); }

void InstanceBatch::add(MeshKind mesh, const glm::mat4& model, const glm::mat4& normalsFrom, const Vec3& color) {
  // Shapes are scaled along their own axes, so the inverse transpose keeps normals true.
  byMesh_[static_cast<std::size_t>(mesh)].push_back(
      Instance{model, glm::transpose(glm::inverse(glm::mat3(normalsFrom))), color});
}

bool InstanceBatch::empty() const {
  for (const auto& list : byMesh_)
    if (!list.empty()) return false;
  return true;
}

int InstanceBatch::draw(const std::array<Mesh, kMeshKinds>& meshes) {
  upload_.clear();
  for (const auto& list : byMesh_) upload_.insert(upload_.end(), list.begin(), list.end());
  if (upload_.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // A fresh store each pass: the driver need not wait for the last pass's draws.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(upload_.size() * sizeof(Instance)), upload_.data(), GL_STREAM_DRAW);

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
  int draws = 0;
  std::size_t first = 0;
  for (std::size_t m = 0; m < byMesh_.size(); ++m) {
    const std::size_t count = byMesh_[m].size();
    if (count == 0) continue;
    glBindVertexArray(meshes[m].vao);
    for (GLuint a = 0; a < kAttributes; ++a) {
      const GLuint location = kFirstAttribute + a;
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, layout[a].size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(std::uintptr_t(first * sizeof(Instance) + layout[a].offset)));
      glVertexAttribDivisor(location, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, meshes[m].indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++draws;
    first += count;
  }
  glBindVertexArray(0);
  return draws;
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
