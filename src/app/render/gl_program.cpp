#include "app/render/gl_program.h"

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tw {
namespace {

// The first lines of every shader: a desktop context takes 330 core, GLSL ES
// 3.00 its version and a default precision; nothing else in the shaders changes.
// SCREEN_LINEAR qualifies a varying of a draw whose vertices all have w 1
// (the sky, the HUD): it is interpolated straight across the screen, without
// the perspective divide per pixel the software rasteriser would otherwise
// do. GLSL ES 3.00 has no such qualifier, and with w 1 everywhere the
// perspective-correct value is the same.
const char* versionLine(ShaderDialect dialect) {
  return dialect == ShaderDialect::Gles300 ? "#version 300 es\nprecision highp float;\n#define SCREEN_LINEAR\n"
                                           : "#version 330 core\n#define SCREEN_LINEAR noperspective\n";
}

// A shader from the version line and its chunks, in order.
GLuint compile(GLenum kind, ShaderDialect dialect, ShaderChunks chunks, const char* name) {
  std::vector<const char*> sources{versionLine(dialect)};
  sources.insert(sources.end(), chunks.begin(), chunks.end());
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, GLsizei(sources.size()), sources.data(), nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log::error(std::string("window: the ") + name + " shader does not compile: " + info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint linkProgram(ShaderDialect dialect, ShaderChunks vertex, ShaderChunks fragment, const char* name) {
  const GLuint vs = compile(GL_VERTEX_SHADER, dialect, vertex, name);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, dialect, fragment, name);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char info[1024] = {};
      glGetProgramInfoLog(program, sizeof info, nullptr, info);
      Log::error(std::string("window: the ") + name + " shaders do not link: " + info);
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace tw
