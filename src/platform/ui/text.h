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

  // A reference to a label reads and writes as its text.
  static FieldValue readRef(const Text& t) { return FieldValue::ofText(t.text); }
  static bool writeRef(Text& t, std::string_view text) {
    t.text = std::string(text);
    return true;
  }
};

}  // namespace tw
