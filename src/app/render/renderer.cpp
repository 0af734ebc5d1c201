#include "app/render/renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/impostor_shaders.h"
#include "app/render/renderer_meshes.h"
#include "app/render/shadow_outline.h"

#include "platform/addons/first_person_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/media/camera.h"
#include "platform/media/line_renderer.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/particle_system.h"
#include "platform/core/engine.h"
#include "platform/media/render_settings.h"
#include "platform/media/sea.h"

namespace tw {
namespace {

constexpr float kPi = 3.14159265f;
// Towards the sun: high, behind the default view and a little to its left,
// so shadows fall away from the camera.
const Vec3 kLightDir = glm::normalize(Vec3(-0.35f, 0.85f, -0.45f));
const Vec3 kZenith{0.30f, 0.52f, 0.80f};
const Vec3 kHorizon{0.72f, 0.82f, 0.90f};
const Vec3 kLineColor{0.92f, 0.92f, 0.86f};
constexpr float kShadowAlpha = 0.35f;
const Vec3 kShadowColor{0.0f, 0.03f, 0.06f};
// Seen from above, the water at the camera lets this much of what is in it
// show (the shark, a sinking hook, the raft's underside), fading to none kSeaClearRange out.
constexpr float kSeaOpacityNear = 0.55f;
constexpr float kSeaClearRange = 25.0f;

// Shader pieces shared between stages, put together by linkProgram().
constexpr const char* kCameraUniform = "uniform vec3 uCameraPos;\n";

// Fog is worked out per vertex: the keep factor is exp(-density * distance),
// faded to nothing over the last fifth before the far clip plane.
constexpr const char* kFogFunction = R"(
uniform float uFogDensity;
uniform float uFarClip;
float fogKeep(vec3 world) {
  float d = length(uCameraPos - world);
  return exp(-uFogDensity * d) * clamp((uFarClip - d) / (0.2 * uFarClip), 0.0, 1.0);
}
)";

// Sunlight, a highlight (a power of 64 by repeated squaring) and, where
// REFLECTS is defined (the sea), at grazing angles a reflection of the sky.
constexpr const char* kLighting = R"(
uniform float uAlpha;
uniform float uSpecular;
uniform vec3 uLightDir;
uniform vec4 uFogColor;
#ifdef REFLECTS
uniform float uReflection;
uniform vec3 uSkyColor;
#endif
// `v`: towards the eye, of unit length.
vec3 shadeSeen(vec3 v, vec3 normal, vec3 color) {
  vec3 n = normalize(normal);
  float facing = dot(n, v);
  if (facing < 0.0) {  // two-sided: the sea seen from below, open shapes
    n = -n;
    facing = -facing;
  }
  float diffuse = max(dot(n, uLightDir), 0.0);
  float shine = max(dot(n, normalize(uLightDir + v)), 0.0);
  shine *= shine; shine *= shine; shine *= shine; shine *= shine; shine *= shine; shine *= shine;
  vec3 lit = color * (0.38 + 0.62 * diffuse) + vec3(shine * uSpecular);
#ifdef REFLECTS
  float fresnel = 1.0 - facing;
  fresnel *= fresnel;
  lit = mix(lit, uSkyColor, fresnel * fresnel * uReflection);
#endif
  return lit;
}
vec3 shade(vec3 world, vec3 normal, vec3 color) { return shadeSeen(normalize(uCameraPos - world), normal, color); }
)";

// Shapes are drawn instanced: each instance brings its model matrix, the
// matrix for its normals (worked out once per shape, not per vertex) and its
// colour. Where FLAT is defined (lines, shadows) a draw has one plain
// colour (uColor), fogged: only the fog's keep factor varies per pixel.
// The rasteriser sets up and holds every varying of every triangle until the
// frame is drawn, so a lit shape sends only two: its normal with the fog's
// keep factor in w, and its colour. The direction to the eye, all the light
// needs of the position, is worked out from the pixel (see kShapeFragment).
constexpr const char* kFlat = "#define FLAT 1\n";
constexpr const char* kReflects = "#define REFLECTS 1\n";
constexpr const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec3 iColor;
uniform mat4 uViewProj;
#ifdef FLAT
out float vKeep;
#else
out vec4 vNormalKeep;
flat out vec3 vColor;
#endif
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
#ifdef FLAT
  vKeep = fogKeep(world.xyz);
#else
  vNormalKeep = vec4(mat3(iNormal0, iNormal1, iNormal2) * aNormal, fogKeep(world.xyz));
#endif
#ifndef FLAT
  vColor = iColor;
#endif
  gl_Position = uViewProj * world;
}
)";

