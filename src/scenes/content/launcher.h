#pragma once
// The hook launcher on the raft: the hook's rest pose (tagged
// "hookstartpoint"), the launcher with its rod, rod tip ("startpoint"), aim
// ("instant") and the hook model shown while loaded, and the templates of the
// hook it throws ("hook") and of the splash the hook makes ("splash").

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class GameObject;
class Image;
class Scene;
struct Template;

const Template& hookTemplate();
const Template& splashTemplate();

struct LauncherParams {
  Vec3 position{0.0f, 1.5f, 0.5f};  // the launcher and the hook's rest pose; it aims along +Z
  ObjectRef raft;                   // what the thrown hook never collides with
  Ref<Image> forceBar;              // filled while the throw button is held
  Ref<Button> throwButton;          // press charges, release throws
  // What the launcher and the rest pose turn with (the first-person player,
  // so that a player aims by turning); none: they stay where they are put.
  ObjectRef carrier{};
};

// The launcher's object. A launcher missing its raft, force bar or throw button is refused.
GameObject& addLauncher(Scene& scene, const LauncherParams& params);

}  // namespace tw
