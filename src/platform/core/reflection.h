#pragma once
// Registration tables for components.
//
// Each component class lists, in a static `describe(ClassBuilder<T>&)` next to
// its declaration, the fields tools may read and set and the methods that may
// be reached by name (delayed and repeating calls, messages, UI bindings, the
// scenario runner). The table is built once per class and looked up by name.
//
// Field values cross this boundary as text: `read` gives the canonical text of
// a value, `write` parses text. A FieldTraits<T> specialisation teaches the
// table a new field type; it sits beside the type it describes (vectors in
// math.h, references in handle.h), and a field of a type without one does not
// compile.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tw {

class Component;
class GameObject;

// What a field reads as: the kind tells how to compare it with expected text.
struct FieldValue {
  enum class Kind { Number, Truth, Text };
  Kind kind = Kind::Text;
  double number = 0.0;
  bool truth = false;
  std::string text;

  static FieldValue ofNumber(double n);
  static FieldValue ofTruth(bool b);
  static FieldValue ofText(std::string s);
  // Canonical text (numbers without trailing zeros, "true"/"false").
  std::string str() const;
  // Compare with expected text: numbers within tolerance, truths as true/false/1/0.
  bool matches(std::string_view expected, double tolerance = 1e-4) const;
};

// Parse helpers shared by FieldTraits specialisations. A number is finite
// and decimal ([-+]digits[.digits][e[-+]digits]): no hexadecimal, inf or nan.
std::optional<double> parseNumber(std::string_view text);
std::optional<bool> parseTruth(std::string_view text);

// How a field type is read and written as text. Specialise for new types.
// A type that refers to a scene object also gives `static GameObject*
// objectOf(const T&)` (nullptr when it refers to nothing), so that tools can
// ask whether the object is showing.
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
concept RefersToObject = requires(const T& v) {
  { FieldTraits<T>::objectOf(v) } -> std::same_as<GameObject*>;
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static FieldValue read(const T& v) { return FieldValue::ofNumber(static_cast<double>(v)); }
  static bool write(T& v, std::string_view text) {
    auto n = parseNumber(text);
    if (!n) return false;
    // A whole-number field takes only whole numbers it can hold (converting others is undefined).
    if constexpr (std::is_integral_v<T>)
      if (!(*n >= static_cast<double>(std::numeric_limits<T>::min()) &&
            *n < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) || *n != std::floor(*n))
        return false;
    v = static_cast<T>(*n);
    return true;
  }
};

