/*
 * Draws a scene with OpenGL, layer by layer: sky, sea, shadows on the sea, shapes, then lines.
 * init() links three programs and uploads five fixed meshes, while the sea's grid is built from
 * draw() whenever its cell count differs from the last one built. Shapes and sea share one
 * fragment shader for light and fog, and one sun direction serves both that shader and the matrix
 * that flattens shapes into shadows. Passes rely on GL state left by earlier ones (current
 * program, depth, blend, stencil), so their order and the resets between them matter. The GL
 * context must be current throughout, and draw() returns at once unless init() has set ready_.
 */
#include "app/renderer.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/line_renderer.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/render_settings.h"
#include "platform/media/sea.h"

namespace tw {
namespace {

constexpr float kPi = 3.14159265f;
// Towards the sun: high, behind the default view and a little to its left,
// so shadows fall away from the camera.
const Vec3 kLightDir = glm::normalize(Vec3(-0.35f, 0.85f, -0.45f));
const Vec3 kZenith{0.30f, 0.52f, 0.80f};
// Also handed to the lit shader as uSkyColor, so what the sea mirrors at a grazing angle matches
// the sky drawn at the horizon.
const Vec3 kHorizon{0.72f, 0.82f, 0.90f};
const Vec3 kLineColor{0.92f, 0.92f, 0.86f};
// The stencil lets a pixel be darkened once only, so a shadowed pixel keeps 65% of the sea's
// colour however many shapes overlap there.
constexpr float kShadowAlpha = 0.35f;

// A desktop context takes 330 core; GLSL ES 3.00 would take "#version 300 es"
// and a default float precision, nothing else in the shaders changes.
constexpr const char* kVersion = "#version 330 core\n";

// Attribute locations 0 and 1 are fixed here and must agree with upload() and with the line array
// set up in init().
constexpr const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  // Shapes are scaled along their own axes, so the inverse transpose keeps normals true.
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  gl_Position = uViewProj * world;
}
)";

// The same two waves as Sea::waveOffset, with their slopes for the normal.
constexpr const char* kSeaVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform float uExtent;
uniform float uTime;
uniform vec3 uWave;  // height, wave number (2 pi / length), speed
out vec3 vWorld;
out vec3 vNormal;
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
  vNormal = normalize(vec3(-slope.x, 1.0, -slope.y));
  vWorld = vec3(xz.x, uCentre.y + h, xz.y);
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Full light gives 0.38 + 0.62 = 1 times the colour, and faces turned from the sun keep 0.38.
// Reflection is nil seen head on and reaches uReflection at a grazing angle. Fog goes on last,
// after the lit and unlit colours are mixed, so unlit drawing fades with distance too; a density
// of 0 makes `keep` 1, which is no fog.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uColor;
uniform float uAlpha;
uniform float uUnlit;
uniform float uSpecular;
uniform float uReflection;
uniform vec3 uSkyColor;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec4 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec3 toEye = uCameraPos - vWorld;
  vec3 v = normalize(toEye);
  vec3 n = normalize(vNormal);
  if (dot(n, v) < 0.0) n = -n;  // two-sided: the sea seen from below, open shapes
  float diffuse = max(dot(n, uLightDir), 0.0);
  float shine = pow(max(dot(n, normalize(uLightDir + v)), 0.0), 64.0) * uSpecular;
  vec3 lit = uColor * (0.38 + 0.62 * diffuse) + vec3(shine);
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0) * uReflection;
  lit = mix(lit, uSkyColor, fresnel);
  vec3 c = mix(lit, uColor, uUnlit);
  float keep = exp(-uFogDensity * length(toEye));
  fragColor = vec4(mix(uFogColor.rgb, c, keep), uAlpha);
}
)";

// A full-screen triangle; each pixel's view direction picks a sky colour,
// fogged towards the horizon as much as the farthest sea is.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs between the pixel's points on the near and far planes, brought back to world
// space. Rays below the horizon clamp to `up` = 0 and get the horizon colour. The square root
// keeps the pale band narrow: at `up` = 0.25 the colour is already halfway to the zenith. Fog
// falls off faster still, down to 1/16 of uHorizonFog at `up` = 0.5.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec4 uFogColor;
uniform float uHorizonFog;
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, sqrt(up));
  fragColor = vec4(mix(sky, uFogColor.rgb, uHorizonFog * pow(1.0 - up, 4.0)), 1.0);
}
)";

