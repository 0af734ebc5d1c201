#pragma once
// What a replay checks every few seconds: the store's keys and values, where
// the player and the shark are, how many objects the scene holds and what
// the hook is doing. Two runs that agree on all of it at every check have
// played the same game; the first thing they disagree on names the fault.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace tw {

class Engine;

struct StateDigest {
  long frame = 0;
  std::map<std::string, std::int32_t, std::less<>> store;
  std::optional<Vec3> player, shark;
  std::uint64_t objects = 0;
  // "in", or "out" with its flags and where the thrown hook is.
  std::string hook;
};

// The digest of the engine's state as it stands.
StateDigest digestOf(Engine& engine);
// What `played` differs from `recorded` in, first thing first, e.g.
// `store "wood" is 12, recorded 13`; empty when they agree. The frame is not compared.
std::string differenceOf(const StateDigest& recorded, const StateDigest& played);

}  // namespace tw
