/*
 * Reads the current mode from the device at each F5 press instead of keeping a flag, so the toggle
 * follows a mode changed elsewhere.
 */
#include "game/flow/fullscreenoption.h"

#include "platform/core/engine.h"
#include "platform/device/device.h"

namespace tw {

void FullScreenOption::update() {
  if (!Engine::current().input().keyDown("F5")) return;
  Device& device = Device::current();
  if (device.fullScreen()) device.setResolution(kWindowWidth, kWindowHeight, false);
  else device.setResolution(device.displayWidth(), device.displayHeight(), true);
}

}  // namespace tw
