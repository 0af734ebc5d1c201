// The renderer in an OpenGL ES 3.0 context, the kind a phone gives: the same
// shaders compile as GLSL ES 3.00 and draw the sea, the sky and a shape; the
// sky, drawn only where the sea cannot cover, leaves no pixel bare.

#include "app/render/renderer.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/gl_driver.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/render_settings.h"
#include "platform/media/sea.h"
#include "support/engine_fixture.h"
#include "support/window_test_support.h"

namespace tw {
namespace {

constexpr int kSize = 96;

class RendererEs : public test::EngineTest {
 protected:
  RendererEs() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow("es", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (context) keepGlDriverLoaded();
  }
  ~RendererEs() override {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_GL_ResetAttributes();
    SDL_Quit();
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

TEST_F(RendererEs, TheShadersCompileAsGlslEs300AndDraw) {
  ASSERT_NE(context, nullptr) << "no OpenGL ES 3.0 context: " << SDL_GetError();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::string(version).rfind("OpenGL ES 3", 0), 0u) << version;

  test::addSeaAndBox(scene());

  Renderer renderer;
  ASSERT_TRUE(renderer.init(ShaderDialect::Gles300));
  renderer.draw(scene(), RenderSettings::current(), 0.0, kSize, kSize);
  std::vector<unsigned char> rgba(std::size_t(kSize) * kSize * 4);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  renderer.shutdown();

  std::set<int> colours;
  int red = 0;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    red += rgba[i] > rgba[i + 1] + 80 && rgba[i] > rgba[i + 2] + 80;
  }
  EXPECT_GT(colours.size(), 50u) << "a flat picture";
  EXPECT_GT(red, kSize * kSize / 50) << "the box is missing";
  // Row 0 is the bottom: the sea, darker than the sky at the top.
  const auto brightness = [&](int row) {
    const unsigned char* p = &rgba[(std::size_t(row) * kSize + kSize / 2) * 4];
    return p[0] + p[1] + p[2];
  };
  EXPECT_LT(brightness(1), brightness(kSize - 2));
}

// The sky is drawn only above a line the sea cannot reach past; a line set
// too low would leave pixels at the clear colour between the sea's far edge
// and the sky. Views up and down, ahead and to the side, from low and high,
// with the sea ended by its grid or by a near far clip.
TEST_F(RendererEs, TheSkyCoversEveryPixelTheSeaLeavesOpen) {
  ASSERT_NE(context, nullptr) << "no OpenGL ES 3.0 context: " << SDL_GetError();
  constexpr int kWide = kSize, kHigh = kSize * 9 / 16;
  Sea& sea = scene().create("sea").add<Sea>();
  GameObject& eye = scene().create("camera");
  Camera& camera = eye.add<Camera>();
  RenderSettings settings;
  settings.fog = false;
  Renderer renderer;
  ASSERT_TRUE(renderer.init(ShaderDialect::Gles300));
  const glm::vec3 deep = sea.color * 0.55f * 255.0f;  // what the screen is cleared to
  struct View {
    float pitch, yaw, height, farClip;
  };
  const View views[] = {{-80, 0, 2, 1000},  {-30, 20, 2, 1000}, {-5, 0, 2, 1000},  {0, 37, 2, 1000},
                        {5, 0, 2, 1000},    {30, 90, 2, 1000},  {80, 0, 2, 1000},  {-5, 37, 40, 1000},
                        {0, 0, 40, 1000},   {-20, 10, 40, 60},  {-2, 45, 2, 60},   {10, 0, 300, 1000}};
  std::vector<unsigned char> rgba(std::size_t(kWide) * kHigh * 4);
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << "pitch " << v.pitch << ", yaw " << v.yaw << ", height " << v.height
                                    << ", far clip " << v.farClip);
    const float p = glm::radians(v.pitch), y = glm::radians(v.yaw);
    eye.setPosition(Vec3(3.0f, v.height, -7.0f));
    eye.lookAt(eye.position() + Vec3(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)));
    camera.farClipPlane = v.farClip;
    renderer.draw(scene(), settings, 12.5, kWide, kHigh);
    glReadPixels(0, 0, kWide, kHigh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int bare = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
      bare += std::abs(rgba[i] - deep.r) <= 2.0f && std::abs(rgba[i + 1] - deep.g) <= 2.0f &&
              std::abs(rgba[i + 2] - deep.b) <= 2.0f;
    EXPECT_EQ(bare, 0);
  }
  renderer.shutdown();
}

