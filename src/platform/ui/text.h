#pragma once
// A text label. A Ref<Text> field reads and writes as the label's text, so a
// scenario can expect "Barrel+3" of a component's label field.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace tw {

namespace detail {
extern thread_local unsigned long t_labelChanges;
}  // namespace detail

class Text : public Behaviour<Text> {
 public:
  static constexpr const char* kClassName = "Text";
  static void describe(ClassBuilder<Text>& b);

  // A new label counts as a change: a writer may refer to it from now on.
  Text() { ++detail::t_labelChanges; }

  const std::string& text() const { return text_; }
  int fontSize = 14;

  // Sets the text only where it differs: a label refreshed every frame with
  // the same value costs a comparison, not a new string. Labels are short, so
  // the bytes are compared here rather than through a library call.
  void show(std::string_view value) {
    if (text_.size() == value.size()) {
      const char* held = text_.data();
      std::size_t i = 0;
      while (i < value.size() && held[i] == value[i]) ++i;
      if (i == value.size()) return;
    }
    text_.assign(value);
    ++detail::t_labelChanges;
  }

  // How many times a label was made or its text changed on this thread. A
  // writer that reads the same count as after its last pass knows its labels
  // still show what it wrote, and need not look at them.
  static unsigned long changes() { return detail::t_labelChanges; }

  // A reference to a label reads and writes as its text.
  static FieldValue readRef(const Text& t) { return FieldValue::ofText(t.text_); }
  static bool writeRef(Text& t, std::string_view text) {
    t.show(text);
    return true;
  }

 private:
  std::string text_;
};

}  // namespace tw
