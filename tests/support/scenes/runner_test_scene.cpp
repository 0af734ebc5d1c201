/*
 * Registers a template and builds a handful of objects around a counter whose fields and methods
 * are exposed by name. The builder fills the counter's references as it is created, and each
 * update then advances the count. The class-wide members outlive a single scene: beacon is
 * reassigned by every build, while runs keeps growing.
 */
#include "support/scenes/runner_test_scene.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/preference_store.h"
#include "platform/ui/button.h"

namespace tw {
namespace {
// Kept at namespace scope because it is registered by address.
const Template kBoxTemplate{"runner-box", identityRotation(), [](GameObject& root) { root.setTag("Box"); }};
}  // namespace

void RunnerCounter::describe(ClassBuilder<RunnerCounter>& b) {
  // The add button binds its listener by the text "Add", which must match the name registered
  // here.
  b.field("count", &RunnerCounter::count)
      .field("speed", &RunnerCounter::speed)
      .field("label", &RunnerCounter::label)
      .field("paused", &RunnerCounter::paused)
      .field("lamp", &RunnerCounter::lamp)
      .field("history", &RunnerCounter::history)
      .field("sign", &RunnerCounter::sign)
      .field("lights", &RunnerCounter::lights)
      .classField("runs", &RunnerCounter::runs, 0)
      .classField("beacon", &RunnerCounter::beacon)
      .method("Add", &RunnerCounter::Add)
      .method("Save", &RunnerCounter::Save)
      .method("Pause", &RunnerCounter::Pause);
}

void RunnerCounter::start() {
  ++runs;
  Log::info("runner counter started");
}

void RunnerCounter::update() {
  // Pause only flips the flag; the time scale follows at the next update.
  Time::setTimeScale(paused ? 0.0f : 1.0f);
  ++count;
  // Records counts up to 3 only. If a tap adds 100 after the first update, count goes from 1 to
  // 101 and history stays {1}.
  if (count <= 3) history.push_back(count);
}

void RunnerCounter::Save() {
  // Without a current store, nothing is written.
  if (PreferenceStore* store = PreferenceStore::current()) store->setInt("counter", count);
}

void buildRunnerTestScene(Scene& scene) {
  Templates::add(&kBoxTemplate);
  GameObject& lamp = scene.create("lamp", "Box");
  GameObject& panel = scene.create("panel");
  GameObject& sign = scene.create("sign");
  sign.setParent(&panel);
  Text& label = sign.add<Text>([](Text& t) { t.show("Hunger Refill "); });
  panel.setActive(false);
  RunnerCounter::beacon = lamp.ref();
  RunnerCounter& counter = scene.create("counter").add<RunnerCounter>([&](RunnerCounter& c) {
    c.lamp = lamp.ref();
    c.sign = &label;
    c.lights = {lamp.ref(), panel.ref(), ObjectRef()};
  });
  scene.create("box", "Box");
  // A button a tap reaches: it adds 100 to the count.
  scene.create("add button").add<Button>().onClick.addListener(counter, "Add", "100");
}

}  // namespace tw