// Copied to the GPU as it stands: upload() describes the normal as starting sizeof(Vec3) bytes in,
// so a field added before or between these two would break the layout.
struct Vertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<GLuint> indices;

  // Two triangles a-b-c, a-c-d.
  void quad(GLuint a, GLuint b, GLuint c, GLuint d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
};

// A unit cube with four vertices of its own for each face, 24 in all, since corners shared between
// faces could not hold a flat normal for each. The two faces of an axis wind in opposite senses
// seen from outside, which works because draw() turns face culling off.
MeshData boxData() {
  MeshData m;
  const Vec3 axes[3] = {kRight, kUp, kForward};
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 n = axes[axis] * side;
      const Vec3 u = axes[(axis + 1) % 3] * 0.5f;
      const Vec3 v = axes[(axis + 2) % 3] * 0.5f;
      const Vec3 c = n * 0.5f;
      const auto base = static_cast<GLuint>(m.vertices.size());
      for (const Vec3& p : {c - u - v, c + u - v, c + u + v, c - u + v}) m.vertices.push_back({p, n});
      m.quad(base, base + 1, base + 2, base + 3);
    }
  return m;
}

// A sphere of diameter 1 in rings; for a capsule the upper half is lifted and
// the lower half lowered by `stretch`, the equator ring doubled between them.
MeshData roundData(float stretch) {
  // kRings has to be even, so that ring kRings / 2 falls exactly on the equator, where the halves
  // part.
  constexpr int kRings = 16, kSegments = 24;
  MeshData m;
  // Makes 18 rings from 17 latitudes: rings 8 and 9 both take latitude 8, the first lifted and the
  // second lowered. With `stretch` 0.5 the band between them is the capsule's straight side and
  // the whole is 2 high; with 0 the band has no height and a sphere is left.
  for (int ring = 0; ring <= kRings + 1; ++ring) {
    const int latitudeRing = ring <= kRings / 2 ? ring : ring - 1;
    const float theta = kPi * static_cast<float>(latitudeRing) / kRings;
    const float lift = ring <= kRings / 2 ? stretch : -stretch;
    // The last segment repeats the first one's position, so a row holds 25 points and the quads
    // need no wrap-around at the seam.
    for (int seg = 0; seg <= kSegments; ++seg) {
      const float phi = 2.0f * kPi * static_cast<float>(seg) / kSegments;
      const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      m.vertices.push_back({n * 0.5f + Vec3(0.0f, lift, 0.0f), n});
    }
  }
  const GLuint row = kSegments + 1;
  // Joins each ring to the next, up to 16 with 17. At the poles a ring is a single point, so one
  // triangle of each quad there has no area.
  for (GLuint ring = 0; ring <= kRings; ++ring)
    for (GLuint seg = 0; seg < kSegments; ++seg) {
      const GLuint a = ring * row + seg;
      m.quad(a, a + 1, a + row + 1, a + row);
    }
  return m;
}

// Diameter 1 and height 2, from y = -1 to 1. The caps have vertices apart from the side's, because
// the rim needs an outward normal for the side and a vertical one for the cap.
MeshData cylinderData() {
  constexpr int kSegments = 24;
  MeshData m;
  for (int seg = 0; seg <= kSegments; ++seg) {
    const float phi = 2.0f * kPi * static_cast<float>(seg) / kSegments;
    const Vec3 n(std::cos(phi), 0.0f, std::sin(phi));
    m.vertices.push_back({n * 0.5f + Vec3(0.0f, 1.0f, 0.0f), n});
    m.vertices.push_back({n * 0.5f - Vec3(0.0f, 1.0f, 0.0f), n});
  }
  // Side vertices come in pairs, the top one at an even index and the bottom one after it, so a
  // quad runs top, bottom, next bottom, next top.
  for (GLuint seg = 0; seg < kSegments; ++seg) m.quad(seg * 2, seg * 2 + 1, seg * 2 + 3, seg * 2 + 2);
  for (float side : {1.0f, -1.0f}) {
    const auto centre = static_cast<GLuint>(m.vertices.size());
    m.vertices.push_back({Vec3(0.0f, side, 0.0f), Vec3(0.0f, side, 0.0f)});
    for (int seg = 0; seg <= kSegments; ++seg) {
      const float phi = 2.0f * kPi * static_cast<float>(seg) / kSegments;
      m.vertices.push_back({Vec3(std::cos(phi) * 0.5f, side, std::sin(phi) * 0.5f), Vec3(0.0f, side, 0.0f)});
    }
    // Each cap is a fan about its centre; the last triangle ends on centre + 25, the rim point
    // that repeats the first.
    for (GLuint seg = 0; seg < kSegments; ++seg) m.indices.insert(m.indices.end(), {centre, centre + 1 + seg, centre + 2 + seg});
  }
  return m;
}

