/*
 * Holds the name-to-table registry for component classes and the text conversions that field
 * access rests on. FieldValue carries a value as a number, truth or text, and compares it with
 * expected text by first parsing that text with the same helpers that field writes use. Lookups
 * return pointers into tables owned elsewhere, or null for an unknown name.
 */
#include "platform/core/reflection.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tw {
namespace detail {
// The write functions raise this before they parse, so a refused value counts as a write too.
thread_local unsigned long t_namedFieldWrites = 0;
}  // namespace detail

unsigned long namedFieldWrites() { return detail::t_namedFieldWrites; }

namespace {
// Built on the first call, so a class can register from another file's static initialiser. The
// transparent comparator lets find take a string_view without making a string.
std::map<std::string, const ClassInfo*, std::less<>>& registry() {
  static std::map<std::string, const ClassInfo*, std::less<>> r;
  return r;
}
}  // namespace

FieldValue FieldValue::ofNumber(double n) {
  FieldValue v;
  v.kind = Kind::Number;
  v.number = n;
  return v;
}
FieldValue FieldValue::ofTruth(bool b) {
  FieldValue v;
  v.kind = Kind::Truth;
  v.truth = b;
  return v;
}
FieldValue FieldValue::ofText(std::string s) {
  FieldValue v;
  v.kind = Kind::Text;
  v.text = std::move(s);
  return v;
}

std::string FieldValue::str() const {
  switch (kind) {
    case Kind::Number: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.6g", number);
      return buf;
    }
    case Kind::Truth:
      return truth ? "true" : "false";
    case Kind::Text:
      return text;
  }
  return text;
}

bool FieldValue::matches(std::string_view expected, double tolerance) const {
  switch (kind) {
    case Kind::Number: {
      // Text that does not parse never matches. With tolerance 1e-4, "0.3333" matches one third,
      // as they differ by about 0.00003.
      auto n = parseNumber(expected);
      return n && std::fabs(*n - number) <= tolerance;
    }
    case Kind::Truth: {
      auto b = parseTruth(expected);
      return b && *b == truth;
    }
    case Kind::Text:
      return text == expected;
  }
  return false;
}

std::optional<double> parseNumber(std::string_view text) {
  // Decimal only: [-+]digits[.digits][e[-+]digits]. strtod would also take
  // hexadecimal, "inf", "nan" and leading blanks, none of which a value written by hand means.
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits may stand on either side of the point: "5." and ".5" pass, "." does not.
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  const double v = std::strtod(std::string(text).c_str(), nullptr);
  // The grammar admits numbers too large for a double: "1e999" becomes infinity here and is
  // refused.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> parseTruth(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

const FieldInfo* ClassInfo::field(std::string_view name) const {
  for (const FieldInfo& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view name) const {
  for (const MethodInfo& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

const ClassInfo* ClassInfo::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

// Stores the pointer, so info must outlive its use through the registry. A second class of the
// same name replaces the first.
void ClassInfo::registerClass(const ClassInfo* info) { registry()[info->name()] = info; }

void ClassInfo::resetAllClassWide() {
  for (auto& [name, info] : registry())
    for (const auto& reset : info->resets_) reset();
}

}  // namespace tw