// The sky is drawn first where no see-through water can lie in its area; the
// picture is then the one drawing it last gives. The sea beyond the range it
// can be seen through is drawn unblended, and the far sea's triangles that
// cover no pixel centre are left out; the picture is the one blending it all,
// every triangle sent, gives, to the byte. Views from a raft's height, from just over the waves
// (where the near water reaches up into the sky's area), from high up and
// from under water, over a wide sea and a narrow one whose near water is most
// of it, with a box in the water.
TEST_F(RendererEs, DrawingTheSkyFirstAndTheOpaqueSeaUnblendedGivesThePlainPicture) {
  ASSERT_NE(context, nullptr) << "no OpenGL ES 3.0 context: " << SDL_GetError();
  constexpr int kWide = kSize, kHigh = kSize * 9 / 16;
  test::addSeaAndBox(scene());
  Sea* sea = scene().findComponent<Sea>();
  ASSERT_NE(sea, nullptr);
  Camera* camera = scene().findComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  GameObject& eye = camera->gameObject();
  RenderSettings settings;
  Renderer renderer;
  ASSERT_TRUE(renderer.init(ShaderDialect::Gles300));
  struct View {
    float pitch, yaw, height, extent;
  };
  const View views[] = {{-5, 0, 2, 2000},   {-20, 30, 2, 2000}, {0, 90, 2, 2000},  {10, 0, 2, 2000},
                        {-3, 0, 0.9f, 2000}, {-10, 0, 40, 2000}, {-5, 0, 2, 40},    {-5, 0, -3, 2000}};
  std::vector<unsigned char> first(std::size_t(kWide) * kHigh * 4), last(first.size()), blended(first.size()),
      everyTriangle(first.size());
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << "pitch " << v.pitch << ", yaw " << v.yaw << ", height " << v.height
                                    << ", sea " << v.extent << " m");
    const float p = glm::radians(v.pitch), y = glm::radians(v.yaw);
    sea->extent = v.extent;
    eye.setPosition(Vec3(0.0f, v.height, -6.0f));
    eye.lookAt(eye.position() + Vec3(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)));
    struct Way {
      bool skyFirst, opaqueSeaUnblended, emptySeaTrianglesSkipped;
      std::vector<unsigned char>* rgba;
    };
    for (const Way& way : {Way{true, true, true, &first}, Way{false, true, true, &last}, Way{true, false, true, &blended},
                           Way{true, true, false, &everyTriangle}}) {
      renderer.skyFirstWhereAlike = way.skyFirst;
      renderer.opaqueSeaUnblended = way.opaqueSeaUnblended;
      renderer.emptySeaTrianglesSkipped = way.emptySeaTrianglesSkipped;
      renderer.draw(scene(), settings, 3.0, kWide, kHigh);
      glReadPixels(0, 0, kWide, kHigh, GL_RGBA, GL_UNSIGNED_BYTE, way.rgba->data());
    }
    EXPECT_TRUE(first == blended) << "the sea drawn unblended where it is opaque changed the picture";
    EXPECT_TRUE(first == everyTriangle) << "leaving out the far sea's triangles that cover no pixel changed the picture";
    int differ = 0, most = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
      const int d = std::abs(int(first[i]) - int(last[i]));
      differ += d > 0;
      most = std::max(most, d);
    }
    EXPECT_LE(most, 1);
    EXPECT_LE(differ, kWide * kHigh / 100);
  }
  renderer.shutdown();
}

// A shape of the round-shape fixtures: where it stands, how it is turned and stretched.
struct Part {
  ShapeKind shape;
  Vec3 at, euler, scale;
};

template <std::size_t N>
void placeParts(Scene& scene, const Part (&parts)[N]) {
  for (const Part& part : parts) {
    GameObject& o = scene.create("part");
    o.setPosition(part.at);
    o.setRotation(fromEuler(part.euler));
    o.setLocalScale(part.scale);
    o.add<MeshShape>([&](MeshShape& m) {
      m.shape = part.shape;
      m.color = Vec3(0.8f, 0.4f, 0.2f);
    });
  }
}

