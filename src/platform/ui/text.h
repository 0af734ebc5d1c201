#pragma once
// A text label. A Ref<Text> field reads and writes as the label's text, so a
// scenario can expect "Barrel+3" of a component's label field.

#include <string>

#include "platform/core/component.h"

namespace tw {

class Text : public Behaviour<Text> {
 public:
  static constexpr const char* kClassName = "Text";
  static void describe(ClassBuilder<Text>& b);

  std::string text;
  int fontSize = 14;
};

template <>
struct FieldTraits<Ref<Text>> {
  static FieldValue read(const Ref<Text>& r) { return FieldValue::ofText(r ? r->text : "none"); }
  static bool write(Ref<Text>& r, std::string_view text) {
    if (!r) return false;
    r->text = std::string(text);
    return true;
  }
};

}  // namespace tw
