#pragma once
// The shadows of spheres, capsules and cylinders on a level plane, cast the
// way the impostors are drawn: each shape sends the outline of its box
// flattened along the light (a few triangles, where the outline of its
// mesh took a few dozen), and the fragment shader keeps the points whose line
// towards the light meets the round shape, in the shape's own space.

#include <vector>

#include "app/render/gl.h"
#include "app/render/impostor_batch.h"
#include "app/render/renderer_state.h"
#include "app/render/shadow_outline.h"
#include "platform/core/math.h"

namespace tw {

class ImpostorShadows {
 public:
  // Create the vertex array and buffer; the context must be current.
  void init();
  void release();

  void clear() { vertices_.clear(); }
  // The shadow of a shape drawn with `model`, flattened by `outline` along
  // `lightDir` (towards the light).
  void add(ImpostorBatch::Round round, const glm::mat4& model, const Vec3& lightDir, ShadowOutline& outline);
  bool empty() const { return vertices_.empty(); }

  // Upload and draw them, with the impostor shadow program already in use.
  void draw(GlState& gl);

 private:
  // A corner on the plane, the same point in the shape's space, and the
  // light's direction there with the kind in w.
  struct Vertex {
    Vec3 world;
    Vec3 inShape;
    glm::vec4 alongKind;
  };
  std::vector<Vertex> vertices_;
  std::vector<Vec3> corners_, flat_;  // kept between shapes for their storage
  GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace tw
