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
  // the faces turned away from the camera keeps the far ones. The rectangle
  // takes the -y face's corners, x and z across and up the screen.
  GLuint indices[kBoxIndices + kQuadIndices] = {0, 2, 1, 0, 3, 2,   // -z
                                                4, 5, 6, 4, 6, 7,   // +z
                                                0, 4, 7, 0, 7, 3,   // -x
                                                1, 2, 6, 1, 6, 5,   // +x
                                                0, 1, 5, 0, 5, 4,   // -y
                                                3, 7, 6, 3, 6, 2,   // +y
                                                0, 5, 1, 0, 4, 5};  // the rectangle
  for (GLsizei i = 0; i < kBoxIndices + kQuadIndices; i += 3) std::swap(indices[i + 1], indices[i + 2]);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  for (Draw* d : {&boxDraw_, &quadDraw_}) {
    glGenVertexArrays(1, &d->vao);
    glGenBuffers(1, &d->buffer);
    glBindVertexArray(d->vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (d == &boxDraw_) glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    if (d == &boxDraw_) glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, d->buffer);
    for (GLuint a = 0; a < kAttributes; ++a) {
      const GLuint location = kFirstAttribute + a;
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(std::uintptr_t(a * sizeof(glm::vec4))));
      glVertexAttribDivisor(location, 1);
    }
    d->capacity = 0;
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ImpostorBatch::release() {
  for (GLuint* b : {&vbo_, &ebo_, &boxDraw_.buffer, &quadDraw_.buffer})
    if (*b) glDeleteBuffers(1, b);
  for (GLuint* a : {&boxDraw_.vao, &quadDraw_.vao})
    if (*a) glDeleteVertexArrays(1, a);
  vbo_ = ebo_ = 0;
  boxDraw_ = Draw{};
  quadDraw_ = Draw{};
  boxes_.clear();
  quads_.clear();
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
  Instance instance{m,
                    {glm::vec4(toShape[0], color.r), glm::vec4(toShape[1], color.g), glm::vec4(toShape[2], color.b)},
                    glm::vec4(eyeInShape, float(static_cast<int>(round)))};
  // The rectangle the box's corners cover on the screen, at the depth of the
  // nearest (the fragments write their own); the box itself when a corner
  // lies in front of the near plane, where the rectangle would not hold.
  const float halfHeight = round == Round::Sphere ? 0.5f : 1.0f;
  const glm::mat4 toClip = viewProj_ * m;
  glm::vec2 low(1e30f), high(-1e30f);
  float nearest = 1e30f;
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 c = toClip * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? halfHeight : -halfHeight, i & 4 ? 0.5f : -0.5f, 1.0f);
    if (c.z < -c.w) {
      boxes_.push_back(instance);
      return;
    }
    const glm::vec3 ndc = glm::vec3(c) / c.w;
    low = glm::min(low, glm::vec2(ndc));
    high = glm::max(high, glm::vec2(ndc));
    nearest = std::min(nearest, ndc.z);
  }
  if (low.x > 1.0f || low.y > 1.0f || high.x < -1.0f || high.y < -1.0f || nearest > 1.0f) return;  // off the screen
  instance.model[0] = glm::vec4(low, high);
  instance.model[1] = glm::vec4(nearest, 0.0f, 0.0f, 0.0f);
  quads_.push_back(instance);
}

void ImpostorBatch::upload(GlState& gl, Draw& d, const std::vector<Instance>& instances) {
  gl.bindArrayBuffer(d.buffer);
  if (instances.size() > d.capacity) {
    d.capacity = instances.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.capacity * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data());
  gl.bindVertexArray(d.vao);
}

void ImpostorBatch::draw(GlState& gl, GLint quadUniform) {
  if (!boxes_.empty()) {
    gl.enable(GL_CULL_FACE, true);
    upload(gl, boxDraw_, boxes_);
    gl.uniform(quadUniform, 0.0f);
    glDrawElementsInstanced(GL_TRIANGLES, kBoxIndices, GL_UNSIGNED_INT, nullptr, GLsizei(boxes_.size()));
    gl.countDraw(long(kBoxIndices / 3) * long(boxes_.size()));
  }
  if (!quads_.empty()) {
    gl.enable(GL_CULL_FACE, false);  // a rectangle on the screen has no back to cull, whichever way it winds
    upload(gl, quadDraw_, quads_);
    gl.uniform(quadUniform, 1.0f);
    glDrawElementsInstanced(GL_TRIANGLES, kQuadIndices, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::uintptr_t(kBoxIndices * sizeof(GLuint))), GLsizei(quads_.size()));
    gl.countDraw(long(kQuadIndices / 3) * long(quads_.size()));
  }
}

}  // namespace tw