// Ten units a side, so an object scaled by 1 covers 10 x 10, unlike the other shapes, which are 1
// across.
MeshData planeData() {
  MeshData m;
  for (const Vec3& p : {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)}) m.vertices.push_back({p, kUp});
  m.quad(0, 1, 2, 3);
  return m;
}

// A grid over [-0.5, 0.5] in x and z; the sea shader places and displaces it.
MeshData seaData(int cells) {
  // `cells` must be positive, as positions are divided by it. A grid of 2 cells has 9 points and 8
  // triangles. The normals are only there to fill the common vertex layout: the sea shader reads
  // the position alone and works out its own normal from the waves.
  MeshData m;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      m.vertices.push_back({Vec3(float(x) / cells - 0.5f, 0.0f, float(z) / cells - 0.5f), kUp});
  const auto row = static_cast<GLuint>(cells + 1);
  for (GLuint z = 0; z < GLuint(cells); ++z)
    for (GLuint x = 0; x < GLuint(cells); ++x) m.quad(z * row + x, z * row + x + 1, (z + 1) * row + x + 1, (z + 1) * row + x);
  return m;
}

// Overwrites the three names without freeing what they held, so a mesh that is being replaced must
// go through release() first, as in buildSea(). `count` receives the number of indices, which is
// what glDrawElements wants, not the number of triangles.
void upload(GLuint& vao, GLuint& vbo, GLuint& ebo, GLsizei& count, const MeshData& data) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ebo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers its element buffer, so this has to be bound while `vao` is; drawing
  // then needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(GLuint)), data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(Vec3)));
  glBindVertexArray(0);
  count = static_cast<GLsizei>(data.indices.size());
}

// Skips names that are 0 and zeroes them all afterwards, so a second call does nothing.
void release(GLuint& vao, GLuint& vbo, GLuint& ebo) {
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ebo) glDeleteBuffers(1, &ebo);
  if (vao) glDeleteVertexArrays(1, &vao);
  vao = vbo = ebo = 0;
}

// Returns 0 after logging the reason when the source does not compile. The version line is put in
// front here because GLSL wants it before anything else, so the shader bodies must not carry one.
GLuint compile(GLenum kind, const char* body, const char* name) {
  const GLuint shader = glCreateShader(kind);
  const char* sources[2] = {kVersion, body};
  glShaderSource(shader, 2, sources, nullptr);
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

// Compiles both stages before looking at either, so one run logs the errors of both. Returns 0 on
// any failure, with nothing left behind.
GLuint link(const char* vertex, const char* fragment, const char* name) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name);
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
  // Once attached, a shader lives on until its program goes, so deleting it here is right after a
  // good link as well; it also frees the one that compiled when its partner did not.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

// Flattens geometry onto the horizontal plane y = level along the light.
glm::mat4 shadowProjection(float level) {
  // glm matrices are indexed by column, so the two columns set below give x' = x - sx * (y -
  // level), y' = level, and z' likewise with sz. With this light sx is about -0.41 and sz about
  // -0.53: a point 2 above the plane lands 0.82 further along x and 1.06 further along z, and a
  // point on the plane stays put.
  glm::mat4 m(1.0f);
  const float sx = kLightDir.x / kLightDir.y, sz = kLightDir.z / kLightDir.y;
  m[1] = glm::vec4(-sx, 0.0f, -sz, 0.0f);
  m[3] = glm::vec4(sx * level, level, sz * level, 1.0f);
  return m;
}

