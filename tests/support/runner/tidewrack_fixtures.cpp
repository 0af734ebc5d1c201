// tidewrack_fixtures: the game's program with the fixture scenes registered
// beside the game's own, for scenario files and command-line tests.

#include "app/run_game.h"
#include "platform/core/engine.h"
#include "scenes/scene_registry.h"
#include "support/scenes/fixture_scenes.h"

int main(int argc, char** argv) {
  return tw::runGame(argc, argv, [](tw::Engine& engine) {
    tw::registerScenes(engine);
    tw::registerFixtureScenes(engine);
  });
}
