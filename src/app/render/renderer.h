#pragma once
// The 3D view of the window front end: the sea, every MeshShape (as its
// plain shape or, for the kinds a player must tell apart, as its look), line
// renderers, particle bursts and the shadows of things above the sea, all
// fogged from RenderSettings and faded out at the camera's far clip, with the
// sky drawn last into what nothing else covered.
//
// It draws what the scene holds and changes nothing in it except the active
// camera's aspect, which follows the window. It needs a current OpenGL 3.3
// context from init() to shutdown(). Shaders keep to what GLSL ES 3.00 also
// has: an OpenGL ES 3.0 context takes the same shaders under its own version line.
//
// The software rasteriser pays for every shaded pixel, so the shaders are
// kept short: fog is worked out per vertex, highlights by repeated squaring.

#include <array>
#include <vector>

#include "app/render/clip_clock.h"
#include "app/render/gl_program.h"
#include "app/render/impostor_batch.h"
#include "app/render/impostor_shadows.h"
#include "app/render/instance_batch.h"
#include "app/render/looks.h"
#include "app/render/renderer_state.h"
#include "app/render/sea_grid.h"
#include "platform/core/math.h"

namespace tw {

class Engine;
class Scene;
class RenderSettings;

// Maps a pixel's window coordinates (x, y, 1, 0) in a view of width x height
// pixels to the ray from `eye` through it, times a positive factor.
glm::mat4 pixelRay(const glm::mat4& invViewProj, const Vec3& eye, int width, int height);

class Renderer {
 public:
  // Compile the shaders and build the meshes; false, with one error line, when GL refuses.
  bool init(ShaderDialect dialect = ShaderDialect::Desktop330);
  // Release every GL object (the context must still be current).
  void shutdown();
  // Draw the scene at game time `time` into a framebuffer of width x height pixels.
  void draw(Scene& scene, const RenderSettings& settings, double time, int width, int height);
  // The same for the engine's scene at its time, with its render settings or the defaults.
  void draw(Engine& engine, int width, int height);

  // The player's vertical field of view in degrees, used in place of the camera's while the
  // camera is the first-person player's eyes (other cameras keep theirs); 0 keeps every camera's.
  float playerFieldOfView = 0.0f;

  // Whether the sky may be drawn before the rest of the view where that gives
  // the same picture (it skips a depth test per sky pixel); off, it is always
  // drawn last, into what nothing else covered.
  bool skyFirstWhereAlike = true;
  // Whether the sea beyond the range it can be seen through is drawn without
  // blending (the same picture: it is opaque there); off, it is blended too.
  bool opaqueSeaUnblended = true;
  // Whether the far sea's triangles that cover no pixel's centre are left out
  // (the same picture: they draw nothing); off, every triangle in view is sent.
  bool emptySeaTrianglesSkipped = true;

  // Whether spheres, capsules and cylinders and their shadows are ray-cast in
  // their boxes (see ImpostorBatch, ImpostorShadows); off, they are drawn as
  // meshes like every other shape.
  bool roundImpostors = true;

  // What the last frame of the 3D view asked of OpenGL: draw calls, state
  // changes and uniform uploads (the HUD's not counted).
  const DrawCounts& lastCounts() const { return counts_; }

  // Particles drawn for a system with this budget (its maximum particle count).
  static int particlesDrawn(int maxParticles);

 private:
  using Mesh = InstanceBatch::Mesh;
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, color = -1, alpha = -1, specular = -1;
    GLint cameraPos = -1, lightDir = -1, fogColor = -1, fogDensity = -1, farClip = -1, skyColor = -1, reflection = -1;
  };
  // One mesh to draw this frame.
  struct Item {
    MeshKind mesh;
    glm::mat4 model;
    Vec3 color;
    bool castsShadow;
  };

  bool buildPrograms(ShaderDialect dialect);
  void collectShapes(Scene& scene, double time);
  void collectParticles(Scene& scene, double time);
  void drawItems(const Vec3& eye, const glm::mat4& viewProj);
  // Whether a shape of this mesh is cast as an impostor, and as which.
  bool castRound(MeshKind mesh, ImpostorBatch::Round& round) const;
  void drawShadows(float seaLevel);
  void drawLines(Scene& scene);
  void setCommonUniforms(const Program& p, const glm::mat4& viewProj, const Vec3& cameraPos, float farClip,
                         const RenderSettings& settings);

  Program shape_, flat_, sea_;  // lit shapes, plain colours (lines, shadows), the sea
  Program impostor_;            // spheres, capsules and cylinders, ray-cast
  Program impostorShadow_;      // and their shadows
  GLint impostorPixelRay_ = -1, impostorQuad_ = -1;
  ImpostorBatch impostors_;
  ImpostorShadows impostorShadows_;
  GLuint skyProgram_ = 0;
  GLint skyInvViewProj_ = -1, skyEye_ = -1, skyCorners_ = -1, skyFogColor_ = -1, skyHorizonFog_ = -1;
  GLuint emptyVao_ = 0;
  std::array<Mesh, kMeshKinds> meshes_{};
  SeaGrid seaGrid_;
  InstanceBatch batch_;
  GLuint lineVao_ = 0, lineVbo_ = 0;
  GLuint shadowVao_ = 0, shadowVbo_ = 0;
  std::vector<Vec3> shadowTriangles_;  // this frame's, kept for their storage
  std::array<std::vector<Vec3>, kMeshKinds> meshPoints_;  // each mesh's vertex positions
  GLint shapePixelRay_ = -1;
  GLint seaCentre_ = -1, seaExtent_ = -1, seaTime_ = -1, seaWave_ = -1, seaClearRange_ = -1;
  bool ready_ = false;
  GlState gl_;
  DrawCounts counts_;  // of the last frame
  std::vector<Item> items_;  // kept between frames for its storage
  ClipClock clips_;
};

}  // namespace tw
