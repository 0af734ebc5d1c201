#pragma once
// Text made safe to print on a terminal: control characters (line ends, ESC,
// DEL, the C1 controls) and bytes that are not UTF-8 are written as escapes
// (\n, \r, \x1B, \u009B), so an echoed value can neither start a fake line
// nor move the cursor. Tabs and printable UTF-8 stay as they are.

#include <string>
#include <string_view>

namespace tw {

std::string printable(std::string_view text);

}  // namespace tw
