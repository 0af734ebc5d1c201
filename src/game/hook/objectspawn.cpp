#include "game/hook/objectspawn.h"

#include "game/hook/floatobject.h"
#include "game/hook/template_check.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/physics_world.h"

namespace tw {

void objectspawn::describe(ClassBuilder<objectspawn>& b) {
  b.field("spawnobj", &objectspawn::spawnobj)
      .field("spawnpoints", &objectspawn::spawnpoints)
      .field("starting_spawn_time", &objectspawn::starting_spawn_time)
      .field("repeating_spawn_time", &objectspawn::repeating_spawn_time)
      .method("ObjectSpawn", &objectspawn::ObjectSpawn);
}

void objectspawn::awake() { checkContent(); }

// When the scene is built: templates that would float wrongly are dropped, and
// a spawner left with nothing to draw from says so once and stays idle.
void objectspawn::checkContent() {
  const std::string who = "objectspawn on \"" + gameObject().name() + "\"";
  std::erase_if(spawnobj, [&](const Template* t) {
    if (!t) {
      Log::error(who + ": an empty entry in spawnobj is left out");
      return true;
    }
    bool badFloat = false;
    inspectTemplate(gameObject().scene(), *t, [&](GameObject& root) {
      if (const auto* f = root.get<FloatObject>()) badFloat = f->threshold == 0.0f;
    });
    if (badFloat) Log::error(who + ": template \"" + t->name + "\" has a FloatObject with threshold 0; it is left out");
    return badFloat;
  });
  if (spawnobj.empty() || spawnpoints.empty()) {
    const char* missing = spawnobj.empty() && spawnpoints.empty() ? "no debris templates and no spawn points"
                          : spawnobj.empty()                      ? "no debris templates"
                                                                  : "no spawn points";
    Log::error(who + ": " + missing + " to draw from; nothing will spawn");
  }
}

void objectspawn::start() {
  if (spawnobj.empty() || spawnpoints.empty()) return;
  invokeRepeating("ObjectSpawn", starting_spawn_time, repeating_spawn_time);
}

void objectspawn::ObjectSpawn() {
  if (spawnobj.empty() || spawnpoints.empty()) return;
  const int point = Random::range(0, static_cast<int>(spawnpoints.size()));
  const int which = Random::range(0, static_cast<int>(spawnobj.size()));
  GameObject* at = spawnpoints[point].get();
  if (!at) return;  // a spawn point that has gone: nothing this turn
  const Vec3 position = at->position();
  if (PhysicsWorld::current().checkSphere(position, kOccupiedRadius)) return;
  const Template& t = *spawnobj[which];
  gameObject().scene().instantiate(t, position, t.rotation);
}

}  // namespace tw
