#pragma once
// A text label. A Ref<Text> field reads and writes as the label's text, so a
// scenario can expect "Barrel+3" of a component's label field.

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace tw {

class Text : public Behaviour<Text> {
 public:
  static constexpr const char* kClassName = "Text";
  static void describe(ClassBuilder<Text>& b);

  std::string text;
  int fontSize = 14;

  // Sets the text only where it differs: a label refreshed every frame with
  // the same value costs a comparison, not a new string.
  void show(std::string_view value) {
    if (text != value) text.assign(value);
  }

  // A reference to a label reads and writes as its text.
  static FieldValue readRef(const Text& t) { return FieldValue::ofText(t.text); }
  static bool writeRef(Text& t, std::string_view text) {
    t.text = std::string(text);
    return true;
  }
};

}  // namespace tw
