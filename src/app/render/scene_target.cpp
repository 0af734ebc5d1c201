/*
 * Owns an offscreen colour texture and a depth and stencil buffer, and copies the colour into
 * another framebuffer. init() only makes the GL names; the first bind() gives them storage, and
 * later ones do so again only when the size changes. copyTo() relies on the size bind() stored and
 * on the row order given to init().
 */
#include "app/render/scene_target.h"

#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace tw {

bool SceneTarget::canDrawTopRowFirst() {
  GLint major = 0, minor = 0, extensions = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 4 || (major == 4 && minor >= 5)) return true;
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  // Below 4.5 the extensions are asked for one by one, as a core profile no longer gives them as a
  // single string.
  for (GLint i = 0; i < extensions; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (name && std::strcmp(name, "GL_ARB_clip_control") == 0) return true;
  }
  return false;
}

bool SceneTarget::init(bool topRowFirst) {
  topRowFirst_ = topRowFirst;
  glGenFramebuffers(1, &framebuffer_);
  glGenTextures(1, &colour_);
  glGenRenderbuffers(1, &depthStencil_);
  return framebuffer_ && colour_ && depthStencil_;
}

// Copes with an init() that made only some of the names. Clearing the size makes the first bind()
// after another init() allocate storage again.
void SceneTarget::shutdown() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  framebuffer_ = colour_ = depthStencil_ = 0;
  width_ = height_ = 0;
}

void SceneTarget::bind(int width, int height) {
  if (!framebuffer_ || width <= 0 || height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // The caller's texture binding is put back after the resize, so state remembered elsewhere stays
  // true.
  GLint texture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, and the default minifying filter expects mipmaps, without which the
  // texture would be incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  // The new size is already stored, so an incomplete framebuffer is reported once per size and not
  // at every bind.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::error("window: the 3D view's framebuffer of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is incomplete");
}

// With 600 rows drawn top row first, the source runs from 600 to 0, so row 0 of `into`, its
// bottom, comes from row 599.
void SceneTarget::copyTo(GLuint into) {
  if (!framebuffer_ || width_ <= 0 || height_ <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
  // A blit is clipped by the scissor box, so a box left on would cut the copy short.
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  // Drawn top row first, its rows are taken bottom up: in memory no turn at all.
  glBlitFramebuffer(0, topRowFirst_ ? height_ : 0, width_, topRowFirst_ ? 0 : height_, 0, 0, width_, height_,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, into);
}

}  // namespace tw
