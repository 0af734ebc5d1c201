#pragma once
// GL programs from pieces of shader source: the context's version line first,
// then the pieces in order. A shader that does not compile, or a program that
// does not link, is one error line naming it, and gives 0.

#include <initializer_list>

#include "app/render/gl.h"

namespace tw {

// The shading language of the context: desktop GLSL 3.30 or GLSL ES 3.00.
enum class ShaderDialect { Desktop330, Gles300 };

using ShaderChunks = std::initializer_list<const char*>;

GLuint linkProgram(ShaderDialect dialect, ShaderChunks vertex, ShaderChunks fragment, const char* name);

}  // namespace tw
