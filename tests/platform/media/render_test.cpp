// What the renderer reads: cameras, the global render settings, shapes and the sea.

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/mesh_shape.h"
#include "platform/media/render_settings.h"
#include "platform/media/sea.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

// The tests check the values a renderer takes from a scene, without drawing: the camera in use,
// the mapping between viewport and world, quality and fog settings, colours and shape kinds as
// text, and the height of the sea. The camera tests compare viewport points with the object's own
// axes and then with the projection and view matrices, so picking and drawing must agree. Quality
// and fog tests change the one shared settings object in place.
class RenderTest : public test::EngineTest {};

// Compares each axis with a tolerance, since rotations and tangents leave float rounding that an
// exact match would reject.
void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(RenderTest, TheActiveCameraIsTheFirstEnabledOneOnAnActiveObject) {
  GameObject& hidden = scene().create("hidden");
  hidden.add<Camera>();
  hidden.setActive(false);
  scene().create("switched off").add<Camera>().setEnabled(false);
  Camera& third = scene().create("third").add<Camera>();
  scene().create("fourth").add<Camera>();
  EXPECT_EQ(Camera::active(scene()), &third);
  EXPECT_EQ(Camera::main(), &third);
  // The choice follows the current state: once the first object is active again, its camera comes
  // before the third.
  hidden.setActive(true);
  EXPECT_EQ(Camera::main(), hidden.get<Camera>());
}

