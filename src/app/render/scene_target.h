#pragma once
// An offscreen framebuffer the 3D view is drawn into, with its own depth and
// stencil, then copied into the window; the HUD is drawn over the copy in the
// window. On a GPU the copy costs next to nothing. Mesa's software rasteriser
// takes its cheap paths (screen-aligned rectangles run span by span, a copy
// as a plain memory copy) only into a framebuffer with no depth or stencil
// buffer and one 8-bit BGRA colour buffer, so a desktop window opened without
// depth gets them for the HUD, and the copy is one too when the formats match
// and no row has to be turned over:
// - the colour texture is asked for as unsized RGBA with BGRA bytes, which Mesa
//   stores as B8G8R8A8, the window's own layout;
// - the view is drawn into it top row first (see Renderer::init), the
//   order a window's rows lie in, and copied with its rows taken bottom up,
//   which in memory is no turn at all.
// The browser's front end draws straight into its canvas: WebGL has no clip
// control to draw top row first, and on the GPU under it nothing is gained.

#include "app/render/gl.h"

namespace tw {

class SceneTarget {
 public:
  // Whether this context can draw top row first (clip control: OpenGL 4.5,
  // or its extension before that).
  static bool canDrawTopRowFirst();
  // `topRowFirst`: whether the view will be drawn into it top row first; if not,
  // it is drawn the usual way up and copied as it lies.
  bool init(bool topRowFirst);
  // Release the GL objects (the context must still be current).
  void shutdown();
  // Bind the target at width x height pixels for drawing, sized again when that changed.
  void bind(int width, int height);
  // Copy the target into the framebuffer `into` (0: the window) the right way
  // up; `into` stays bound.
  void copyTo(GLuint into = 0);

 private:
  GLuint framebuffer_ = 0, colour_ = 0, depthStencil_ = 0;
  int width_ = 0, height_ = 0;
  bool topRowFirst_ = true;
};

}  // namespace tw
