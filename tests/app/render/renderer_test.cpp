// The renderer in an OpenGL ES 3.0 context, the kind a phone gives: the same
// shaders compile as GLSL ES 3.00 and draw the sea, the sky and a shape; the
// sky, drawn only where the sea cannot cover, leaves no pixel bare.

#include "app/render/renderer.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
// picture is then the one drawing it last gives. Views from a raft's height,
// from just over the waves (where the near water reaches up into the sky's
// area), from high up and from under water, over a wide sea and a narrow one
// whose near water is most of it, with a box in the water.
TEST_F(RendererEs, DrawingTheSkyFirstGivesThePictureDrawingItLastGives) {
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
  std::vector<unsigned char> first(std::size_t(kWide) * kHigh * 4), last(first.size());
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << "pitch " << v.pitch << ", yaw " << v.yaw << ", height " << v.height
                                    << ", sea " << v.extent << " m");
    const float p = glm::radians(v.pitch), y = glm::radians(v.yaw);
    sea->extent = v.extent;
    eye.setPosition(Vec3(0.0f, v.height, -6.0f));
    eye.lookAt(eye.position() + Vec3(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)));
    for (auto [skyFirst, rgba] : {std::pair{true, &first}, std::pair{false, &last}}) {
      renderer.skyFirstWhereAlike = skyFirst;
      renderer.draw(scene(), settings, 3.0, kWide, kHigh);
      glReadPixels(0, 0, kWide, kHigh, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
    }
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
