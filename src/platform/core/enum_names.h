#pragma once
// The names of an enum's values, written once beside the enum:
//
//   inline constexpr auto kShapeNames = enumNames<Shape>({{Shape::Box, "box"}, {Shape::Ball, "ball"}});
//   kShapeNames.name(Shape::Box)   -> "box"
//   kShapeNames.parse("ball")      -> Shape::Ball (nullopt for other text)
//   kShapeNames.list()             -> "box, ball" (for error lines)
//
// A field of the enum reads and writes by name with
//   template <> struct FieldTraits<Shape> : NamedEnumField<Shape, kShapeNames> {};

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/reflection.h"

namespace tw {

template <class E>
struct NamedValue {
  E value;
  std::string_view name;
};

template <class E, std::size_t N>
struct EnumNames {
  std::array<NamedValue<E>, N> entries;

  // The value's name; "" for a value the table does not list.
  constexpr std::string_view name(E value) const {
    for (const auto& e : entries)
      if (e.value == value) return e.name;
    return {};
  }
  constexpr std::optional<E> parse(std::string_view text) const {
    for (const auto& e : entries)
      if (e.name == text) return e.value;
    return std::nullopt;
  }
  // Every name, in table order, separated by ", ".
  std::string list() const {
    std::string out;
    for (const auto& e : entries) (out += out.empty() ? "" : ", ") += e.name;
    return out;
  }
};

template <class E, std::size_t N>
constexpr EnumNames<E, N> enumNames(const NamedValue<E> (&entries)[N]) {
  EnumNames<E, N> names{};
  for (std::size_t i = 0; i < N; ++i) names.entries[i] = entries[i];
  return names;
}

// Field traits of an enum read and written by the names in `Names`.
template <class E, const auto& Names>
struct NamedEnumField {
  static FieldValue read(const E& v) { return FieldValue::ofText(std::string(Names.name(v))); }
  static bool write(E& v, std::string_view text) {
    const auto parsed = Names.parse(text);
    if (parsed) v = *parsed;
    return parsed.has_value();
  }
};

}  // namespace tw
