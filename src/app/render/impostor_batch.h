#pragma once
// Spheres, capsules and cylinders drawn as ray-cast impostors: each shape sends only the
// box that holds it (a dozen triangles, of which the rasteriser keeps the six
// facing away from the camera), and the fragment shader meets the pixel's
// view ray with the round shape in the shape's own space, where it is the
// sphere, capsule or cylinder of diameter 1 the meshes are built at. Scaled shapes,
// ellipsoids and stretched capsules, come out exact; a miss is discarded and
// a hit writes its own depth, so overlapping shapes (a bush's balls) cut each
// other where they meet. The capsule's and the cylinder's boxes are twice as tall.
//
// Most shapes send just the rectangle their box covers on the screen, two
// triangles (the rasteriser holds every triangle it bins until the frame is
// drawn); one whose box reaches in front of the near plane sends the box
// itself, its far faces rather than its near ones: they cover the same pixels
// from outside the box and still cover them when the eye is inside it.

#include <cstddef>
#include <vector>

#include "app/render/gl.h"
#include "app/render/renderer_state.h"
#include "platform/core/math.h"

namespace tw {

class ImpostorBatch {
 public:
  enum class Round { Sphere, Capsule, Cylinder };
  // The box's corners come in at attribute 0; an instance takes the next kAttributes.
  static constexpr GLuint kFirstAttribute = 1;
  static constexpr GLuint kAttributes = 8;
  static constexpr GLsizei kBoxIndices = 36;
  static constexpr GLsizei kQuadIndices = 6;  // after the box's

  // Create the box, its vertex array and the instance buffer; the context must be current.
  void init();
  void release();

  // Start a frame seen through `viewProj`.
  void clear(const glm::mat4& viewProj) {
    viewProj_ = viewProj;
    boxes_.clear();
    quads_.clear();
  }
  // A shape drawn with `model`, seen from `eye` (in the world). One with the
  // eye inside it is left out: every face of its mesh would be turned away
  // and culled, so it shows nothing, not even the inside of its far end.
  void add(Round round, const glm::mat4& model, const Vec3& color, const Vec3& eye);
  // Whether `p`, in the shape's space, lies inside the unit shape.
  static bool contains(Round round, const Vec3& p);
  bool empty() const { return boxes_.empty() && quads_.empty(); }
  std::size_t boxes() const { return boxes_.size(); }
  std::size_t quads() const { return quads_.size(); }

  // Upload and draw every instance, with the impostor program already in use;
  // `quadUniform` tells its vertex stage which of the two it is given.
  void draw(GlState& gl, GLint quadUniform);

 private:
  // The model matrix places the box (a rectangle's corners in normalised
  // device coordinates and its depth take its first two columns instead);
  // the inverse of its turning part (its columns in xyz, the colour in w) and
  // the eye in the shape's space (the kind in w) are all the fragments need.
  struct Instance {
    glm::mat4 model;
    glm::vec4 toShape[3];
    glm::vec4 eyeKind;
  };
  // One instanced draw: its vertex array reads the instances from `buffer`.
  struct Draw {
    GLuint vao = 0, buffer = 0;
    std::size_t capacity = 0;
  };
  void upload(GlState& gl, Draw& d, const std::vector<Instance>& instances);
  glm::mat4 viewProj_{1.0f};
  std::vector<Instance> boxes_, quads_;
  Draw boxDraw_, quadDraw_;
  GLuint vbo_ = 0, ebo_ = 0;
};

}  // namespace tw