// Read from the right: the mesh is scaled along its own axes, then turned, then moved. Scaling
// after the turn would skew rotated shapes.
glm::mat4 modelMatrix(const GameObject& o, const Vec3& size) {
  return glm::scale(glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation()), o.lossyScale() * size);
}

}  // namespace

bool Renderer::init() {
  if (!buildPrograms()) return false;
  // The order must follow the values of ShapeKind, as drawShapes() uses the shape's kind as an
  // index into shapes_.
  const MeshData data[5] = {boxData(), roundData(0.0f), roundData(0.5f), cylinderData(), planeData()};
  for (std::size_t i = 0; i < shapes_.size(); ++i)
    upload(shapes_[i].vao, shapes_[i].vbo, shapes_[i].ebo, shapes_[i].indexCount, data[i]);
  // The sky takes its corners from gl_VertexID and has no attributes, but a core profile still
  // refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  // Records lineVbo_ in the vertex array while the buffer is still empty; drawLines() refills the
  // same buffer, so this need not be repeated. Lines carry positions only, hence the stride of one
  // Vec3.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

bool Renderer::buildPrograms() {
  shape_.id = link(kShapeVertex, kLitFragment, "shape");
  sea_.id = link(kSeaVertex, kLitFragment, "sea");
  skyProgram_ = link(kSkyVertex, kSkyFragment, "sky");
  // Checked only after all three links were tried, so each broken program gets its message in the
  // log.
  if (!shape_.id || !sea_.id || !skyProgram_) return false;
  // The two programs do not have the same uniforms (the sea has no uModel). A name that is missing
  // gives location -1, which glUniform calls ignore, so setCommonUniforms() can treat both alike.
  for (Program* p : {&shape_, &sea_}) {
    p->model = glGetUniformLocation(p->id, "uModel");
    p->viewProj = glGetUniformLocation(p->id, "uViewProj");
    p->color = glGetUniformLocation(p->id, "uColor");
    p->alpha = glGetUniformLocation(p->id, "uAlpha");
    p->unlit = glGetUniformLocation(p->id, "uUnlit");
    p->specular = glGetUniformLocation(p->id, "uSpecular");
    p->reflection = glGetUniformLocation(p->id, "uReflection");
    p->skyColor = glGetUniformLocation(p->id, "uSkyColor");
    p->cameraPos = glGetUniformLocation(p->id, "uCameraPos");
    p->lightDir = glGetUniformLocation(p->id, "uLightDir");
    p->fogColor = glGetUniformLocation(p->id, "uFogColor");
    p->fogDensity = glGetUniformLocation(p->id, "uFogDensity");
  }
  seaCentre_ = glGetUniformLocation(sea_.id, "uCentre");
  seaExtent_ = glGetUniformLocation(sea_.id, "uExtent");
  seaTime_ = glGetUniformLocation(sea_.id, "uTime");
  seaWave_ = glGetUniformLocation(sea_.id, "uWave");
  skyInvViewProj_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
  skyFogColor_ = glGetUniformLocation(skyProgram_, "uFogColor");
  skyHorizonFog_ = glGetUniformLocation(skyProgram_, "uHorizonFog");
  // glUniform writes to the program in use, so it must be current here. The program keeps these
  // two colours, and draw() never sets them again.
  glUseProgram(skyProgram_);
  glUniform3fv(glGetUniformLocation(skyProgram_, "uZenith"), 1, glm::value_ptr(kZenith));
  glUniform3fv(glGetUniformLocation(skyProgram_, "uHorizon"), 1, glm::value_ptr(kHorizon));
  glUseProgram(0);
  return true;
}

// The old grid goes first, because upload() would overwrite its names and leak it. Recording
// `cells` is what stops draw() from rebuilding the grid each frame.
void Renderer::buildSea(int cells) {
  release(seaMesh_.vao, seaMesh_.vbo, seaMesh_.ebo);
  upload(seaMesh_.vao, seaMesh_.vbo, seaMesh_.ebo, seaMesh_.indexCount, seaData(cells));
  seaCells_ = cells;
}

void Renderer::shutdown() {
  for (Mesh& m : shapes_) release(m.vao, m.vbo, m.ebo);
  release(seaMesh_.vao, seaMesh_.vbo, seaMesh_.ebo);
  // Lines have no index buffer; this stands in for the third name that release() expects.
  GLuint none = 0;
  release(lineVao_, lineVbo_, none);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  emptyVao_ = 0;
  for (GLuint* p : {&shape_.id, &sea_.id, &skyProgram_}) {
    if (*p) glDeleteProgram(*p);
    *p = 0;
  }
  // Forgetting the cell count makes the first draw after another init() build the grid again.
  seaCells_ = 0;
  ready_ = false;
}

// Leaves `p` as the current program and puts alpha, unlit, specular and reflection back to plain
// values, so a caller sets its own afterwards. The reset is needed because programs keep their
// uniforms between frames: draw() ends with the shape program unlit, for the lines.
void Renderer::setCommonUniforms(const Program& p, const glm::mat4& viewProj, const Vec3& cameraPos,
                                 const RenderSettings& settings) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(kLightDir));
  glUniform4fv(p.fogColor, 1, glm::value_ptr(settings.fogColor));
  glUniform1f(p.fogDensity, settings.fog ? settings.fogDensity : 0.0f);
  glUniform3fv(p.skyColor, 1, glm::value_ptr(kHorizon));
  glUniform1f(p.alpha, 1.0f);
  glUniform1f(p.unlit, 0.0f);
  glUniform1f(p.specular, 0.0f);
  glUniform1f(p.reflection, 0.0f);
}

