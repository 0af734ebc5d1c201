/*
 * Swaps certain characters for private-use ones and back, one for one. Both directions run through
 * the same loop, which decodes a character, asks a predicate about it, and either encodes its
 * replacement or copies its bytes unchanged.
 */
#include "platform/device/toml_text.h"

#include <cstdint>

namespace tw {
namespace {

constexpr char32_t kStandIn = 0xF0000;

// The first test keeps the subtraction from wrapping and the slot at 63 or less, within the 64-bit
// shift. U+00E9 falls in slot 0, whose bit is clear, so it is a hole; U+3000 would land in slot
// 11, also a hole, and is excluded by name.
bool inTableHole(char32_t c) {
  if (c <= 0xA0 || c >= 0xFEFF || c == 0x3000) return false;
  const std::uint64_t child = (c - 0xA0) / 0x3FA;
  return !((1ull << child) & 0x7FFFFFFFFFFFF75Eull) && child != 5 && child != 7;
}

}  // namespace

// The caller keeps i below text.size(). For C3 A9, n is 2, the lead byte gives 3, and (3 << 6) |
// 0x29 is U+00E9.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  c = n == 1 ? b : b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by length: C0 AF decodes to 0x2F, below 0x80, and is refused as overlong.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

namespace {

void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Every character for which `pick` holds replaced by `to(c)`; bytes that are not UTF-8 stay as they are.
template <class Pick, class To>
std::string replaceCharacters(std::string_view text, Pick pick, To to) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = decodeUtf8(text, i, c);
    // The length is tested first, because a failed decode can leave a partial value in c.
    if (n > 1 && pick(c)) {
      encode(to(c), out);
      i += n;
    } else {
      // A character kept whole, every byte of it (a lone byte that is not UTF-8 as it is).
      const std::size_t length = n ? n : 1;
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

}  // namespace

bool isStandIn(char32_t c) { return c > kStandIn && inTableHole(c - kStandIn); }

std::string standInForHoles(std::string_view text) {
  return replaceCharacters(text, inTableHole, [](char32_t c) { return c + kStandIn; });
}

std::string restoreHoles(std::string_view text) {
  return replaceCharacters(text, isStandIn, [](char32_t c) { return c - kStandIn; });
}

}  // namespace tw