TEST_F(RenderTest, ViewportPointsLieOnTheCameraView) {
  GameObject& o = scene().create("camera");
  // The camera is moved and turned so that mixing up local and world axes would give wrong points.
  o.setPose(Vec3(1.0f, 2.0f, 3.0f), fromEuler(Vec3(20.0f, 90.0f, 0.0f)));
  Camera& cam = o.add<Camera>([](Camera& c) {
    c.fieldOfView = 90.0f;
    c.aspect = 2.0f;
  });
  // At a depth d, the view is d * tan(45) = d tall each way and twice that wide.
  struct Case {
    Vec3 viewport;
    Vec3 local;  // right, up, forward in units
  };
  // In the last row the depth is 4, so the view reaches 4 up and 8 sideways from its centre.
  // Viewport x 0 gives (0 * 2 - 1) * 8 = -8, and y 0.25 gives (0.25 * 2 - 1) * 4 = -2. At depth 0
  // the view shrinks to the camera's position.
  const Case cases[] = {
      {{0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{0.5f, 0.5f, 10.0f}, {0.0f, 0.0f, 10.0f}},
      {{1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.0f}},
      {{0.0f, 0.25f, 4.0f}, {-8.0f, -2.0f, 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewport.x + c.viewport.y * 10 + c.viewport.z * 100);
    expectNear(cam.viewportToWorldPoint(c.viewport),
               o.position() + o.right() * c.local.x + o.up() * c.local.y + o.forward() * c.local.z);
  }
  const Ray centre = cam.viewportPointToRay(Vec2(0.5f));
  expectNear(centre.direction, o.forward());
  // The ray starts on the near plane, not at the camera itself.
  expectNear(centre.origin, o.position() + o.forward() * cam.nearClipPlane);
}

TEST_F(RenderTest, TheDrawnViewAgreesWithViewportToWorld) {
  GameObject& o = scene().create("camera");
  o.setPose(Vec3(-4.0f, 3.0f, 7.0f), fromEuler(Vec3(15.0f, -130.0f, 5.0f)));
  Camera& cam = o.add<Camera>([](Camera& c) { c.aspect = 1.5f; });
  const glm::mat4 viewProj = cam.projectionMatrix() * cam.viewMatrix();
  for (const Vec3& v : {Vec3(0.5f, 0.5f, 5.0f), Vec3(0.1f, 0.9f, 20.0f), Vec3(0.8f, 0.3f, 2.0f)}) {
    const glm::vec4 clip = viewProj * glm::vec4(cam.viewportToWorldPoint(v), 1.0f);
    // Dividing by w gives coordinates from -1 to 1, so viewport 0.1 must land at -0.8 and 0.9 at
    // 0.8.
    EXPECT_NEAR(clip.x / clip.w, v.x * 2.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w, v.y * 2.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(clip.w, v.z, 1e-3f) << "in front of the camera, at its depth";
  }
}

TEST_F(RenderTest, QualityLevelsClampAndApplyTheirPresets) {
  RenderSettings& settings = RenderSettings::current();
  EXPECT_EQ(&settings, &RenderSettings::current());
  struct Case {
    int asked, level;
    bool shadows;
  };
  // Levels run from 0 to 5: -3 is raised to 0 and 9 lowered to 5. Shadows are off at levels 0 and
  // 1.
  for (const Case& c : {Case{-3, 0, false}, Case{1, 1, false}, Case{2, 2, true}, Case{4, 4, true}, Case{9, 5, true}}) {
    SCOPED_TRACE(c.asked);
    settings.setQualityLevel(c.asked);
    EXPECT_EQ(settings.qualityLevel(), c.level);
    EXPECT_EQ(settings.shadows, c.shadows);
  }
  // Code may switch shadows off after a level; the next switch applies its preset again.
  settings.shadows = false;
  settings.setQualityLevel(3);
  EXPECT_TRUE(settings.shadows);
  EXPECT_EQ(settings.quality().seaCells, RenderSettings::preset(3).seaCells);
}

TEST_F(RenderTest, FogSettingsStayInForceAcrossSceneLoads) {
  RenderSettings& settings = RenderSettings::current();
  EXPECT_FLOAT_EQ(settings.fogDensity, 0.002f);
  settings.fogColor = Color(0.22f, 0.65f, 0.77f, 0.5f);
  settings.fogDensity = 0.03f;
  engine.registerScene(1, "empty", [](Scene&) {});
  engine.loadScene(1);
  frames(2);
  // Fetched through current() again, so a load that swapped in fresh settings would be noticed.
  EXPECT_EQ(RenderSettings::current().fogColor, Color(0.22f, 0.65f, 0.77f, 0.5f));
  EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.03f);
}

TEST_F(RenderTest, ColoursReadAndWriteAsFourNumbers) {
  Color c{0.0f};
  EXPECT_EQ(FieldTraits<Color>::read(Color(0.22f, 0.65f, 0.77f, 0.5f)).str(), "0.22 0.65 0.77 0.5");
  // Writing takes commas between the numbers, though reading puts only spaces there.
  EXPECT_TRUE(FieldTraits<Color>::write(c, "0.5, 0.25, 1, 0.5"));
  EXPECT_EQ(c, Color(0.5f, 0.25f, 1.0f, 0.5f));
  for (const char* bad : {"0.5 0.5 0.5", "0.5 0.5 0.5 0.5 0.5", "grey"}) EXPECT_FALSE(FieldTraits<Color>::write(c, bad)) << bad;
  // A refused text changes no channel, even when its first numbers could be read.
  EXPECT_EQ(c, Color(0.5f, 0.25f, 1.0f, 0.5f));
}

TEST_F(RenderTest, ShapeKindsReadAndWriteByName) {
  MeshShape& shape = scene().create("thing").add<MeshShape>();
  const FieldInfo* field = shape.info().field("shape");
  ASSERT_NE(field, nullptr);
  for (const char* name : {"box", "sphere", "capsule", "cylinder", "plane"}) {
    EXPECT_TRUE(field->write(&shape, name));
    EXPECT_EQ(field->read(&shape).str(), name);
  }
  EXPECT_FALSE(field->write(&shape, "cone"));
  // The refused name leaves the last accepted one, plane, in place.
  EXPECT_EQ(shape.shape, ShapeKind::Plane);
}

TEST_F(RenderTest, TheSeaRisesAndFallsAroundItsLevel) {
  GameObject& o = scene().create("sea");
  o.setPosition(Vec3(0.0f, -1.5f, 0.0f));
  Sea& sea = o.add<Sea>();
  // These start on the wrong sides of the level of -1.5, so samples near it replace both.
  float lowest = 0.0f, highest = -3.0f;
  for (float x = -20.0f; x <= 20.0f; x += 1.7f)
    for (double t : {0.0, 1.3, 7.9}) {
      // The point's own height of 5 has no effect; the result stays around the sea object's y.
      const float h = sea.heightAt(Vec3(x, 5.0f, x * 0.5f), t);
      lowest = std::min(lowest, h);
      highest = std::max(highest, h);
    }
  EXPECT_GE(lowest, -1.5f - sea.waveHeight);
  EXPECT_LE(highest, -1.5f + sea.waveHeight);
  EXPECT_GT(highest - lowest, sea.waveHeight) << "no waves";

  // Time wraps with the waves' common period without a jump, even hours in.
  const double period = 10.0 * sea.waveLength / sea.waveSpeed;
  // The samples lie 1 ms either side of the wrap, and the tolerance leaves room for the waves'
  // real movement in between.
  for (double t : {period, period * 1000.0})
    EXPECT_NEAR(sea.waveOffset(3.0f, 4.0f, t - 1e-3), sea.waveOffset(3.0f, 4.0f, t + 1e-3), 2e-3f);

  sea.waveHeight = 0.0f;
  EXPECT_FLOAT_EQ(sea.heightAt(Vec3(3.0f, 0.0f, 4.0f), 2.0), -1.5f);
}

}  // namespace
}  // namespace tw
