#pragma once
// The debris spawner: from `starting_spawn_time` on, every
// `repeating_spawn_time` seconds of game time, a randomly drawn template is
// created at a randomly drawn spawn point, unless a collider already occupies
// that point, in which case the turn is skipped.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"

namespace tw {

class objectspawn : public Behaviour<objectspawn> {
 public:
  static constexpr const char* kClassName = "objectspawn";
  static void describe(ClassBuilder<objectspawn>& b);
  static constexpr float kOccupiedRadius = 0.1f;

  void awake() override;
  void start() override;

  // One spawn attempt.
  void ObjectSpawn();

  std::vector<const Template*> spawnobj;
  std::vector<ObjectRef> spawnpoints;
  float starting_spawn_time = 4.0f;
  float repeating_spawn_time = 8.0f;

 private:
  void checkContent();
};

}  // namespace tw
