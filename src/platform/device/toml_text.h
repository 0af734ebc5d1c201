#pragma once
// toml++ 3.3 asks "is this whitespace?" of characters beyond ASCII through a
// table with holes: for U+00A1..U+0499, U+2CFE..U+30F7 and U+FB46..U+FEFE
// (none of them whitespace) it reaches code marked unreachable, which is
// undefined behaviour. The parser is given the text with each such character
// stood in for by a private-use one (U+F0000 plus its value) that it answers
// for; names, values and messages get the originals back.
//
// The settings file's reader and its writer both go through these.

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

// The code point of the UTF-8 sequence at text[i] and its length; length 0
// when it is not one (overlong forms and surrogates included).
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& c);
// A private-use character that stands in for one of the table's holes.
bool isStandIn(char32_t c);
// The text with every hole character stood in for, and back.
std::string standInForHoles(std::string_view text);
std::string restoreHoles(std::string_view text);

}  // namespace tw
