#pragma once
// OpenGL 3.3 core entry points, linked directly (no loader needed on Mesa).

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
