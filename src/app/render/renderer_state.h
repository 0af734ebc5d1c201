#pragma once
// The OpenGL state the renderer sets, remembered so that what is already in
// force is not set again, and counted: a frame's draw calls, the state
// changes it made and the uniform values it uploaded. The software
// rasteriser pays for each state change (it rebuilds its set-up for the next
// draw), so the renderer sets state only through here.
//
// Other code may change the same state between frames (the HUD's backend
// does, and restores it), so each frame starts with forget(). Uniform values
// belong to their program and outlive the frame; only forgetUniforms() drops them.

#include <vector>

#include "app/render/gl.h"
#include "platform/core/math.h"

namespace tw {

// The passes of the 3D view whose triangles are counted apart.
enum class DrawPass { Shapes, Shadows, Sea, Sky, kCount };

// What one frame of the 3D view asked of OpenGL.
struct DrawCounts {
  int draws = 0;
  int stateChanges = 0;   // capabilities, depth, blend, stencil, winding, program, vertex array, buffer
  int uniformUploads = 0;
  // Triangles sent by each pass, before culling and clipping: the software
  // rasteriser holds what it bins of them until the frame is drawn.
  long triangles[int(DrawPass::kCount)] = {};
};

class GlState {
 public:
  // The state in force is unknown: the next request of each kind is made.
  void forget();
  void forgetUniforms() { uniforms_.clear(); }

  void enable(GLenum capability, bool on);  // GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST or GL_CULL_FACE
  void depthMask(bool write);
  void depthFunc(GLenum func);
  void blendFunc(GLenum source, GLenum destination);
  void stencil(GLenum func, GLint reference, GLenum onPass);  // mask 0xFF; a failing test keeps the value
  void frontFace(GLenum winding);
  void useProgram(GLuint program);
  void bindVertexArray(GLuint vao);
  void bindArrayBuffer(GLuint buffer);

  // Uniforms of the program in use, uploaded only when the value changes.
  void uniform(GLint location, float v);
  void uniform(GLint location, const Vec3& v);
  void uniform(GLint location, const glm::vec4& v);
  void uniform(GLint location, const glm::mat4& m);
  void uniform(GLint location, const glm::vec2* v, int count);  // an array of up to 8

  // The pass the draws that follow belong to.
  void setPass(DrawPass pass) { pass_ = pass; }
  void countDraw(long triangles = 0) {
    ++counts_.draws;
    counts_.triangles[int(pass_)] += triangles;
  }
  // The counts since the last call, which starts them again.
  DrawCounts takeCounts();

 private:
  enum Capability { Blend, DepthTest, StencilTest, CullFace, kCapabilities };
  struct Uniform {
    GLuint program;
    GLint location;
    int size;
    float values[16];
  };
  template <typename Set>
  void update(GLuint& held, GLuint value, Set set);
  // Whether the value differs from the one remembered (and remembers it).
  bool changed(GLint location, const float* values, int size);

  // kUnknown stands for a value not known to be in force.
  static constexpr GLuint kUnknown = ~0u;
  GLuint enabled_[kCapabilities] = {kUnknown, kUnknown, kUnknown, kUnknown};
  GLuint depthMask_ = kUnknown, depthFunc_ = kUnknown, blendSource_ = kUnknown, blendDestination_ = kUnknown;
  GLuint stencilFunc_ = kUnknown, stencilPass_ = kUnknown, frontFace_ = kUnknown;
  GLint stencilReference_ = 0;
  GLuint program_ = kUnknown, vao_ = kUnknown, arrayBuffer_ = kUnknown;
  std::vector<Uniform> uniforms_;
  DrawCounts counts_;
  DrawPass pass_ = DrawPass::Shapes;
};

}  // namespace tw