// The same two waves as Sea::waveOffset, with their slopes for the normal.
// The sea covers half the screen, so it is lit per vertex; its grid is fine
// near the camera, where that shows.
constexpr const char* kSeaVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform float uExtent;
uniform float uTime;
uniform vec3 uWave;  // height, wave number (2 pi / length), speed
uniform float uClearRange;
uniform vec3 uColor;
out vec4 vColor;
void main() {
  // Cells grow with distance from the centre: fine near the camera, coarse in the fog.
  vec2 grid = aPos.xz * 2.0;
  vec2 xz = uCentre.xz + sign(grid) * grid * grid * 0.5 * uExtent;
  float k = uWave.y;
  float a = dot(vec2(0.96, 0.28), xz) * k - uWave.z * k * uTime;
  float b = dot(vec2(-0.38, 0.92), xz) * k * 1.7 - uWave.z * k * 1.3 * uTime;
  float h = uWave.x * (0.6 * sin(a) + 0.4 * sin(b));
  vec2 slope = uWave.x * (0.6 * cos(a) * k * vec2(0.96, 0.28) + 0.4 * cos(b) * k * 1.7 * vec2(-0.38, 0.92));
  // Far away the grid is too coarse for the ripples' shading: smooth it out there.
  float far = length(xz - uCentre.xz) / 150.0;
  slope /= 1.0 + far * far;
  vec3 world = vec3(xz.x, uCentre.y + h, xz.y);
  // Near the camera the water lets what swims in it show through (uAlpha is
  // its opacity there); farther out, and as fog thickens, it turns opaque.
  float keep = fogKeep(world);
  float through = (1.0 - uAlpha) * clamp(1.0 - length(world - uCameraPos) / uClearRange, 0.0, 1.0) * keep;
  vColor = vec4(mix(uFogColor.rgb, shade(world, vec3(-slope.x, 1.0, -slope.y), uColor), keep), 1.0 - through);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The eye lies back along the ray through the pixel. That ray, times a
// positive factor, is linear in the window's coordinates: uPixelRay maps
// (x, y, 1, 0) to it (see pixelRay), so no position need be interpolated.
constexpr const char* kShapeFragment = R"(
uniform mat4 uPixelRay;
in vec4 vNormalKeep;
flat in vec3 vColor;
out vec4 fragColor;
void main() {
  vec3 toEye = -normalize((uPixelRay * vec4(gl_FragCoord.xy, 1.0, 0.0)).xyz);
  fragColor = vec4(mix(uFogColor.rgb, shadeSeen(toEye, vNormalKeep.xyz, vColor), vNormalKeep.w), uAlpha);
}
)";

constexpr const char* kFlatFragment = R"(
uniform vec4 uFogColor;
uniform float uAlpha;
uniform vec3 uColor;
in float vKeep;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uFogColor.rgb, uColor, vKeep), uAlpha); }
)";

constexpr const char* kSeaFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A full-screen triangle at the far plane, drawn last: only pixels nothing
// else covered shade it. Each pixel's view direction picks a sky colour,
// fogged towards the horizon as much as the farthest sea is.
// The point under a pixel on the far plane is unprojected per vertex: before
// the divide by its w it varies linearly across the screen, and so does the
// ray to it from the eye times that w (positive, and lost when the ray is
// normalised). The fragments get that ray interpolated, straight across the
// screen: every corner has w 1.
// The sky covers only the part of the screen where it can show, a convex
// polygon of up to five corners (see skyArea), drawn as a fan.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec2 uCorners[5];
SCREEN_LINEAR out vec3 vRay;
void main() {
  vec2 p = uCorners[gl_VertexID];
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz - uEye * far.w;
  gl_Position = vec4(p, 1.0, 1.0);  // depth 1: behind everything drawn
}
)";

constexpr const char* kSkyFragment = R"(
SCREEN_LINEAR in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec4 uFogColor;
uniform float uHorizonFog;
out vec4 fragColor;
void main() {
  float up = clamp(vRay.y * inversesqrt(dot(vRay, vRay)), 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, sqrt(up));
  float low = (1.0 - up) * (1.0 - up);
  fragColor = vec4(mix(sky, uFogColor.rgb, uHorizonFog * low * low), 1.0);
}
)";

void upload(GLuint& vao, GLuint& vbo, GLuint& ebo, GLsizei& count, const MeshData& data) {
  using Vertex = MeshData::Vertex;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ebo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(GLuint)), data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(Vec3)));
  glBindVertexArray(0);
  count = static_cast<GLsizei>(data.indices.size());
}

void release(GLuint& vao, GLuint& vbo, GLuint& ebo) {
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ebo) glDeleteBuffers(1, &ebo);
  if (vao) glDeleteVertexArrays(1, &vao);
  vao = vbo = ebo = 0;
}

