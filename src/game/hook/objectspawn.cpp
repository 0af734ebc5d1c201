/*
 * Checks the authored lists when the object wakes, then spawns debris on a repeating timer. awake
 * inspects each template and spawn point and refuses the scene over bad entries; start schedules
 * ObjectSpawn, which makes one attempt per call. A skipped attempt is not retried: the next turn
 * draws a new point and template.
 */
#include "game/hook/objectspawn.h"

#include <string>

#include "game/hook/floatobject.h"
#include "game/hook/positionget.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace tw {

void objectspawn::describe(ClassBuilder<objectspawn>& b) {
  b.field("spawnobj", &objectspawn::spawnobj)
      .field("spawnpoints", &objectspawn::spawnpoints)
      .field("starting_spawn_time", &objectspawn::starting_spawn_time)
      .field("repeating_spawn_time", &objectspawn::repeating_spawn_time)
      .method("ObjectSpawn", &objectspawn::ObjectSpawn);
}

void objectspawn::awake() { checkContent(); }

// When the scene is built: what cannot be drawn from, or would float wrongly,
// refuses the scene. The authored lists stay as written: dropping an entry
// would change the odds of every draw.
void objectspawn::checkContent() {
  Scene& scene = gameObject().scene();
  const GameObject& self = gameObject();
  if (spawnobj.empty()) scene.refuse(self, "spawnobj", "no debris templates to draw from");
  if (spawnpoints.empty()) scene.refuse(self, "spawnpoints", "no spawn points to draw from");
  for (std::size_t i = 0; i < spawnobj.size(); ++i) {
    const Template* t = spawnobj[i];
    if (!t) {
      scene.refuse(self, "spawnobj", "entry " + std::to_string(i) + " is empty");
      continue;
    }
    bool noFloatLine = false;
    // Both results are gathered inside the callback and reported after it, so no pointer into the
    // inspected object is kept.
    std::string lacks;  // what the hook needs to catch a copy
    scene.inspect(*t, [&](const GameObject& root) {
      // A template without a FloatObject passes, since noFloatLine then stays false.
      if (const auto* f = root.get<FloatObject>()) noFloatLine = f->threshold == 0.0f;
      auto need = [&](bool there, const char* what) {
        if (!there) lacks += (lacks.empty() ? "" : ", ") + std::string(what);
      };
      need(root.get<Rigidbody>(), "a Rigidbody");
      need(root.get<Collider>(), "a Collider");
      // It must be disabled because an enabled one would pull the debris to the hook's item point
      // as soon as a hook exists, without a catch.
      const positionget* pin = root.get<positionget>();
      need(pin && !pin->enabled(), "a disabled positionget");
    });
    if (!lacks.empty())
      scene.refuse(self, "spawnobj", "template \"" + t->name + "\" lacks " + lacks + " for the hook to catch it");
    if (noFloatLine)
      scene.refuse(self, "spawnobj",
                   "template \"" + t->name + "\" has a FloatObject with threshold 0, which leaves no float line");
  }
  for (std::size_t i = 0; i < spawnpoints.size(); ++i)
    if (!spawnpoints[i]) scene.refuse(self, "spawnpoints", "entry " + std::to_string(i) + " refers to no object");
}

void objectspawn::start() {
  if (spawnobj.empty() || spawnpoints.empty()) return;
  // With the default times, attempts fall at 4, 12, 20 seconds and so on.
  invokeRepeating("ObjectSpawn", starting_spawn_time, repeating_spawn_time);
}

void objectspawn::ObjectSpawn() {
  if (spawnobj.empty() || spawnpoints.empty()) return;
  // The upper bound must be exclusive, as the result is used as an index: 3 points give 0 to 2. A
  // template listed twice among three entries fills two of the three places in the draw.
  const int point = Random::range(0, static_cast<int>(spawnpoints.size()));
  const int which = Random::range(0, static_cast<int>(spawnobj.size()));
  GameObject* at = spawnpoints[point].get();
  if (!at) return;  // a spawn point that has gone: nothing this turn
  const Vec3 position = at->position();
  if (PhysicsWorld::current().checkSphere(position, kOccupiedRadius)) return;
  // The copy takes its position from the spawn point but its rotation from the template.
  if (const Template* t = spawnobj[which]) gameObject().scene().instantiate(*t, position, t->rotation);
}

}  // namespace tw
