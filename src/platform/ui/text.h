#pragma once
// A text label. A Ref<Text> field reads and writes as the label's text, so a
// scenario can expect "Barrel+3" of a component's label field.

#include <cstddef>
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
  // the same value costs a comparison, not a new string. Labels are short, so
  // the bytes are compared here rather than through a library call.
  void show(std::string_view value) {
    if (text.size() == value.size()) {
      const char* held = text.data();
      std::size_t i = 0;
      while (i < value.size() && held[i] == value[i]) ++i;
      if (i == value.size()) return;
    }
    text.assign(value);
  }

  // A reference to a label reads and writes as its text.
  static FieldValue readRef(const Text& t) { return FieldValue::ofText(t.text); }
  static bool writeRef(Text& t, std::string_view text) {
    t.text = std::string(text);
    return true;
  }
};

}  // namespace tw
