#pragma once
// The hook fixture scene with a store, and helpers to throw, wait and read
// components' registered fields.

#include <memory>
#include <string>

#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "game/hook/objectspawn.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/preference_store.h"
#include "platform/media/audio_source.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/scenes/hook_fixture_scene.h"
#include "support/scenes/fixture_scenes.h"
#include "support/engine_fixture.h"

namespace tw::test {

// A registered field of a component, as the inspector reads it.
template <class T>
FieldValue field(const T& c, std::string_view name) {
  const FieldInfo* f = T::classInfo().field(name);
  EXPECT_NE(f, nullptr) << T::kClassName << " has no field " << name;
  return f ? f->read(&c) : FieldValue{};
}

template <class T>
void setField(T& c, std::string_view name, std::string_view value) {
  const FieldInfo* f = T::classInfo().field(name);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->write(&c, value));
}

class HookSceneTest : public EngineTest {
 protected:
  HookSceneTest() {
    store = &engine.add(std::make_unique<PreferenceStore>(":memory:"));
    registerFixtureScenes(engine);
    loadFixture();
  }
  // The fixture scene without its spawner's random debris.
  void loadFixture() {
    engine.loadScene(kHookFixtureScene);
    frames(2);  // the load, then the scene's first frame
    scene().findComponent<objectspawn>()->cancelInvoke();
  }

  InstantiateHook& launcher() { return *scene().findComponent<InstantiateHook>(); }
  Image& forceBar() { return *launcher().ForceBar; }
  Button& throwButton() { return *scene().findComponent<Button>(); }
  AudioSource& launcherAudio() { return *launcher().gameObject().getInParents<AudioSource>(); }
  Collideandgetobjectback* hook() { return scene().findComponent<Collideandgetobjectback>(); }
  HookFixtureLabels& labels() { return *scene().findComponent<HookFixtureLabels>(); }
  Vec3 restPose() { return scene().findWithTag("hookstartpoint")->position(); }

  // Hold the throw button for that many frames, then let go.
  void throwAfterFrames(int held) {
    throwButton().press();
    frames(held);
    throwButton().release();
  }
  // Run frames until the hook has turned back (or 5 s have passed).
  void runUntilReturning() {
    for (int i = 0; i < 300 && hook() && !field(*hook(), "getback").truth; ++i) frames(1);
    ASSERT_TRUE(hook() && field(*hook(), "getback").truth) << "the hook never turned back";
  }
  // Run frames until no hook is left (or `limit` seconds have passed).
  void runUntilHookGone(double limit = 20.0) {
    for (int i = 0; i < limit * 60 && hook(); ++i) frames(1);
    ASSERT_EQ(hook(), nullptr) << "the hook never completed";
  }
  // A copy of a debris template, placed where the hook is now.
  GameObject& debrisAtHook(const char* tag, const Vec3& offset = Vec3(0.0f)) {
    const Template* t = debrisTemplate(tag);
    return scene().instantiate(*t, hook()->gameObject().position() + offset, t->rotation);
  }

  PreferenceStore* store = nullptr;
};

}  // namespace tw::test
