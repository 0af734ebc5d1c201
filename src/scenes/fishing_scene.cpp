#include "scenes/fishing_scene.h"

#include "game/hook/objectspawn.h"
#include "game/state/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/camera.h"
#include "platform/media/sea.h"
#include "scenes/hook_fixture_scene.h"

namespace tw {
namespace {
// A full throw lands about six units out straight ahead; debris appears a
// few units beyond, close to that line, and drifts toward the raft at 0.2
// units per second, so the returning hook can sweep it up.
constexpr Vec3 kNearSpawnPoints[] = {{-0.4f, 0.5f, 8.0f}, {0.0f, 0.5f, 9.5f}, {0.4f, 0.5f, 11.0f}};
// Debris comes a little more often than in the fixture, to keep the sea stocked.
constexpr float kFirstSpawn = 2.0f;
constexpr float kSpawnPeriod = 4.0f;
// The player's eyes, above the raft's deck, looking out over the launcher.
constexpr Vec3 kEyes{1.6f, 3.2f, -4.0f};
constexpr Vec3 kLookAt{0.0f, 0.0f, 8.0f};
}  // namespace

void buildFishingScene(Scene& scene) {
  buildHookFixtureScene(scene);

  if (objectspawn* spawner = scene.findComponent<objectspawn>()) {
    spawner->starting_spawn_time = kFirstSpawn;
    spawner->repeating_spawn_time = kSpawnPeriod;
    std::size_t i = 0;
    for (ObjectRef& point : spawner->spawnpoints)
      if (GameObject* p = point.get(); p && i < std::size(kNearSpawnPoints)) p->setPosition(kNearSpawnPoints[i++]);
  }

  GameObject& sea = scene.create("sea surface");
  sea.setPosition(Vec3(0.0f, hookfixture::kSeaSurface, 0.0f));
  sea.add<Sea>([](Sea& s) { s.waveHeight = 0.08f; });

  GameObject& eyes = scene.create("player view");
  if (GameObject* player = scene.findWithTag(tags::kPlayer)) eyes.setParent(player);
  eyes.setPosition(kEyes);
  eyes.lookAt(kLookAt);
  eyes.add<Camera>();
}

}  // namespace tw