// The part of the screen where the sky can show, as up to five corners in
// normalised device coordinates (counter-clockwise); returns how many.
// `height`: the camera's height over the lowest the sea's surface dips;
// `reach`: how far out the sea is drawn all round (0: no sea under the camera).
// A ray that dips below the horizon by more than the sea's far edge does meets
// the sea, which hides the sky there. That bound is a cone; a plane through the
// eye, tilted down from the horizontal view direction far enough that rays to
// the side stay above it too, lies outside it, and its image on the screen is a
// line. The sky is what lies above that line; when the view turns too far up
// or down for such a plane, the whole screen. `tilt` is set to the slope
// below the horizontal at which the line lies straight ahead (a ray that dips
// more than that lies outside the area), and to 0 for the whole screen.
int skyArea(const glm::mat4& invViewProj, const Vec3& eye, float height, float reach, glm::vec2 corners[5], float& tilt) {
  const glm::vec2 screen[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  // A ray under a point of the screen, times a positive factor: linear across the screen.
  const auto ray = [&](const glm::vec2& p) {
    const glm::vec4 far = invViewProj * glm::vec4(p, 1.0f, 1.0f);
    return Vec3(far) - eye * far.w;
  };
  const auto whole = [&] {
    std::copy(screen, screen + 4, corners);
    tilt = 0.0f;
    return 4;
  };
  if (reach <= 0.0f || height <= 0.0f) return whole();
  const Vec3 centre = ray(glm::vec2(0.0f));
  const glm::vec2 ahead(centre.x, centre.z);
  if (glm::length(ahead) < 1e-3f * glm::length(centre)) return whole();
  const glm::vec2 forward = glm::normalize(ahead);
  float nearest = 1.0f;  // the least cosine between a corner's heading and the view's
  Vec3 rays[4];
  for (int i = 0; i < 4; ++i) {
    rays[i] = ray(screen[i]);
    const glm::vec2 heading(rays[i].x, rays[i].z);
    const float length = glm::length(heading);
    if (length < 1e-3f * glm::length(rays[i])) return whole();
    nearest = std::min(nearest, glm::dot(heading / length, forward));
  }
  if (nearest < 0.25f) return whole();
  // Tilted by a quarter more than needed, for rounding and the sea's cells.
  tilt = 1.25f * height / reach / nearest;
  const Vec3 normal = kUp + Vec3(forward.x, 0.0f, forward.y) * tilt;
  float above[4];
  for (int i = 0; i < 4; ++i) above[i] = glm::dot(normal, rays[i]);
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (above[i] >= 0.0f) corners[count++] = screen[i];
    if ((above[i] >= 0.0f) != (above[j] >= 0.0f))
      corners[count++] = glm::mix(screen[i], screen[j], above[i] / (above[i] - above[j]));
  }
  return count;
}

// A mesh's vertex positions, each once: its shadow's outline is theirs.
std::vector<Vec3> distinctPositions(const MeshData& data) {
  std::vector<Vec3> points;
  for (const MeshData::Vertex& v : data.vertices) points.push_back(v.position);
  const auto less = [](const Vec3& a, const Vec3& b) {
    return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.z < b.z)));
  };
  std::sort(points.begin(), points.end(), less);
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

glm::mat4 poseMatrix(const GameObject& o) {
  return glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
}

glm::mat4 partMatrix(const Vec3& offset, const Vec3& euler, const Vec3& size) {
  return glm::scale(glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(fromEuler(euler)), size);
}

// ---- animation of looks ----
// A tail swings about a point at its front; a thrust pushes forward and back
// once within kThrustSeconds of its object's latest clip.
constexpr float kTailDegrees = 18.0f, kTailRate = 7.0f;
constexpr double kThrustSeconds = 0.45;
constexpr float kThrustReach = 0.35f;  // of the look's length
// A jaw hinges at its back edge and snaps kBitesPerSecond times a second.
constexpr float kJawDegrees = 35.0f, kBitesPerSecond = 2.5f;

// `sinceClip`: seconds since the object's latest clip started (negative for
// none); `biting`: that clip is a bite.
glm::mat4 motionOf(const LookPart& part, const Look& look, double time, double sinceClip, bool biting) {
  switch (part.motion) {
    case Motion::Bite: {
      if (!biting) return glm::mat4(1.0f);
      const Vec3 hinge(part.offset.x, part.offset.y, part.offset.z - part.size.z * 0.5f);
      const float open = kJawDegrees * std::abs(std::sin(kPi * kBitesPerSecond * float(sinceClip)));
      return glm::translate(glm::mat4(1.0f), hinge) * glm::mat4_cast(fromEuler(Vec3(open, 0.0f, 0.0f))) *
             glm::translate(glm::mat4(1.0f), -hinge);
    }
    case Motion::Tail: {
      const Vec3 pivot(part.offset.x, part.offset.y, part.offset.z + part.size.y * 0.5f);
      const float angle = kTailDegrees * std::sin(float(time) * kTailRate);
      return glm::translate(glm::mat4(1.0f), pivot) * glm::mat4_cast(fromEuler(Vec3(0.0f, angle, 0.0f))) *
             glm::translate(glm::mat4(1.0f), -pivot);
    }
    case Motion::Thrust: {
      if (sinceClip < 0.0 || sinceClip > kThrustSeconds) return glm::mat4(1.0f);
      const float push = std::sin(kPi * float(sinceClip / kThrustSeconds)) * kThrustReach;
      return glm::translate(glm::mat4(1.0f), Vec3(0.0f, 0.0f, push * look.natural.z));
    }
    case Motion::None:
      break;
  }
  return glm::mat4(1.0f);
}