// Pixels of a view whose colour, drawn with round shapes ray-cast in their
// boxes, is off by more than a few levels from their meshes' picture.
int castAgainstMesh(Renderer& renderer, Scene& scene, const RenderSettings& settings, int wide, int high) {
  std::vector<unsigned char> cast(std::size_t(wide) * high * 4), mesh(cast.size());
  for (auto [impostors, rgba] : {std::pair{true, &cast}, std::pair{false, &mesh}}) {
    renderer.roundImpostors = impostors;
    renderer.draw(scene, settings, 0.0, wide, high);
    glReadPixels(0, 0, wide, high, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  }
  renderer.roundImpostors = true;
  int differ = 0;
  for (std::size_t i = 0; i < cast.size(); i += 4) {
    int most = 0;
    for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(cast[i + c]) - int(mesh[i + c])));
    differ += most > 6;
  }
  return differ;
}

// Round shapes ray-cast in their boxes give the picture their meshes give, but
// at the rims, where the true outline lies up to a pixel outside the mesh's:
// stretched and turned, mirrored, cutting into each other (their depths), seen
// from far, from close up and from inside one's box, in a fog.
TEST_F(RendererEs, RoundShapesCastInTheirBoxesLookAsTheirMeshesDo) {
  ASSERT_NE(context, nullptr) << "no OpenGL ES 3.0 context: " << SDL_GetError();
  constexpr int kWide = kSize, kHigh = kSize * 3 / 4;
  const Part parts[] = {{ShapeKind::Sphere, {0.0f, 1.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 1.2f, 1.6f}},
                        {ShapeKind::Sphere, {0.8f, 1.5f, 4.2f}, {20.0f, 40.0f, 0.0f}, {1.4f, 1.4f, 0.8f}},
                        {ShapeKind::Sphere, {-1.6f, 0.8f, 3.0f}, {0.0f, 0.0f, 0.0f}, {-0.9f, 0.9f, 0.9f}},
                        {ShapeKind::Capsule, {2.2f, 1.0f, 3.0f}, {0.0f, 0.0f, 35.0f}, {0.6f, 0.8f, 0.6f}},
                        {ShapeKind::Cylinder, {-2.6f, 1.6f, 5.0f}, {70.0f, 10.0f, 0.0f}, {0.5f, 1.5f, 0.5f}},
                        {ShapeKind::Cylinder, {0.0f, 0.3f, 4.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 0.2f, 3.0f}}};
  placeParts(scene(), parts);
  GameObject& eye = scene().create("camera");
  eye.add<Camera>();
  RenderSettings settings;
  settings.fog = true;
  settings.fogDensity = 0.02f;
  Renderer renderer;
  ASSERT_TRUE(renderer.init(ShaderDialect::Gles300));
  // The triangles the shapes pass sends (the figure --bench prints): two for
  // each shape on the screen, its box's twelve for one whose box reaches in
  // front of the near plane (the close views), none for one the eye is in.
  struct View {
    Vec3 from, at;
    long triangles;
  };
  const View views[] = {{{0.0f, 2.0f, -4.0f}, {0.0f, 1.0f, 4.0f}, 12},   {{3.0f, 6.0f, -2.0f}, {0.0f, 1.0f, 4.0f}, 12},
                        {{0.0f, 1.2f, -16.0f}, {0.0f, 1.0f, 4.0f}, 12},  {{-0.85f, 0.5f, 3.35f}, {0.0f, 1.0f, 4.0f}, 40},
                        {{-1.8f, 0.4f, 3.0f}, {0.0f, 1.0f, 4.0f}, 30},   {{0.0f, -3.0f, 4.0f}, {0.0f, 1.0f, 4.01f}, 12}};
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << "from " << v.from.x << " " << v.from.y << " " << v.from.z);
    eye.setPosition(v.from);
    eye.lookAt(v.at);
    // Those must be rim pixels, under one in 120 of the picture (a box's own
    // depth instead of the hit's, or normals turned by the wrong matrix, give more).
    EXPECT_LE(castAgainstMesh(renderer, scene(), settings, kWide, kHigh), kWide * kHigh / 120);
    renderer.draw(scene(), settings, 0.0, kWide, kHigh);
    EXPECT_EQ(renderer.lastCounts().triangles[int(DrawPass::Shapes)], v.triangles);
  }
  renderer.shutdown();
}

