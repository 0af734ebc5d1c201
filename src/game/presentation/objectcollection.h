#pragma once
// A diagnostic probe with no effect: it looks at whether a contact partner
// is "Grass" and does nothing with the answer.

#include "platform/core/component.h"

namespace tw::probes {

class ObjectCollection : public Behaviour<ObjectCollection> {
 public:
  static constexpr const char* kClassName = "ObjectCollection";
  static void describe(ClassBuilder<ObjectCollection>&) {}

  void onContactBegin(const Contact& contact) override;
};

}  // namespace tw::probes
