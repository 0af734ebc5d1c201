#pragma once
// OpenGL 3.3 core entry points, linked directly (no loader needed on Mesa);
// in the browser, WebGL 2 through OpenGL ES 3.0's.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The desktop call, in the single precision OpenGL ES has.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