template <>
struct FieldTraits<bool> {
  static FieldValue read(const bool& v) { return FieldValue::ofTruth(v); }
  static bool write(bool& v, std::string_view text) {
    auto b = parseTruth(text);
    if (!b) return false;
    v = *b;
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static FieldValue read(const std::string& v) { return FieldValue::ofText(v); }
  static bool write(std::string& v, std::string_view text) {
    v = std::string(text);
    return true;
  }
};

// A registered field. `obj` is the component (ignored for class-wide fields).
struct FieldInfo {
  std::string name;
  bool classWide = false;
  std::function<FieldValue(const Component*)> read;
  std::function<bool(Component*, std::string_view)> write;
  // Lists: number of entries and per-entry access; empty for plain fields.
  std::function<std::size_t(const Component*)> size;
  std::function<std::optional<FieldValue>(const Component*, std::size_t)> readAt;
  std::function<bool(Component*, std::size_t, std::string_view)> writeAt;
  // Fields that refer to scene objects (or lists of them): the object
  // referred to, nullptr when none; empty for fields of other types.
  std::function<GameObject*(const Component*)> object;
  std::function<std::optional<GameObject*>(const Component*, std::size_t)> objectAt;
};

// A method reachable by name. The argument is text ("" when none is given).
struct MethodInfo {
  std::string name;
  bool takesArgument = false;
  std::function<bool(Component&, std::string_view)> call;
};

class ClassInfo {
 public:
  explicit ClassInfo(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const FieldInfo* field(std::string_view name) const;
  const MethodInfo* method(std::string_view name) const;
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<MethodInfo>& methods() const { return methods_; }

  // Every class whose table has been built, by name.
  static const ClassInfo* find(std::string_view name);
  static void registerClass(const ClassInfo* info);
  // Runs every registered class-wide reset (tests start from process defaults).
  static void resetAllClassWide();

 private:
  template <class T>
  friend class ClassBuilder;
  std::string name_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  std::vector<std::function<void()>> resets_;
};

// How many fields have been written by name on this thread: a reader that saw
// the same count before knows no field changed behind its owner's back.
unsigned long namedFieldWrites();

namespace detail {
extern thread_local unsigned long t_namedFieldWrites;

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};

template <class M>
void fillAccess(FieldInfo& f, std::function<M*(Component*)> at) {
  if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    f.read = [at](const Component* c) {
      return FieldValue::ofNumber(static_cast<double>(at(const_cast<Component*>(c))->size()));
    };
    f.write = [](Component*, std::string_view) { return false; };
    f.size = [at](const Component* c) { return at(const_cast<Component*>(c))->size(); };
    f.readAt = [at](const Component* c, std::size_t i) -> std::optional<FieldValue> {
      const M& v = *at(const_cast<Component*>(c));
      if (i >= v.size()) return std::nullopt;
      return FieldTraits<E>::read(v[i]);
    };
    f.writeAt = [at](Component* c, std::size_t i, std::string_view text) {
      ++t_namedFieldWrites;
      M& v = *at(c);
      if (i >= v.size()) return false;
      if constexpr (std::is_same_v<E, bool>) {
        bool b = v[i];
        if (!FieldTraits<bool>::write(b, text)) return false;
        v[i] = b;
        return true;
      } else {
        return FieldTraits<E>::write(v[i], text);
      }
    };
    if constexpr (RefersToObject<E>)
      f.objectAt = [at](const Component* c, std::size_t i) -> std::optional<GameObject*> {
        const M& v = *at(const_cast<Component*>(c));
        if (i >= v.size()) return std::nullopt;
        return FieldTraits<E>::objectOf(v[i]);
      };
  } else {
    f.read = [at](const Component* c) { return FieldTraits<M>::read(*at(const_cast<Component*>(c))); };
    f.write = [at](Component* c, std::string_view text) {
      ++t_namedFieldWrites;
      return FieldTraits<M>::write(*at(c), text);
    };
    if constexpr (RefersToObject<M>)
      f.object = [at](const Component* c) { return FieldTraits<M>::objectOf(*at(const_cast<Component*>(c))); };
  }
}

template <class T, class Arg>
bool convertArgument(std::string_view text, Arg& out) {
  using A = std::remove_cvref_t<Arg>;
  if constexpr (std::is_same_v<A, std::string>) {
    out = std::string(text);
    return true;
  } else {
    A value{};
    if (!FieldTraits<A>::write(value, text)) return false;
    out = value;
    return true;
  }
}
}  // namespace detail

// Builds the table of one component class; handed to T::describe.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // A field of the component (public or private).
  template <class M>
  ClassBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    detail::fillAccess<M>(f, [member](Component* c) { return &(static_cast<T*>(c)->*member); });
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  // A field the component keeps behind its own reader and setter, so a write
  // by name goes through the setter like any other.
  template <class M, class S>
  ClassBuilder& property(std::string name, const M& (T::*get)() const, void (T::*set)(S)) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [get](const Component* c) { return FieldTraits<M>::read((static_cast<const T*>(c)->*get)()); };
    f.write = [get, set](Component* c, std::string_view text) {
      ++detail::t_namedFieldWrites;
      T& self = *static_cast<T*>(c);
      M value = (self.*get)();
      if (!FieldTraits<M>::write(value, text)) return false;
      (self.*set)(value);
      return true;
    };
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  // A class-wide (static) field; `initial` is its value when the process starts.
  template <class M>
  ClassBuilder& classField(std::string name, M* variable, M initial = M{}) {
    FieldInfo f;
    f.name = std::move(name);
    f.classWide = true;
    detail::fillAccess<M>(f, [variable](Component*) { return variable; });
    info_.fields_.push_back(std::move(f));
    info_.resets_.push_back([variable, initial] { *variable = initial; });
    return *this;
  }

  // A method reachable by name: no argument or one. A method that returns a
  // timed task starts it on the component.
  template <class R>
  ClassBuilder& method(std::string name, R (T::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](Component& c, std::string_view) {
      T& self = static_cast<T&>(c);
      if constexpr (std::is_void_v<R>) (self.*fn)();
      else self.startTask((self.*fn)());
      return true;
    };
    info_.methods_.push_back(std::move(m));
    return *this;
  }
  template <class R, class Arg>
  ClassBuilder& method(std::string name, R (T::*fn)(Arg)) {
    MethodInfo m;
    m.name = std::move(name);
    m.takesArgument = true;
    m.call = [fn](Component& c, std::string_view text) {
      std::remove_cvref_t<Arg> arg{};
      if (!detail::convertArgument<T>(text, arg)) return false;
      T& self = static_cast<T&>(c);
      if constexpr (std::is_void_v<R>) (self.*fn)(arg);
      else self.startTask((self.*fn)(arg));
      return true;
    };
    info_.methods_.push_back(std::move(m));
    return *this;
  }

 private:
  ClassInfo& info_;
};

}  // namespace tw
