// The platform's systems take part in each frame phase in the order
// installPlatform writes, whichever of them game code touches first.

#include "platform/install/install_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>

#include "platform/core/main_thread_queue.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/ui_input.h"
#include "platform/core/log.h"

namespace tw::test {
namespace {

std::vector<std::string>& notes() {
  static std::vector<std::string> n;
  return n;
}

// Notes its first trigger entry and its first frame tick.
class PhaseNote : public Behaviour<PhaseNote> {
 public:
  static constexpr const char* kClassName = "PhaseNote";
  static void describe(ClassBuilder<PhaseNote>&) {}
  void onTriggerEnter(const Contact&) override { note("trigger"); }
  void update() override { note("update"); }
  void note(const std::string& what) {
    if (std::find(notes().begin(), notes().end(), what) == notes().end()) notes().push_back(what);
  }
};

Settings withStore() {
  Settings s;
  s.set("store.path", ":memory:");
  s.set("device.platform", "ios");
  return s;
}

TEST(InstallPlatform, SystemsTakePartInTheWrittenOrderWhateverIsTouchedFirst) {
  Log::setEcho(false);
  Engine engine(EngineConfig{0.02, 8});
  installPlatform(engine, withStore());
  // Game code reaching for the systems last to first: touching never adds or reorders.
  PhysicsWorld::current();
  DragInput::current();
  UiInput::current();
  MainThreadQueue::current();
  std::vector<std::type_index> order;
  for (const FrameSystem* s : engine.systems()) order.emplace_back(typeid(*s));
  const std::vector<std::type_index> written = {typeid(MainThreadQueue), typeid(UiInput), typeid(DragInput),
                                                typeid(PhysicsWorld), typeid(PreferenceStore)};
  EXPECT_EQ(order, written);
  EXPECT_EQ(Device::current().platform(), PlatformKind::Ios) << "the device takes the installed settings";
  EXPECT_EQ(Settings::current().getString("store.path", ""), ":memory:");
  ASSERT_NE(PreferenceStore::current(), nullptr);
  EXPECT_EQ(PreferenceStore::current()->path(), ":memory:");
}

TEST(InstallPlatform, WithoutAStorePathThereIsNoStore) {
  Log::setEcho(false);
  Engine engine;
  installPlatform(engine);
  EXPECT_EQ(PreferenceStore::current(), nullptr);
  EXPECT_EQ(engine.systems().size(), 4u);
}

// One frame sees an SDK event (step 1), a queued click (step 2), a trigger
// entry (step 3) and a frame tick (step 4) in that order, though the scene
// touched physics and the UI before anything posted an event.
TEST(InstallPlatform, OneFrameRunsItsPhasesInOrder) {
  Log::setEcho(false);
  notes().clear();
  Engine engine(EngineConfig{0.02, 8});
  installPlatform(engine);
  GameObject& volume = engine.scene().create("volume");
  volume.add<Collider>([](Collider& c) { c.isTrigger = true; });
  GameObject& body = engine.scene().create("body");
  body.add<Rigidbody>([](Rigidbody& r) { r.useGravity = false; });
  body.add<Collider>();
  body.add<PhaseNote>();
  Button& button = engine.scene().create("button").add<Button>();
  button.onClick.addListener([] { notes().push_back("click"); });
  UiInput::current().queue(button, PointerAction::Click);
  MainThreadQueue::current().post([] { notes().push_back("event"); });
  engine.runFrames(1);
  EXPECT_EQ(notes(), (std::vector<std::string>{"event", "click", "trigger", "update"}));
}

}  // namespace
}  // namespace tw::test