// Their shadows on the sea, cast the same way in the outline of their boxes,
// fall where their meshes' outlines fall, with a few triangles a shape.
TEST_F(RendererEs, RoundShapesShadowsCastInTheirBoxesFallAsTheirMeshesOutlinesDo) {
  ASSERT_NE(context, nullptr) << "no OpenGL ES 3.0 context: " << SDL_GetError();
  constexpr int kWide = kSize, kHigh = kSize * 3 / 4;
  scene().create("sea").add<Sea>();
  const Part parts[] = {{ShapeKind::Sphere, {0.0f, 1.2f, 4.0f}, {0.0f, 30.0f, 20.0f}, {1.6f, 1.0f, 1.2f}},
                        {ShapeKind::Sphere, {1.2f, 0.5f, 2.5f}, {0.0f, 0.0f, 0.0f}, {-0.5f, 0.5f, 0.5f}},
                        {ShapeKind::Capsule, {2.4f, 1.0f, 5.0f}, {0.0f, 20.0f, 50.0f}, {0.6f, 0.9f, 0.6f}},
                        {ShapeKind::Cylinder, {-2.2f, 1.4f, 5.0f}, {60.0f, 10.0f, 0.0f}, {0.4f, 1.2f, 0.4f}},
                        {ShapeKind::Cylinder, {-1.0f, 0.3f, 2.0f}, {0.0f, 0.0f, 0.0f}, {1.2f, 0.1f, 1.2f}},
                        {ShapeKind::Box, {0.0f, 0.6f, 7.0f}, {0.0f, 25.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}};
  placeParts(scene(), parts);
  GameObject& eye = scene().create("camera");
  eye.add<Camera>();
  RenderSettings settings;
  settings.shadows = true;
  Renderer renderer;
  ASSERT_TRUE(renderer.init(ShaderDialect::Gles300));
  struct View {
    Vec3 from, at;
  };
  const View views[] = {{{0.0f, 6.0f, -2.0f}, {0.0f, 0.0f, 5.0f}},
                        {{0.5f, 14.0f, 4.5f}, {0.0f, 0.0f, 4.6f}},
                        {{4.0f, 2.0f, -3.0f}, {0.0f, 0.5f, 4.0f}}};
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << "from " << v.from.x << " " << v.from.y << " " << v.from.z);
    eye.setPosition(v.from);
    eye.lookAt(v.at);
    EXPECT_LE(castAgainstMesh(renderer, scene(), settings, kWide, kHigh), kWide * kHigh / 120);
    // Each shape's shadow is a fan of its box's outline: eight corners at most.
    renderer.draw(scene(), settings, 0.0, kWide, kHigh);
    EXPECT_LE(renderer.lastCounts().triangles[int(DrawPass::Shadows)], long(6 * std::size(parts)));
  }
  renderer.shutdown();
}

