/*
 * Scans the text once while building a new string. Plain ASCII is copied, control bytes other than
 * tab are escaped, and a byte of 0x80 or above goes to sequenceLength, whose result decides
 * between copying the sequence whole, escaping its code point, or escaping just that byte.
 */
#include "platform/core/printable.h"

namespace tw {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void hexEscape(std::string& out, const char* lead, unsigned value) {
  out += lead;
  if (value > 0xFF) {
    out += kHex[(value >> 12) & 15];
    out += kHex[(value >> 8) & 15];
  }
  out += kHex[(value >> 4) & 15];
  out += kHex[value & 15];
}

// The length of the valid UTF-8 sequence of two or more bytes at text[i], or 0.
std::size_t sequenceLength(std::string_view text, std::size_t i, unsigned& code) {
  const auto b = static_cast<unsigned char>(text[i]);
  const std::size_t n = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  // Keeps the payload bits of the lead byte. For E2 82 AC, 0xE2 & 0x0F is 2, and the loop makes it
  // 0x82, then 0x20AC.
  code = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = (code << 6) | (c & 0x3F);
  }
  // Indexed by n: a code point written with more bytes than it needs is refused. C0 80 decodes to
  // 0, below 0x80.
  static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += text[i++];
      continue;
    }
    if (b < 0x80) {
      if (b == '\t') out += '\t';
      else if (b == '\n') out += "\\n";
      else if (b == '\r') out += "\\r";
      else hexEscape(out, "\\x", b);
      ++i;
      continue;
    }
    unsigned code = 0;
    const std::size_t n = sequenceLength(text, i, code);
    if (n == 0) {
      // Only one byte is consumed, so a valid sequence right after a stray byte is still
      // recognised.
      hexEscape(out, "\\x", b);
      ++i;
    } else if (code < 0xA0) {
      hexEscape(out, "\\u", code);  // a C1 control: ESC's eight-bit twins
      i += n;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace tw