void Renderer::draw(Scene& scene, const RenderSettings& settings, double time, int width, int height) {
  // A view with no height would also make the aspect below divide by zero.
  if (!ready_ || width <= 0 || height <= 0) return;
  const float aspect = float(width) / float(height);

  // The active camera, or a default view of the origin from behind and above.
  Vec3 eye(0.0f, 6.0f, -14.0f);
  glm::mat4 view = viewMatrixOf(eye, lookRotation(-eye));
  glm::mat4 projection = projectionMatrixOf(60.0f, aspect, 0.3f, 1000.0f);
  float farClip = 1000.0f;
  if (Camera* camera = Camera::active(scene)) {
    camera->aspect = aspect;
    eye = camera->gameObject().position();
    view = camera->viewMatrix();
    projection = camera->projectionMatrix();
    farClip = camera->farClipPlane;
  }
  const glm::mat4 viewProj = projection * view;

  glViewport(0, 0, width, height);
  glDisable(GL_CULL_FACE);  // shapes are two-sided: no winding to keep consistent
  glClearStencil(0);
  // Colour is not cleared, since the sky pass paints the whole view. The stencil must start at 0
  // for the shadow pass.
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // Sky first, behind everything.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
  glUniform4fv(skyFogColor_, 1, glm::value_ptr(settings.fogColor));
  // The share of fog at the far clip distance, by the same exponential as the lit shader. For
  // example, a density of 0.002 and a far plane at 1000 give 1 - e^-2, about 0.86.
  glUniform1f(skyHorizonFog_, settings.fog ? 1.0f - std::exp(-settings.fogDensity * farClip) : 0.0f);
  glBindVertexArray(emptyVao_);
  // The three vertices land on (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
  // view.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Needed by the passes below and by the next frame's glClear, which leaves the depth buffer as
  // it was while depth writes are off.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);

  // The sea: one grid centred under the camera, snapped to whole coarse cells
  // so it does not swim as the camera moves.
  const int cells = settings.quality().seaCells;
  if (cells != seaCells_) buildSea(cells);
  float seaLevel = 0.0f;
  bool haveSea = false;
  for (Sea* sea : scene.findComponents<Sea>()) {
    if (!sea->enabled()) continue;
    // Each enabled sea is drawn, but the shadows further down use the level of the last one only.
    seaLevel = sea->gameObject().position().y;
    haveSea = true;
    // About the size of the outermost cells, as the shader squares the grid coordinate. With an
    // extent of 400 and 100 cells, snap is 8 and the last cell is (1 - 0.98^2) * 200 = 7.92 wide.
    // An eye at x = 13 then centres the grid on 8, and one at -3 on -8, since floor rounds down on
    // both sides of zero.
    const float snap = sea->extent / float(cells) * 2.0f;
    const Vec3 centre(std::floor(eye.x / snap) * snap, seaLevel, std::floor(eye.z / snap) * snap);
    setCommonUniforms(sea_, viewProj, eye, settings);
    glUniform3fv(sea_.color, 1, glm::value_ptr(sea->color));
    glUniform1f(sea_.specular, 0.6f);
    glUniform1f(sea_.reflection, 0.55f);
    glUniform3fv(seaCentre_, 1, glm::value_ptr(centre));
    glUniform1f(seaExtent_, sea->extent);
    glUniform1f(seaTime_, sea->waveClock(time));
    // A wave length of 0 gives wave number 0, which zeroes both sines in the shader: the sea lies
    // flat at its level.
    const float k = sea->waveLength > 0.0f ? 2.0f * kPi / sea->waveLength : 0.0f;
    glUniform3f(seaWave_, sea->waveHeight, k, sea->waveSpeed);
    glBindVertexArray(seaMesh_.vao);
    glDrawElements(GL_TRIANGLES, seaMesh_.indexCount, GL_UNSIGNED_INT, nullptr);
  }

  // Makes the shape program current for the rest of the frame; drawShapes() and drawLines() set
  // uniforms without selecting it themselves.
  setCommonUniforms(shape_, viewProj, eye, settings);
  // Shadows lie on the calm sea level, darkening each pixel once (stencil),
  // drawn over the waves; they make no sense seen from under water.
  if (settings.shadows && haveSea && eye.y > seaLevel) {
    // Wave crests rise above the flat shadows and would hide them in a depth test. With the test
    // off no depth is written either, so the shapes have to be drawn after this pass to cover the
    // shadows.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    // A pixel passes while its stencil is 0 and is then raised to 1, which turns away later
    // fragments. Without this the near and far sides of one flattened shape would both blend,
    // darkening by 1 - 0.65^2, about 58%, in place of 35%.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glUniform1f(shape_.unlit, 1.0f);
    glUniform1f(shape_.alpha, kShadowAlpha);
    // Set once for the whole pass, because drawShapes() leaves the colour alone when it draws
    // shadows.
    glUniform3f(shape_.color, 0.0f, 0.03f, 0.06f);
    drawShapes(scene, true, seaLevel);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glUniform1f(shape_.unlit, 0.0f);
    glUniform1f(shape_.alpha, 1.0f);
  }
  glUniform1f(shape_.specular, 0.15f);
  drawShapes(scene, false, seaLevel);

  glUniform1f(shape_.specular, 0.0f);
  glUniform1f(shape_.unlit, 1.0f);
  glUniform3fv(shape_.color, 1, glm::value_ptr(kLineColor));
  drawLines(scene);
  glBindVertexArray(0);
  glUseProgram(0);
}