// One shape at a time where the ray-casting is delicate: rays along a
// capsule's or a cylinder's axis (end on, from outside), rays grazing a flat
// cap or a capsule's side, the eye in a shape's box but outside the shape, and
// the eye inside the shape, where every face of the culled mesh is turned away
// and nothing shows (not the inside of a far cap).
TEST_F(RendererEs, RoundShapesCastEndOnGrazedOrFromInsideShowWhatTheirMeshesShow) {
  ASSERT_NE(context, nullptr) << "no OpenGL ES 3.0 context: " << SDL_GetError();
  constexpr int kWide = kSize, kHigh = kSize * 3 / 4;
  GameObject& shape = scene().create("shape");
  shape.setPosition({0.0f, 1.0f, 4.0f});
  shape.add<MeshShape>([](MeshShape& m) { m.color = Vec3(0.8f, 0.4f, 0.2f); });
  GameObject& eye = scene().create("camera");
  eye.add<Camera>();
  Renderer renderer;
  ASSERT_TRUE(renderer.init(ShaderDialect::Gles300));
  // Turned a quarter about x, a long shape's axis lies along z, from z 2 to 6 at scale 2.
  const Vec3 alongZ{90.0f, 0.0f, 0.0f}, upright{0.0f, 0.0f, 0.0f};
  struct Case {
    const char* what;
    ShapeKind kind;
    Vec3 euler, scale, from, at;
  };
  const Case cases[] = {
      {"capsule end on", ShapeKind::Capsule, alongZ, {2, 2, 2}, {0.3f, 1.0f, -3.0f}, {0.3f, 1.0f, 10.0f}},
      {"cylinder end on", ShapeKind::Cylinder, alongZ, {2, 2, 2}, {0.3f, 1.0f, -3.0f}, {0.3f, 1.0f, 10.0f}},
      {"cylinder's cap grazed", ShapeKind::Cylinder, upright, {3.0f, 0.2f, 3.0f}, {0.0f, 1.2f, -2.0f}, {0.0f, 1.2f, 4.0f}},
      {"capsule's side grazed", ShapeKind::Capsule, alongZ, {1, 3, 1}, {0.7f, 1.1f, -1.0f}, {0.4f, 1.0f, 4.0f}},
      {"in a capsule's box", ShapeKind::Capsule, upright, {2, 2, 2}, {0.9f, 2.9f, 3.1f}, {0.0f, 1.0f, 4.0f}},
      {"in a capsule's band, along it", ShapeKind::Capsule, alongZ, {2, 2, 2}, {0.4f, 1.0f, 4.5f}, {0.4f, 1.0f, 10.0f}},
      {"in a capsule's band, aslant", ShapeKind::Capsule, alongZ, {2, 2, 2}, {0.4f, 1.0f, 3.5f}, {0.9f, 1.4f, 10.0f}},
      {"in a capsule's end", ShapeKind::Capsule, alongZ, {2, 2, 2}, {0.0f, 1.0f, 5.5f}, {0.0f, 0.0f, 2.0f}},
      {"in a cylinder, along it", ShapeKind::Cylinder, alongZ, {2, 2, 2}, {0.4f, 1.0f, 4.5f}, {0.4f, 1.0f, 10.0f}},
      {"in a cylinder, aslant", ShapeKind::Cylinder, alongZ, {2, 2, 2}, {-0.4f, 1.0f, 3.5f}, {0.8f, 0.4f, 0.0f}},
      {"in a sphere", ShapeKind::Sphere, upright, {4, 3, 4}, {0.5f, 1.5f, 4.5f}, {0.0f, 0.0f, 10.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shape.get<MeshShape>()->shape = c.kind;
    shape.setRotation(fromEuler(c.euler));
    shape.setLocalScale(c.scale);
    eye.setPosition(c.from);
    eye.lookAt(c.at);
    EXPECT_LE(castAgainstMesh(renderer, scene(), RenderSettings{}, kWide, kHigh), kWide * kHigh / 120);
  }
  // The last, with the eye inside, sends nothing at all.
  renderer.draw(scene(), RenderSettings{}, 0.0, kWide, kHigh);
  EXPECT_EQ(renderer.lastCounts().triangles[int(DrawPass::Shapes)], 0);
  renderer.shutdown();
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The shapes' light finds the eye from the pixel alone: the ray pixelRay gives
// for a pixel must point from the eye at every point the pixel shows, for views
// turned every way and screens of either shape.
TEST(PixelRay, PointsFromTheEyeAtWhatThePixelShows) {
  struct View {
    Vec3 eye, target;
    float fieldOfView;
    int width, height;
  };
  const View views[] = {{{0.0f, 6.0f, -14.0f}, {0.0f, 0.0f, 0.0f}, 60.0f, 1280, 720},
                        {{3.0f, 1.8f, 2.0f}, {-5.0f, 1.0f, 9.0f}, 75.0f, 390, 844},
                        {{-20.0f, 40.0f, 5.0f}, {-21.0f, 0.0f, 5.5f}, 45.0f, 96, 96}};
  for (const View& v : views) {
    SCOPED_TRACE(v.width);
    const glm::mat4 viewProj = glm::perspective(glm::radians(v.fieldOfView), float(v.width) / float(v.height), 0.3f, 1000.0f) *
                               glm::lookAt(v.eye, v.target, Vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 inverse = glm::inverse(viewProj);
    const glm::mat4 ray = pixelRay(inverse, v.eye, v.width, v.height);
    for (const glm::vec2 pixel : {glm::vec2(0.5f), glm::vec2(float(v.width) - 0.5f, 0.5f),
                                  glm::vec2(float(v.width) * 0.5f, float(v.height) * 0.5f),
                                  glm::vec2(float(v.width) * 0.3f, float(v.height) - 0.5f)})
      for (const float depth : {-0.9f, 0.2f, 0.999f}) {
        const glm::vec4 clip = inverse * glm::vec4(pixel / glm::vec2(v.width, v.height) * 2.0f - 1.0f, depth, 1.0f);
        const Vec3 seen = glm::normalize(Vec3(clip) / clip.w - v.eye);
        const Vec3 got = glm::normalize(Vec3(ray * glm::vec4(pixel, 1.0f, 0.0f)));
        EXPECT_GT(glm::dot(seen, got), 1.0f - 1e-5f) << pixel.x << "," << pixel.y << " at depth " << depth;
      }
  }
}

}  // namespace
}  // namespace tw