// ---- particles ----
constexpr double kBurstSeconds = 1.4;   // a burst flies this long after each play
constexpr double kBubbleSeconds = 2.5;  // a bubble rises this long before it starts again
constexpr float kParticleSize = 0.09f;

// Steady pseudo-random numbers in [0, 1) for particle i.
float scatter(int i, int salt) {
  const std::uint32_t h = (std::uint32_t(i) * 2654435761u) ^ (std::uint32_t(salt) * 2246822519u);
  return float((h ^ (h >> 15)) % 1000u) / 1000.0f;
}

bool nameHas(const GameObject& o, std::string_view word) {
  std::string name = o.name();
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name.find(word) != std::string::npos;
}

}  // namespace

// The far plane's point under a pixel less the eye, both before the divide
// by w: linear across the screen.
glm::mat4 pixelRay(const glm::mat4& invViewProj, const Vec3& eye, int width, int height) {
  const auto ray = [&](const glm::vec4& column) { return glm::vec4(Vec3(column) - eye * column.w, 0.0f); };
  const glm::vec4 x = ray(invViewProj[0]), y = ray(invViewProj[1]), centre = ray(invViewProj[2] + invViewProj[3]);
  // Normalised device coordinates are 2 * window / size - 1.
  return glm::mat4(x * (2.0f / float(width)), y * (2.0f / float(height)), centre - x - y, glm::vec4(0.0f));
}

int Renderer::particlesDrawn(int maxParticles) { return std::clamp(maxParticles / 8, maxParticles > 0 ? 1 : 0, 64); }

bool Renderer::init(ShaderDialect dialect) {
  if (!buildPrograms(dialect)) return false;
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    const auto kind = static_cast<MeshKind>(i);
    const MeshData data = meshData(kind);
    upload(meshes_[i].vao, meshes_[i].vbo, meshes_[i].ebo, meshes_[i].indexCount, data);
    meshes_[i].closed = isClosed(kind);
    meshPoints_[i] = distinctPositions(data);
  }
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glGenVertexArrays(1, &shadowVao_);
  glGenBuffers(1, &shadowVbo_);
  for (const auto& [vao, vbo] : {std::pair(lineVao_, lineVbo_), std::pair(shadowVao_, shadowVbo_)}) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  }
  glBindVertexArray(0);
  batch_.init(meshes_);
  impostors_.init();
  impostorShadows_.init();
  gl_.forget();
  gl_.forgetUniforms();
  ready_ = true;
  return true;
}

bool Renderer::buildPrograms(ShaderDialect dialect) {
  shape_.id = linkProgram(dialect, {kCameraUniform, kFogFunction, kShapeVertex}, {kCameraUniform, kLighting, kShapeFragment}, "shape");
  flat_.id = linkProgram(dialect, {kFlat, kCameraUniform, kFogFunction, kShapeVertex}, {kFlatFragment}, "flat");
  sea_.id = linkProgram(dialect, {kReflects, kCameraUniform, kFogFunction, kLighting, kSeaVertex}, {kSeaFragment}, "sea");
  skyProgram_ = linkProgram(dialect, {kSkyVertex}, {kSkyFragment}, "sky");
  impostor_.id = linkProgram(dialect, {kImpostorVertex}, {kCameraUniform, kFogFunction, kLighting, kImpostorFragment}, "impostor");
  impostorShadow_.id = linkProgram(dialect, {kCameraUniform, kFogFunction, kImpostorShadowVertex}, {kImpostorShadowFragment}, "impostor shadow");
  if (!shape_.id || !flat_.id || !sea_.id || !skyProgram_ || !impostor_.id || !impostorShadow_.id) return false;
  for (Program* p : {&shape_, &flat_, &sea_, &impostor_, &impostorShadow_}) {
    p->viewProj = glGetUniformLocation(p->id, "uViewProj");
    p->color = glGetUniformLocation(p->id, "uColor");
    p->alpha = glGetUniformLocation(p->id, "uAlpha");
    p->specular = glGetUniformLocation(p->id, "uSpecular");
    p->reflection = glGetUniformLocation(p->id, "uReflection");
    p->skyColor = glGetUniformLocation(p->id, "uSkyColor");
    p->cameraPos = glGetUniformLocation(p->id, "uCameraPos");
    p->lightDir = glGetUniformLocation(p->id, "uLightDir");
    p->fogColor = glGetUniformLocation(p->id, "uFogColor");
    p->fogDensity = glGetUniformLocation(p->id, "uFogDensity");
    p->farClip = glGetUniformLocation(p->id, "uFarClip");
  }
  shapePixelRay_ = glGetUniformLocation(shape_.id, "uPixelRay");
  impostorPixelRay_ = glGetUniformLocation(impostor_.id, "uPixelRay");
  impostorQuad_ = glGetUniformLocation(impostor_.id, "uQuad");
  seaCentre_ = glGetUniformLocation(sea_.id, "uCentre");
  seaExtent_ = glGetUniformLocation(sea_.id, "uExtent");
  seaTime_ = glGetUniformLocation(sea_.id, "uTime");
  seaWave_ = glGetUniformLocation(sea_.id, "uWave");
  seaClearRange_ = glGetUniformLocation(sea_.id, "uClearRange");
  skyInvViewProj_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
  skyEye_ = glGetUniformLocation(skyProgram_, "uEye");
  skyCorners_ = glGetUniformLocation(skyProgram_, "uCorners");
  skyFogColor_ = glGetUniformLocation(skyProgram_, "uFogColor");
  skyHorizonFog_ = glGetUniformLocation(skyProgram_, "uHorizonFog");
  glUseProgram(skyProgram_);
  glUniform3fv(glGetUniformLocation(skyProgram_, "uZenith"), 1, glm::value_ptr(kZenith));
  glUniform3fv(glGetUniformLocation(skyProgram_, "uHorizon"), 1, glm::value_ptr(kHorizon));
  glUseProgram(0);
  return true;
}

