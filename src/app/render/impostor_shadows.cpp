/*
 * Collects the shadows of round shapes as triangles on the plane and draws them all in one call.
 * add() hands a box's corners to the outline, then pairs each flattened point with its place in
 * the shape's space, where the fragment stage tests it. Triangles pile up in vertices_ until
 * clear(), so a frame runs clear(), add() for each shape, then draw().
 */
#include "app/render/impostor_shadows.h"

#include <cstddef>
#include <cstdint>

namespace tw {

void ImpostorShadows::init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(std::uintptr_t(offset)); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, world)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, inShape)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, alongKind)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ImpostorShadows::release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = 0;
  clear();
}

void ImpostorShadows::add(ImpostorBatch::Round round, const glm::mat4& model, const Vec3& lightDir,
                          ShadowOutline& outline) {
  // The box the impostor is drawn in: side 1, twice as tall for the long shapes.
  const float halfHeight = round == ImpostorBatch::Round::Sphere ? 0.5f : 1.0f;
  static const std::vector<Vec3> kSquare = {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f},
                                            {-0.5f, 0.0f, 0.5f}};
  corners_.clear();
  for (float y : {-halfHeight, halfHeight})
    for (const Vec3& c : kSquare) corners_.emplace_back(c.x, y, c.z);
  flat_.clear();
  outline.add(corners_, model, flat_);
  if (flat_.empty()) return;
  // Undoes the scale and turn, so the model needs an inverse: no axis may be scaled to zero.
  // Points lose the translation first; the light's direction has none to lose, and keeps whatever
  // length results.
  const glm::mat3 toShape = glm::inverse(glm::mat3(model));
  const glm::vec4 alongKind(toShape * lightDir, float(static_cast<int>(round)));
  for (const Vec3& p : flat_) vertices_.push_back({p, toShape * (p - Vec3(model[3])), alongKind});
}

void ImpostorShadows::draw(GlState& gl) {
  if (vertices_.empty()) return;
  gl.bindVertexArray(vao_);
  gl.bindArrayBuffer(vbo_);
  // The store is sized afresh at each draw, so no capacity is tracked.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  gl.countDraw(long(vertices_.size() / 3));
}

}  // namespace tw
