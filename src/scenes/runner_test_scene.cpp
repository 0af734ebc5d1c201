#include "scenes/runner_test_scene.h"
#include "platform/core/scene.h"
namespace tw { void buildRunnerTestScene(Scene&) {} }
