#pragma once
// The 3D view of the window front end: sky, sea, simple shaded shapes, their
// shadows on the sea and line renderers, all fogged from RenderSettings.
//
// It draws what the scene holds and changes nothing in it except the active
// camera's aspect, which follows the window. It needs a current OpenGL 3.3
// context from init() to shutdown(). Shaders keep to what GLSL ES 3.00 also
// has, so a phone build only swaps the version line.

#include <array>

#include "app/gl.h"
#include "platform/core/math.h"

namespace tw {

class Scene;
class RenderSettings;

class Renderer {
 public:
  // Compile the shaders and build the meshes; false, with one error line, when GL refuses.
  bool init();
  // Release every GL object (the context must still be current).
  void shutdown();
  // Draw the scene at game time `time` into a framebuffer of width x height pixels.
  void draw(Scene& scene, const RenderSettings& settings, double time, int width, int height);

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };
  struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, color = -1, alpha = -1, unlit = -1, specular = -1;
    GLint cameraPos = -1, lightDir = -1, fogColor = -1, fogDensity = -1, skyColor = -1, reflection = -1;
  };

  bool buildPrograms();
  void buildSea(int cells);
  void drawShapes(Scene& scene, bool shadowPass, float seaLevel);
  void drawLines(Scene& scene);
  void setCommonUniforms(const Program& p, const glm::mat4& viewProj, const Vec3& cameraPos,
                         const RenderSettings& settings);

  Program shape_, sea_;
  GLuint skyProgram_ = 0;
  GLint skyInvViewProj_ = -1, skyFogColor_ = -1, skyHorizonFog_ = -1;
  GLuint emptyVao_ = 0;
  std::array<Mesh, 5> shapes_{};  // by ShapeKind
  Mesh seaMesh_;
  int seaCells_ = 0;
  GLuint lineVao_ = 0, lineVbo_ = 0;
  GLint seaCentre_ = -1, seaExtent_ = -1, seaTime_ = -1, seaWave_ = -1;
  bool ready_ = false;
};

}  // namespace tw