void Renderer::drawShapes(Scene& scene, bool shadowPass, float seaLevel) {
  const glm::mat4 flatten = shadowProjection(seaLevel + 0.02f);
  for (MeshShape* shape : scene.findComponents<MeshShape>()) {
    if (!shape->enabled()) continue;
    const GameObject& o = shape->gameObject();
    glm::mat4 model = modelMatrix(o, shape->size);
    if (shadowPass) {
      // Goes by the object's position alone: a shape centred just above the water casts the shadow
      // of its whole mesh, and one centred just below casts none.
      if (o.position().y < seaLevel || shape->shape == ShapeKind::Plane) continue;
      // Flattening works on world positions, so it has to be applied after the model matrix, on
      // its left.
      model = flatten * model;
    } else {
      glUniform3fv(shape_.color, 1, glm::value_ptr(shape->color));
    }
    const Mesh& mesh = shapes_[static_cast<std::size_t>(shape->shape)];
    glUniformMatrix4fv(shape_.model, 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

// Gathers the ends of all enabled lines into one buffer and draws them in a single call; GL_LINES
// takes the points two by two, so each line must add exactly two.
void Renderer::drawLines(Scene& scene) {
  std::vector<Vec3> points;
  for (LineRenderer* line : scene.findComponents<LineRenderer>()) {
    if (!line->enabled()) continue;
    points.push_back(line->position(0));
    points.push_back(line->position(1));
  }
  if (points.empty()) return;
  // The points go through an identity matrix, so they are taken as world coordinates; without this
  // the last shape's matrix would still apply.
  glUniformMatrix4fv(shape_.model, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(Vec3)), points.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, GLsizei(points.size()));
}

}  // namespace tw
