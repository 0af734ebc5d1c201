#pragma once
// The hammer and the spear, held in the player's view, each with its
// on-screen control; both start put away. Each tool button given takes its
// tool out and puts the others away (the hook's control is the throw
// button). The hammer's control builds (bound by the quests builder), the
// spear's control thrusts (bound by the shark builder).

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class Scene;

struct ToolsParams {
  ObjectRef view{};  // the player's eyes (required)
  // The hook tool and its control, put away when another tool is taken out.
  ObjectRef hook{};
  ObjectRef hookControl{};
  // The tool buttons (the inventory's); a missing hammer or spear button
  // leaves that switch out, a missing hook button is made here, on the HUD.
  Ref<Button> hammerTool{};
  Ref<Button> spearTool{};
  Ref<Button> hookTool{};
};

struct Tools {
  ObjectRef hammer;  // carries the "hammering" clip
  ObjectRef hammerControl;
  Ref<Button> hammerButton;
  ObjectRef spear;  // carries the "thrust" clip
  ObjectRef spearControl;
  Ref<Button> spearButton;
  ObjectRef spearTip;  // where the thrust's ray starts, pointing where the player looks
  Ref<Button> hookButton;  // takes the hook back out
};

Tools addTools(Scene& scene, const ToolsParams& params);

}  // namespace tw
