#pragma once
// A setting holder with no behaviour: the raft's drift speed.

#include "platform/core/component.h"

namespace tw {

class CollisionIgnore : public Behaviour<CollisionIgnore> {
 public:
  static constexpr const char* kClassName = "CollisionIgnore";
  static void describe(ClassBuilder<CollisionIgnore>& b) { b.field("Raftspeed", &CollisionIgnore::Raftspeed); }

  float Raftspeed = 0.2f;
};

}  // namespace tw