void Renderer::shutdown() {
  for (Mesh& m : meshes_) release(m.vao, m.vbo, m.ebo);
  seaGrid_.release();
  batch_.release();
  impostors_.release();
  impostorShadows_.release();
  GLuint none = 0;
  release(lineVao_, lineVbo_, none);
  release(shadowVao_, shadowVbo_, none);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  emptyVao_ = 0;
  for (GLuint* p : {&shape_.id, &flat_.id, &sea_.id, &impostor_.id, &impostorShadow_.id, &skyProgram_}) {
    if (*p) glDeleteProgram(*p);
    *p = 0;
  }
  gl_.forgetUniforms();
  ready_ = false;
}

void Renderer::setCommonUniforms(const Program& p, const glm::mat4& viewProj, const Vec3& cameraPos, float farClip,
                                 const RenderSettings& settings) {
  gl_.useProgram(p.id);
  gl_.uniform(p.viewProj, viewProj);
  gl_.uniform(p.cameraPos, cameraPos);
  gl_.uniform(p.lightDir, kLightDir);
  // Without fog, what fades out at the far clip fades into the horizon.
  const Color fogColor = settings.fog ? settings.fogColor : Color(kHorizon, 1.0f);
  gl_.uniform(p.fogColor, fogColor);
  gl_.uniform(p.fogDensity, settings.fog ? settings.fogDensity : 0.0f);
  gl_.uniform(p.farClip, farClip);
  gl_.uniform(p.skyColor, kHorizon);
  gl_.uniform(p.alpha, 1.0f);
  gl_.uniform(p.specular, 0.0f);
  gl_.uniform(p.reflection, 0.0f);
}

void Renderer::draw(Engine& engine, int width, int height) {
  static const RenderSettings kDefaults;
  const RenderSettings* settings = engine.service<RenderSettings>();
  draw(engine.scene(), settings ? *settings : kDefaults, engine.time(), width, height);
}

