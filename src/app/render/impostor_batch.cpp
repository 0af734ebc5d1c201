#include "app/render/impostor_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tw {

void ImpostorBatch::init() {
  // A box of side 1 about the origin; the capsule's and the cylinder's are
  // stretched to height 2 by the vertex shader.
  const Vec3 corners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                           {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
  // Each face counter-clockwise seen from outside, then turned round: culling
  // the faces turned away from the camera keeps the far ones.
  GLuint indices[kBoxIndices] = {0, 2, 1, 0, 3, 2,   // -z
                                       4, 5, 6, 4, 6, 7,   // +z
                                       0, 4, 7, 0, 7, 3,   // -x
                                       1, 2, 6, 1, 6, 5,   // +x
                                       0, 1, 5, 0, 5, 4,   // -y
                                       3, 7, 6, 3, 6, 2};  // +y
  for (GLsizei i = 0; i < kBoxIndices; i += 3) std::swap(indices[i + 1], indices[i + 2]);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (GLuint a = 0; a < kAttributes; ++a) {
    const GLuint location = kFirstAttribute + a;
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(std::uintptr_t(a * sizeof(glm::vec4))));
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  capacity_ = 0;
}

void ImpostorBatch::release() {
  for (GLuint* b : {&vbo_, &ebo_, &buffer_})
    if (*b) glDeleteBuffers(1, b);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ebo_ = buffer_ = 0;
  capacity_ = 0;
  clear();
}

bool ImpostorBatch::contains(Round round, const Vec3& p) {
  switch (round) {
    case Round::Sphere: return glm::dot(p, p) < 0.25f;
    case Round::Capsule: {
      const Vec3 off = p - Vec3(0.0f, std::clamp(p.y, -0.5f, 0.5f), 0.0f);
      return glm::dot(off, off) < 0.25f;
    }
    case Round::Cylinder: return std::abs(p.y) < 1.0f && p.x * p.x + p.z * p.z < 0.25f;
  }
  return false;
}

void ImpostorBatch::add(Round round, const glm::mat4& model, const Vec3& color, const Vec3& eye) {
  // The shapes are their own mirror images across x = 0: a mirrored one is
  // drawn with its x turned round, so its box winds as every other's.
  glm::mat4 m = model;
  if (glm::determinant(glm::mat3(model)) < 0.0f) m[0] = -m[0];
  const glm::mat3 toShape = glm::inverse(glm::mat3(m));
  const Vec3 eyeInShape = toShape * (eye - Vec3(m[3]));
  if (contains(round, eyeInShape)) return;
  instances_.push_back(Instance{m,
                                {glm::vec4(toShape[0], color.r), glm::vec4(toShape[1], color.g),
                                 glm::vec4(toShape[2], color.b)},
                                glm::vec4(eyeInShape, float(static_cast<int>(round)))});
}

void ImpostorBatch::draw(GlState& gl) {
  if (instances_.empty()) return;
  gl.bindArrayBuffer(buffer_);
  if (instances_.size() > capacity_) {
    capacity_ = instances_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data());
  gl.bindVertexArray(vao_);
  gl.enable(GL_CULL_FACE, true);
  glDrawElementsInstanced(GL_TRIANGLES, kBoxIndices, GL_UNSIGNED_INT, nullptr, GLsizei(instances_.size()));
  gl.countDraw(long(kBoxIndices / 3) * long(instances_.size()));
}

}  // namespace tw
