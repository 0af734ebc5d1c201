#pragma once
// The reward request: the scene's reward buttons call WatchVideo with the
// video name of the resource they offer; the name is kept for the ad
// manager's grant, and the manager is asked for a rewarded video. When no
// network has one, the manager sets novideo and the no-video panel shows for
// 2 s of game time.

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace tw {

class WatchVideoBehaviour : public Behaviour<WatchVideoBehaviour> {
 public:
  static constexpr const char* kClassName = "WatchVideoBehaviour";
  static void describe(ClassBuilder<WatchVideoBehaviour>& b);

  // Bound to the reward buttons.
  void WatchVideo(std::string video);
  // Ends the no-video panel.
  void off();

  void update() override;

  // ---- fields, in declaration order ----
  std::string videoName;
  static inline std::int32_t novideo = 0;  // 1: no rewarded video was available, the panel is due
  ObjectRef novideoob;                     // the no-video panel
};

}  // namespace tw
