/*
 * Answers button queries from the engine's pointer, which only button 0 consults.
 */
#include "platform/addons/touch_controls.h"

#include "platform/core/engine.h"

namespace tw {

bool TouchControls::pointerButton(int button) { return button == 0 && Engine::current().input().pointerDown(); }

}  // namespace tw