void Renderer::draw(Scene& scene, const RenderSettings& settings, double time, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  const float aspect = float(width) / float(height);

  // The active camera, or a default view of the origin from behind and above.
  Vec3 eye(0.0f, 6.0f, -14.0f);
  glm::mat4 view = viewMatrixOf(eye, lookRotation(-eye));
  float farClip = 1000.0f;
  glm::mat4 projection = projectionMatrixOf(60.0f, aspect, 0.3f, farClip);
  if (Camera* camera = Camera::active(scene)) {
    camera->aspect = aspect;
    eye = camera->gameObject().position();
    view = camera->viewMatrix();
    const FirstPersonController* player = scene.findComponent<FirstPersonController>();
    const bool eyes = player && player->isActiveAndEnabled() && player->view.get() == &camera->gameObject();
    projection = eyes && playerFieldOfView > 0.0f
                     ? projectionMatrixOf(playerFieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane)
                     : camera->projectionMatrix();
    farClip = camera->farClipPlane;
  }
  const glm::mat4 viewProj = projection * view;

  // The sea's grid follows the quality; building it binds its own buffers.
  const int cells = settings.quality().seaCells;
  if (cells != seaGrid_.cells()) seaGrid_.build(cells);
  // What other code drew since the last frame (the HUD) may have changed any state.
  gl_.forget();
  glViewport(0, 0, width, height);
  gl_.enable(GL_DEPTH_TEST, true);
  gl_.depthFunc(GL_LEQUAL);
  gl_.depthMask(true);
  gl_.enable(GL_BLEND, false);
  gl_.enable(GL_STENCIL_TEST, false);
  // Closed shapes show only the faces that turn towards the camera. Meshes
  // wind counter-clockwise seen from outside, and a view that mirrors (the
  // engine's looks along +Z) turns that clockwise on the screen.
  gl_.frontFace(glm::determinant(viewProj) < 0.0f ? GL_CCW : GL_CW);
  glClearDepth(1.0);
  glClearStencil(0);

  // What lies under the water shows through it near the camera, so the
  // shapes and lines come first and the sea is blended over them. Behind
  // the water, where nothing is, lies its own deep colour.
  std::vector<Sea*> seas;
  for (Sea* sea : scene.findComponents<Sea>())
    if (sea->enabled()) seas.push_back(sea);
  const Vec3 deep = seas.empty() ? kHorizon : seas.front()->color * 0.55f;
  glClearColor(deep.r, deep.g, deep.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // How far the sea reaches round the camera and how low its waves dip bound
  // the part of the screen where the sky can show.
  float seaLevel = 0.0f, seaReach = 0.0f, seaLow = 0.0f, seaCrest = 0.0f;
  for (Sea* sea : seas) {
    seaLevel = sea->gameObject().position().y;
    const float snap = sea->extent / float(cells) * 2.0f;
    // The grid reaches this far from the camera every way, and the far clip ends it.
    seaReach = seas.size() == 1 ? std::min(sea->extent * 0.5f - snap, farClip) : 0.0f;
    seaLow = seaLevel - std::abs(sea->waveHeight);
    seaCrest = seaLevel + std::abs(sea->waveHeight);
  }
  const glm::mat4 invViewProj = glm::inverse(viewProj);
  glm::vec2 skyCorners[5];
  float skyTilt = 0.0f;
  const int skyCornerCount = skyArea(invViewProj, eye, eye.y - seaLow, seaReach, skyCorners, skyTilt);
  // The sky fills its area before anything else when no see-through water can
  // lie in it: the water near the camera dips below the area's lower edge (by a
  // quarter to spare). Everything drawn later covers it where it is nearer,
  // and the far sea, opaque, replaces it, so the picture is the one drawing it
  // last gives, without testing the depth of every sky pixel.
  const bool skyFirst = skyFirstWhereAlike && skyTilt > 0.0f && (eye.y - seaCrest) / kSeaClearRange > 1.25f * skyTilt;
  const auto drawSky = [&] {
    gl_.useProgram(skyProgram_);
    gl_.uniform(skyInvViewProj_, invViewProj);
    gl_.uniform(skyEye_, eye);
    gl_.uniform(skyCorners_, skyCorners, skyCornerCount);
    const Color skyFog = settings.fog ? settings.fogColor : Color(kHorizon, 1.0f);
    gl_.uniform(skyFogColor_, skyFog);
    // What fades out at the far clip meets a horizon of the same colour.
    gl_.uniform(skyHorizonFog_, 1.0f);
    gl_.bindVertexArray(emptyVao_);
    if (skyCornerCount >= 3) {
      glDrawArrays(GL_TRIANGLE_FAN, 0, skyCornerCount);
      gl_.setPass(DrawPass::Sky);
      gl_.countDraw(skyCornerCount - 2);
    }
  };
  if (skyFirst) {
    gl_.enable(GL_CULL_FACE, false);
    gl_.enable(GL_DEPTH_TEST, false);
    gl_.depthMask(false);
    drawSky();
    gl_.depthMask(true);
    gl_.enable(GL_DEPTH_TEST, true);
  }

  items_.clear();
  collectShapes(scene, time);
  collectParticles(scene, time);
  clips_.sweep();
  // Round shapes drawn small take meshes of fewer faces: the rasteriser holds
  // every triangle of a frame until it is drawn, and the outline is the same.
  const float pixelsAtUnitDepth = projection[1][1] * float(height) * 0.5f;
  for (Item& item : items_) item.mesh = meshForSize(item.mesh, pixelRadius(item.model, viewProj, eye, pixelsAtUnitDepth));
  setCommonUniforms(shape_, viewProj, eye, farClip, settings);
  gl_.uniform(shape_.specular, 0.15f);
  gl_.uniform(shapePixelRay_, pixelRay(invViewProj, eye, width, height));
  gl_.setPass(DrawPass::Shapes);
  drawItems(eye, viewProj);
  if (!impostors_.empty()) {
    setCommonUniforms(impostor_, viewProj, eye, farClip, settings);
    gl_.uniform(impostor_.specular, 0.15f);
    gl_.uniform(impostorPixelRay_, pixelRay(invViewProj, eye, width, height));
    impostors_.draw(gl_, impostorQuad_);
  }
  gl_.enable(GL_CULL_FACE, false);  // lines, the sea and the sky are seen from either side
  setCommonUniforms(flat_, viewProj, eye, farClip, settings);
  drawLines(scene);

  // The sea: one grid centred under the camera, snapped to whole coarse cells
  // so it does not swim as the camera moves. Where it shows (in front of
  // everything else) it marks the stencil for the shadows. From under the
  // surface it is opaque: the sky above is not seen through it.
  const bool haveSea = !seas.empty();
  gl_.enable(GL_BLEND, true);
  gl_.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl_.enable(GL_STENCIL_TEST, true);
  gl_.stencil(GL_ALWAYS, 1, GL_REPLACE);
  gl_.setPass(DrawPass::Sea);
  for (Sea* sea : seas) {
    const float level = sea->gameObject().position().y;
    const float snap = sea->extent / float(cells) * 2.0f;
    const Vec3 centre(std::floor(eye.x / snap) * snap, level, std::floor(eye.z / snap) * snap);
    setCommonUniforms(sea_, viewProj, eye, farClip, settings);
    gl_.uniform(sea_.color, sea->color);
    gl_.uniform(sea_.specular, 0.6f);
    gl_.uniform(sea_.reflection, 0.55f);
    gl_.uniform(sea_.alpha, eye.y > level ? kSeaOpacityNear : 1.0f);
    gl_.uniform(seaClearRange_, kSeaClearRange);
    gl_.uniform(seaCentre_, centre);
    gl_.uniform(seaExtent_, sea->extent);
    gl_.uniform(seaTime_, sea->waveClock(time));
    const float k = sea->waveLength > 0.0f ? 2.0f * kPi / sea->waveLength : 0.0f;
    gl_.uniform(seaWave_, Vec3(sea->waveHeight, k, sea->waveSpeed));
    // The opaque water first, unblended; the see-through water near the eye
    // then blends over it and over what lies under it. From under the surface
    // all of it is opaque.
    const float clearRange = eye.y > level ? kSeaClearRange : 0.0f;
    for (const SeaGrid::Water water : {SeaGrid::Water::Opaque, SeaGrid::Water::SeeThrough}) {
      const bool blend = water == SeaGrid::Water::SeeThrough || !opaqueSeaUnblended;
      gl_.enable(GL_BLEND, blend);
      seaGrid_.draw(viewProj, centre, *sea, time, eye, clearRange, water, emptySeaTrianglesSkipped, width, height, gl_);
    }
  }
  gl_.enable(GL_BLEND, true);

  // Shadows lie on the calm sea level, over the waves, on the sea pixels
  // nothing stands in front of, darkening each once (the stencil goes from 1
  // to 2); they make no sense seen from under water.
  if (settings.shadows && haveSea && eye.y > seaLevel) {
    setCommonUniforms(flat_, viewProj, eye, farClip, settings);
    gl_.enable(GL_DEPTH_TEST, false);
    gl_.stencil(GL_EQUAL, 1, GL_INCR);
    gl_.uniform(flat_.alpha, kShadowAlpha);
    gl_.setPass(DrawPass::Shadows);
    drawShadows(seaLevel);
    if (!impostorShadows_.empty()) {
      setCommonUniforms(impostorShadow_, viewProj, eye, farClip, settings);
      gl_.uniform(impostorShadow_.alpha, kShadowAlpha);
      gl_.uniform(impostorShadow_.color, kShadowColor);
      impostorShadows_.draw(gl_);
    }
    gl_.enable(GL_DEPTH_TEST, true);
  }
  gl_.enable(GL_STENCIL_TEST, false);
  gl_.enable(GL_BLEND, false);

  // Otherwise the sky last, into the pixels nothing covered (depth still 1),
  // and only over the part of the screen the sea cannot cover.
  if (!skyFirst) {
    gl_.depthMask(false);
    drawSky();
    gl_.depthMask(true);
  }
  gl_.depthFunc(GL_LESS);

  gl_.bindVertexArray(0);
  gl_.useProgram(0);
  counts_ = gl_.takeCounts();
}

// Every enabled MeshShape on an active object, as its look or its plain shape.
void Renderer::collectShapes(Scene& scene, double time) {
  for (MeshShape* shape : scene.findComponents<MeshShape>()) {
    if (!shape->enabled()) continue;
    const GameObject& o = shape->gameObject();
    const bool flat = shape->shape == ShapeKind::Plane;  // decks and floors cast no shadow
    const auto plain = static_cast<MeshKind>(shape->shape);
    const Vec3 extent = o.lossyScale() * shape->size * meshExtent(plain);
    const Look* look = lookOf(o);
    if (!look) {
      items_.push_back({plain, poseMatrix(o) * glm::scale(glm::mat4(1.0f), o.lossyScale() * shape->size), shape->color, !flat});
      continue;
    }
    double sinceClip = -1.0;
    bool biting = false;
    // A look on a child (a body that flinches on its own) moves with its owner's animations.
    if (const AnimationPlayer* player = o.getInParents<AnimationPlayer>(); player && !player->played().empty()) {
      sinceClip = time - clips_.startedAt(*player, player->played().size(), time);
      biting = player->current().find("bite") != std::string::npos;
    }
    const glm::mat4 base = poseMatrix(o) * glm::scale(glm::mat4(1.0f), fitScale(*look, extent));
    for (const LookPart& part : look->parts)
      items_.push_back({part.mesh, base * motionOf(part, *look, time, sinceClip, biting) * partMatrix(part.offset, part.euler, part.size),
                        part.color, !flat});
  }
}

// A playing particle system draws a burst after each play: spray flying up
// and out and falling back; bubbles rise and start again. Its budget (the
// maximum particle count, which quality tuning lowers) sets how many.
void Renderer::collectParticles(Scene& scene, double time) {
  for (ParticleSystem* system : scene.findComponents<ParticleSystem>()) {
    if (!system->enabled() || !system->isPlaying()) continue;
    const GameObject& o = system->gameObject();
    const double age = time - clips_.startedAt(*system, std::size_t(system->playCount()), time);
    const bool bubbles = nameHas(o, "bubble");
    if (!bubbles && age > kBurstSeconds) continue;
    const Vec3 color = nameHas(o, "blood")                               ? Vec3(0.7f, 0.05f, 0.05f)
                       : (nameHas(o, "craft") || nameHas(o, "spark")) ? Vec3(1.0f, 0.82f, 0.3f)
                                                                       : Vec3(0.92f, 0.97f, 1.0f);
    const int count = particlesDrawn(system->maxParticles);
    const Vec3 origin = o.position();
    for (int i = 0; i < count; ++i) {
      const float a = scatter(i, 1) * 2.0f * kPi, out = scatter(i, 2), up = scatter(i, 3);
      Vec3 at;
      if (bubbles) {
        const float t = float(std::fmod(age + scatter(i, 4) * kBubbleSeconds, kBubbleSeconds));
        at = origin + Vec3(std::cos(a) * out * 0.8f + 0.05f * std::sin(t * 6.0f + a), t * 0.9f, std::sin(a) * out * 0.8f);
      } else {
        const float t = float(age);
        const Vec3 velocity(std::cos(a) * out * 1.6f, 2.0f + up * 2.5f, std::sin(a) * out * 1.6f);
        at = origin + velocity * t + Vec3(0.0f, -4.9f * t * t, 0.0f);
      }
      const float size = kParticleSize * (0.6f + 0.8f * scatter(i, 5));
      items_.push_back({MeshKind::Blob, glm::scale(glm::translate(glm::mat4(1.0f), at), Vec3(size)), color, false});
    }
  }
}

// Each mesh in one instanced draw; spheres, capsules and cylinders (but for the
// particles' blobs) go to the impostors, drawn after them by the caller.
void Renderer::drawItems(const Vec3& eye, const glm::mat4& viewProj) {
  batch_.clear();
  impostors_.clear(viewProj);
  ImpostorBatch::Round round;
  for (const Item& item : items_) {
    if (castRound(item.mesh, round))
      impostors_.add(round, item.model, item.color, eye);
    else
      batch_.add(item.mesh, item.model, item.color);
  }
  batch_.draw(meshes_, gl_);
}

bool Renderer::castRound(MeshKind mesh, ImpostorBatch::Round& round) const {
  if (!roundImpostors) return false;
  switch (mesh) {
    case MeshKind::Sphere:
    case MeshKind::SmallSphere: round = ImpostorBatch::Round::Sphere; return true;
    case MeshKind::Capsule:
    case MeshKind::SmallCapsule: round = ImpostorBatch::Round::Capsule; return true;
    case MeshKind::Cylinder: round = ImpostorBatch::Round::Cylinder; return true;
    default: return false;
  }
}

// A shadow is its shape flattened onto the sea level along the light, in one
// dark colour; what lies below the sea casts none. Every mesh that casts one
// is closed and convex, so the outline of its flattened vertices is the shadow.
void Renderer::drawShadows(float seaLevel) {
  ShadowOutline outline(kLightDir, seaLevel + 0.02f);
  shadowTriangles_.clear();
  impostorShadows_.clear();
  ImpostorBatch::Round round;
  for (const Item& item : items_) {
    if (!item.castsShadow || item.model[3].y < seaLevel || !meshes_[std::size_t(item.mesh)].closed) continue;
    if (castRound(item.mesh, round))
      impostorShadows_.add(round, item.model, kLightDir, outline);
    else
      outline.add(meshPoints_[std::size_t(item.mesh)], item.model, shadowTriangles_);
  }
  if (shadowTriangles_.empty()) return;
  gl_.enable(GL_CULL_FACE, false);
  gl_.bindVertexArray(shadowVao_);
  InstanceBatch::setPlainInstance(kShadowColor);
  gl_.uniform(flat_.color, kShadowColor);
  gl_.bindArrayBuffer(shadowVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadowTriangles_.size() * sizeof(Vec3)), shadowTriangles_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(shadowTriangles_.size()));
  gl_.countDraw(long(shadowTriangles_.size() / 3));
}

void Renderer::drawLines(Scene& scene) {
  std::vector<Vec3> points;
  for (LineRenderer* line : scene.findComponents<LineRenderer>()) {
    if (!line->enabled()) continue;
    points.push_back(line->position(0));
    points.push_back(line->position(1));
  }
  if (points.empty()) return;
  gl_.bindVertexArray(lineVao_);
  InstanceBatch::setPlainInstance(kLineColor);
  gl_.uniform(flat_.color, kLineColor);
  glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);  // lines carry no normals; a zero one would shade them black
  gl_.bindArrayBuffer(lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(Vec3)), points.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, GLsizei(points.size()));
  gl_.countDraw();
}

}  // namespace tw
