#pragma once
// Frames in flight, bounded. A GL driver may queue whole frames of commands
// without drawing them: a software rasteriser behind a driver that never
// waits on a swap (SDL's offscreen driver) lets the queue, and the memory it
// holds, grow without limit. A fence after each frame, waited on before a
// later frame is drawn, keeps at most `limit` frames queued in every driver.

#include <deque>

#include "app/render/gl.h"

namespace tw {

class FrameFences {
 public:
  // Two frames: the rasteriser draws one while the next is recorded.
  static constexpr int kDefaultLimit = 2;

  explicit FrameFences(int limit = kDefaultLimit) : limit_(limit < 1 ? 1 : limit) {}
  ~FrameFences() = default;  // the context may be gone; call release() while it is current
  FrameFences(const FrameFences&) = delete;
  FrameFences& operator=(const FrameFences&) = delete;

  // Before drawing a frame: wait until fewer than `limit` frames are in flight.
  void waitForRoom();
  // After a frame's last command (its swap): fence it.
  void frameSubmitted();
  // Frames fenced and not yet known to be drawn.
  int inFlight() const { return static_cast<int>(fences_.size()); }
  // Delete every fence (the context must be current).
  void release();

 private:
  int limit_;
  std::deque<GLsync> fences_;
};

}  // namespace tw
