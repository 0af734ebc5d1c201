#pragma once
// Frames that come from elsewhere than the machine's clock and the player: a
// replay. Before each frame the source applies that frame's input and gives
// its frame time, or ends the run; after the frame it says whether to go on.

namespace tw {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual bool beforeFrame(double& seconds) = 0;
  virtual bool afterFrame() = 0;
};

}  // namespace tw
