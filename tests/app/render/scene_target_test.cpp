// The 3D view drawn into a scene target top row first and copied into the
// window gives the window the very bytes drawing straight into it gives (drawn
// the usual way up, for a driver without clip control, all but a few): a
// sea with a box and round shapes (cast from the pixel's ray), views from
// above, from low over the waves and from under water, at two sizes.

#include "app/render/scene_target.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "app/desktop/gl_driver.h"
#include "app/render/renderer.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/render_settings.h"
#include "support/engine_fixture.h"
#include "support/window_test_support.h"

namespace tw {
namespace {

constexpr int kWide = 120, kHigh = 72;

class SceneTargetTest : public test::EngineTest {
 protected:
  SceneTargetTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // for the picture drawn straight in
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow("target", 0, 0, kWide, kHigh, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (context) keepGlDriverLoaded();
  }
  ~SceneTargetTest() override {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_GL_ResetAttributes();
    SDL_Quit();
  }

  static std::vector<unsigned char> pixels(int width, int height) {
    std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

TEST_F(SceneTargetTest, TheCopiedViewIsTheViewDrawnStraightIntoTheWindow) {
  ASSERT_NE(context, nullptr) << "no OpenGL 3.3 context: " << SDL_GetError();
  test::addSeaAndBox(scene());
  // A sphere and a lying cylinder, ray-cast from gl_FragCoord, off the middle row.
  for (const auto& [shape, at, scale] : {std::tuple(ShapeKind::Sphere, Vec3(-2.5f, 2.2f, 5.0f), Vec3(1.5f, 1.0f, 1.2f)),
                                         std::tuple(ShapeKind::Cylinder, Vec3(2.5f, 0.6f, 3.0f), Vec3(0.5f, 1.6f, 0.5f))}) {
    GameObject& o = scene().create("round");
    o.setPosition(at);
    o.setRotation(fromEuler(Vec3(0.0f, 0.0f, shape == ShapeKind::Cylinder ? 80.0f : 0.0f)));
    o.setLocalScale(scale);
    o.add<MeshShape>([&](MeshShape& m) {
      m.shape = shape;
      m.color = Vec3(0.2f, 0.7f, 0.3f);
    });
  }
  GameObject& eye = scene().findComponent<Camera>()->gameObject();
  RenderSettings settings;
  ASSERT_TRUE(SceneTarget::canDrawTopRowFirst());
  Renderer renderer;
  ASSERT_TRUE(renderer.init());
  struct View {
    Vec3 from;
    int width, height;
  };
  // A smaller view after the full one: the target is made again at each size.
  const View views[] = {{{0.0f, 2.0f, -4.0f}, kWide, kHigh},
                        {{1.0f, 0.4f, -6.0f}, kWide, kHigh},
                        {{0.5f, 9.0f, -3.0f}, kWide * 3 / 4, kHigh * 5 / 6},
                        {{0.0f, -1.5f, -2.0f}, kWide, kHigh}};
  for (const bool topRowFirst : {true, false}) {
    Renderer intoTarget;
    SceneTarget target;
    ASSERT_TRUE(intoTarget.init(ShaderDialect::Desktop330, topRowFirst));
    ASSERT_TRUE(target.init(topRowFirst));
    for (const View& v : views) {
      SCOPED_TRACE(testing::Message() << (topRowFirst ? "top row first" : "usual way up") << ", from " << v.from.y
                                      << " high, " << v.width << " x " << v.height);
      eye.setPosition(v.from);
      eye.lookAt(Vec3(0.0f, 1.0f, 4.0f));
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      renderer.draw(scene(), settings, 3.5, v.width, v.height);
      const std::vector<unsigned char> straight = pixels(v.width, v.height);

      glClearColor(1.0f, 0.0f, 1.0f, 1.0f);  // nothing of the straight picture may be left
      glClear(GL_COLOR_BUFFER_BIT);
      target.bind(v.width, v.height);
      intoTarget.draw(scene(), settings, 3.5, v.width, v.height);
      target.copyTo(0);
      const std::vector<unsigned char> copied = pixels(v.width, v.height);
      std::size_t differing = 0;
      for (std::size_t i = 0; i < straight.size(); ++i) differing += straight[i] != copied[i];
      // Drawn the usual way up, pixels on a triangle's edge may fall the other
      // way (a window's rows lie top first): a few, never a turned picture.
      if (topRowFirst) EXPECT_EQ(differing, 0u) << "bytes of " << straight.size();
      else EXPECT_LT(differing, straight.size() / 1000) << "bytes of " << straight.size();
    }
    target.shutdown();
    intoTarget.shutdown();
  }
  renderer.shutdown();
}

}  // namespace
}  // namespace tw
