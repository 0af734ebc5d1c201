/*
 * Builds an engine's set of platform systems. The order of the calls matters, as it becomes the
 * run order within a phase, and the settings go in first because later steps read them.
 */
#include "platform/install/install_platform.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/main_thread_queue.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/device/settings.h"
#include "platform/media/render_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/ui_input.h"

namespace tw {

void installPlatform(Engine& engine, const Settings& settings) {
  // From here on the engine's copy is read, not the argument, which in the one-argument overload
  // is a temporary.
  const Settings& installed = engine.add(std::make_unique<Settings>(settings));
  engine.add(std::make_unique<MainThreadQueue>());
  engine.add(std::make_unique<Device>()).applySettings(installed);
  engine.add(std::make_unique<UiInput>());
  engine.add(std::make_unique<DragInput>());
  engine.add(std::make_unique<PhysicsWorld>());
  engine.add(std::make_unique<RenderSettings>());
  if (installed.has("store.path")) engine.add(std::make_unique<PreferenceStore>(installed.getString("store.path", "")));
}

void installPlatform(Engine& engine) { installPlatform(engine, Settings()); }

}  // namespace tw
