// Words that name a HUD control in braces: each name filled in as the front
// end says, the on-screen control where it says nothing, anything else kept.

#include "app/render/prompt_text.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

TEST(PromptText, NamesInBracesAreFilledAndOtherBracesKept) {
  const PromptWords keys = [](std::string_view control) -> std::string {
    if (control == "Throw") return "[Space]";
    if (control == "Inventory") return "[I]";
    return "";
  };
  const struct {
    const char* text;
    const char* filled;      // with the keys' words
    const char* unassisted;  // with none
  } cases[] = {
      {"Hold {Throw}, then let go", "Hold [Space], then let go", "Hold the Throw button, then let go"},
      {"{Throw} or {Inventory}{Throw}", "[Space] or [I][Space]", "the Throw button or the Inventory buttonthe Throw button"},
      {"{Spear} unbound", "the Spear button unbound", "the Spear button unbound"},
      {"no names at all", "no names at all", "no names at all"},
      {"{} {two words} {x1} {open", "{} {two words} {x1} {open", "{} {two words} {x1} {open"},
      {"{{Throw}} and {Throw", "{[Space]} and {Throw", "{the Throw button} and {Throw"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(withPrompts(c.text, keys), c.filled) << c.text;
    EXPECT_EQ(withPrompts(c.text), c.unassisted) << c.text;
    EXPECT_EQ(namesControls(c.text), std::string(c.text) != c.unassisted) << c.text;
  }
}

}  // namespace
}  // namespace tw::test
