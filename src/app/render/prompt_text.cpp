/*
 * Fills "{Name}" marks in a text in one pass from left to right; both public functions rest on the
 * same search, so they agree on what counts as a name.
 */
#include "app/render/prompt_text.h"

#include <algorithm>
#include <cctype>

namespace tw {
namespace {

bool isName(std::string_view s) {
  // Without the cast, a negative char (a UTF-8 byte, say) would be undefined behaviour in isalpha.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// Where the next "{Name}" starts at or after `from`, and its name.
std::size_t nextName(std::string_view text, std::size_t from, std::string_view& name) {
  // A failed brace is retried from the next one: in "{a {Throw}" the brace at 0 fails and the one
  // at 3 matches.
  for (std::size_t open = text.find('{', from); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) return std::string_view::npos;
    if (isName(text.substr(open + 1, close - open - 1))) {
      name = text.substr(open + 1, close - open - 1);
      return open;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool namesControls(std::string_view text) {
  std::string_view name;
  return nextName(text, 0, name) != std::string_view::npos;
}

std::string withPrompts(std::string_view text, const PromptWords& words) {
  std::string out;
  std::size_t from = 0;
  std::string_view name;
  for (std::size_t at = nextName(text, 0, name); at != std::string_view::npos; at = nextName(text, from, name)) {
    out.append(text.substr(from, at - from));
    // Calling an empty std::function would throw.
    std::string said = words ? words(name) : std::string();
    if (said.empty()) said = "the " + std::string(name) + " button";
    out += said;
    // Skips the name and its two braces; the words put in are not searched again.
    from = at + name.size() + 2;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace tw
