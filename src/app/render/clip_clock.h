#pragma once
// When things the window animates last started: an animation player's
// latest clip, a particle system's latest play. Components only record what
// they were asked to do, so the clock watches each record's length from
// frame to frame and notes the time it last changed.

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

namespace tw {

class Component;

class ClipClock {
 public:
  // The time at which `component`'s record reached `count` entries: `now`
  // when it is first seen or has grown (or shrunk) since the last call.
  double startedAt(const Component& component, std::size_t count, double now);
  // Forget components not asked about since the last sweep (call once a frame).
  void sweep();

 private:
  struct Entry {
    std::size_t count;
    double since;
    bool seen;
  };
  // An object's slot and generation with the component, so a reused address is a new component.
  using Key = std::tuple<std::uint32_t, std::uint32_t, const Component*>;
  std::map<Key, Entry> entries_;
};

}  // namespace tw
