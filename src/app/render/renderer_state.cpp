/*
 * Keeps the last value set for each piece of OpenGL state and makes the GL call only when a
 * request differs from it. A blend or stencil function spans two values, so those are compared as
 * a pair. Uniforms pass through changed(), which remembers them by program and location, so
 * useProgram() has to come before the uniforms meant for that program. Calls that get through are
 * counted until takeCounts() hands the totals over.
 */
#include "app/render/renderer_state.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace tw {

// stencilReference_ needs no reset: with stencilFunc_ unknown, the next stencil() sets function
// and reference together.
void GlState::forget() {
  for (GLuint& e : enabled_) e = kUnknown;
  depthMask_ = depthFunc_ = blendSource_ = blendDestination_ = stencilFunc_ = stencilPass_ = frontFace_ = kUnknown;
  program_ = vao_ = arrayBuffer_ = kUnknown;
}

void GlState::enable(GLenum capability, bool on) {
  // Whatever is not one of the first three capabilities lands in the CullFace slot, so a new one
  // needs its own slot first.
  const int index = capability == GL_BLEND          ? Blend
                    : capability == GL_DEPTH_TEST   ? DepthTest
                    : capability == GL_STENCIL_TEST ? StencilTest
                                                    : CullFace;
  // kUnknown equals neither 0 nor 1, so the first request after forget() reaches OpenGL whether it
  // turns the capability on or off.
  if (enabled_[index] == GLuint(on)) return;
  on ? glEnable(capability) : glDisable(capability);
  enabled_[index] = on;
  ++counts_.stateChanges;
}

// Sets `held` to `value`, calling `set` only when it differs.
template <typename Set>
void GlState::update(GLuint& held, GLuint value, Set set) {
  if (held == value) return;
  set();
  held = value;
  ++counts_.stateChanges;
}

void GlState::depthMask(bool write) {
  update(depthMask_, write, [&] { glDepthMask(write ? GL_TRUE : GL_FALSE); });
}

void GlState::depthFunc(GLenum func) {
  update(depthFunc_, func, [&] { glDepthFunc(func); });
}

void GlState::blendFunc(GLenum source, GLenum destination) {
  if (blendSource_ == source && blendDestination_ == destination) return;
  glBlendFunc(source, destination);
  blendSource_ = source;
  blendDestination_ = destination;
  ++counts_.stateChanges;
}

void GlState::stencil(GLenum func, GLint reference, GLenum onPass) {
  if (stencilFunc_ != func || stencilReference_ != reference) {
    glStencilFunc(func, reference, 0xFF);
    stencilFunc_ = func;
    stencilReference_ = reference;
    ++counts_.stateChanges;
  }
  update(stencilPass_, onPass, [&] { glStencilOp(GL_KEEP, GL_KEEP, onPass); });
}

void GlState::frontFace(GLenum winding) {
  update(frontFace_, winding, [&] { glFrontFace(winding); });
}

void GlState::useProgram(GLuint program) {
  update(program_, program, [&] { glUseProgram(program); });
}

void GlState::bindVertexArray(GLuint vao) {
  update(vao_, vao, [&] { glBindVertexArray(vao); });
}

// The GL_ARRAY_BUFFER binding is not part of a vertex array, so bindVertexArray() leaves the
// remembered buffer valid.
void GlState::bindArrayBuffer(GLuint buffer) {
  update(arrayBuffer_, buffer, [&] { glBindBuffer(GL_ARRAY_BUFFER, buffer); });
}

bool GlState::changed(GLint location, const float* values, int size) {
  // OpenGL gives location -1 for a uniform the program does not use: nothing to upload or
  // remember.
  if (location < 0) return false;
  const GLuint program = program_;
  auto it = std::find_if(uniforms_.begin(), uniforms_.end(),
                         [&](const Uniform& u) { return u.program == program && u.location == location; });
  // A new pair gets an entry and falls through to be filled and uploaded, even when its value is
  // zero.
  if (it == uniforms_.end()) {
    uniforms_.push_back({program, location, size, {}});
    it = uniforms_.end() - 1;
  } else if (it->size == size && std::equal(values, values + size, it->values)) {
    return false;
  }
  it->size = size;
  std::copy(values, values + size, it->values);
  ++counts_.uniformUploads;
  return true;
}

void GlState::uniform(GLint location, float v) {
  if (changed(location, &v, 1)) glUniform1f(location, v);
}

void GlState::uniform(GLint location, const Vec3& v) {
  if (changed(location, glm::value_ptr(v), 3)) glUniform3fv(location, 1, glm::value_ptr(v));
}

void GlState::uniform(GLint location, const glm::vec4& v) {
  if (changed(location, glm::value_ptr(v), 4)) glUniform4fv(location, 1, glm::value_ptr(v));
}

void GlState::uniform(GLint location, const glm::mat4& m) {
  if (changed(location, glm::value_ptr(m), 16)) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

void GlState::uniform(GLint location, const glm::vec2* v, int count) {
  // An entry holds 16 floats, which 8 pairs fill: a count of 10 becomes 8, and 2 * 8 = 16 floats
  // are compared and stored.
  count = std::min(count, 8);
  if (changed(location, glm::value_ptr(v[0]), 2 * count)) glUniform2fv(location, count, glm::value_ptr(v[0]));
}

DrawCounts GlState::takeCounts() {
  const DrawCounts counts = counts_;
  counts_ = {};
  return counts;
}

}  // namespace tw
