// Vaulter engine — public operations of components that scripted runs (and tools) may call by name.
//
// A component type lists, once in its .cpp after its REFLECT / REFLECT_DERIVED line, the operations a player
// triggers through its controls:
//
//   REFLECT_METHODS(SignPanel, BuSign, Sign, OnCloseClick)
//   REFLECT_METHOD_AS(CarShopPanel, "Buy", static_cast<void (CarShopPanel::*)(int)>(&CarShopPanel::Buy));
//
// Arguments may be bool, integers, float, double and std::string (by value or const reference); whatever a method
// returns is ignored. A type inherits the operations its registered base types list (SignPanel finds BasePanel's).
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

/// One callable operation: its name, what it takes (for messages) and how to call it with JSON arguments.
struct MethodInfo {
  std::string name;
  std::string signature;  // "(int, string)"
  size_t arity = 0;
  /// Converts `args` (a JSON array) and calls the operation on `target`. Returns an empty string, or why the
  /// target or the arguments do not fit (nothing is called then).
  std::function<std::string(Component& target, const Json& args)> invoke;
};

class MethodRegistry {
 public:
  static bool Register(const std::string& typeName, MethodInfo method);
  static bool RegisterAll(const std::string& typeName, std::vector<MethodInfo> methods);
  /// `method` of the registered type `typeName` or of its base types; nullptr when none is listed.
  static const MethodInfo* Find(const std::string& typeName, const std::string& method);
  /// The operations callable on `typeName` (its own and its bases'), sorted, for messages.
  static std::vector<std::string> NamesOf(const std::string& typeName);
};

namespace detail {

template <class A>
struct ArgCodec;

template <>
struct ArgCodec<bool> {
  static const char* Name() { return "bool"; }
  static std::string Read(const Json& j, bool& v) {
    if (!j.is_boolean()) return "expected true/false, got " + JsonTypeName(j);
    v = j.get<bool>();
    return {};
  }
};

template <class A>
  requires(std::is_integral_v<A> && !std::is_same_v<A, bool>)
struct ArgCodec<A> {
  static const char* Name() { return "int"; }
  static std::string Read(const Json& j, A& v) {
    if (!j.is_number()) return "expected an integer, got " + JsonTypeName(j);
    constexpr long long lo = static_cast<long long>(std::numeric_limits<A>::min());
    constexpr unsigned long long hi = static_cast<unsigned long long>(std::numeric_limits<A>::max());
    if (j.is_number_unsigned()) {
      if (j.get<unsigned long long>() > hi) return "the integer " + j.dump() + " is out of range";
      v = static_cast<A>(j.get<unsigned long long>());
    } else if (j.is_number_integer()) {
      const long long n = j.get<long long>();
      if (n < lo || (n > 0 && static_cast<unsigned long long>(n) > hi)) return "the integer " + j.dump() + " is out of range";
      v = static_cast<A>(n);
    } else {
      const double d = j.get<double>();
      if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d != static_cast<double>(static_cast<long long>(d)))
        return "expected an integer in range, got " + j.dump();
      v = static_cast<A>(static_cast<long long>(d));
    }
    return {};
  }
};

template <class A>
  requires std::is_floating_point_v<A>
struct ArgCodec<A> {
  static const char* Name() { return std::is_same_v<A, float> ? "float" : "double"; }
  static std::string Read(const Json& j, A& v) {
    if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
    const double d = j.get<double>();
    if (!(d >= std::numeric_limits<A>::lowest() && d <= std::numeric_limits<A>::max()))
      return "the number " + j.dump() + " is out of range";
    v = static_cast<A>(d);
    return {};
  }
};

template <>
struct ArgCodec<std::string> {
  static const char* Name() { return "string"; }
  static std::string Read(const Json& j, std::string& v) {
    if (!j.is_string()) return "expected a string, got " + JsonTypeName(j);
    v = j.get<std::string>();
    return {};
  }
};

template <class... A>
std::string Signature() {
  std::string s = "(";
  ((s += (s.size() > 1 ? ", " : ""), s += ArgCodec<std::decay_t<A>>::Name()), ...);
  return s + ")";
}

/// Reads argument I unless an earlier one failed; `why` names the first that does not fit.
template <size_t I, class V>
void ReadArg(const Json& args, V& value, std::string& why) {
  if (!why.empty()) return;
  std::string e = ArgCodec<V>::Read(args[I], value);
  if (!e.empty()) why = "argument " + std::to_string(I + 1) + ": " + e;
}

template <class T, class Fn, class... A, size_t... I>
MethodInfo MakeMethodImpl(const char* name, Fn fn, std::index_sequence<I...>) {
  MethodInfo m;
  m.name = name;
  m.arity = sizeof...(A);
  m.signature = Signature<A...>();
  m.invoke = [fn, name = std::string(name), sig = m.signature](Component& target, const Json& args) -> std::string {
    T* self = dynamic_cast<T*>(&target);
    if (!self) return target.typeName() + " has no operation " + name;
    if (!args.is_array() || args.size() != sizeof...(A))
      return name + " takes " + std::to_string(sizeof...(A)) + " argument(s) " + sig + ", got " +
             (args.is_array() ? std::to_string(args.size()) : JsonTypeName(args));
    std::tuple<std::decay_t<A>...> values;
    std::string why;
    (ReadArg<I>(args, std::get<I>(values), why), ...);
    if (!why.empty()) return name + sig + ": " + why;
    (self->*fn)(std::get<I>(values)...);
    return {};
  };
  return m;
}

}  // namespace detail

template <class T, class R, class... A>
MethodInfo MakeMethod(const char* name, R (T::*fn)(A...)) {
  return detail::MakeMethodImpl<T, decltype(fn), A...>(name, fn, std::index_sequence_for<A...>{});
}
template <class T, class R, class... A>
MethodInfo MakeMethod(const char* name, R (T::*fn)(A...) const) {
  return detail::MakeMethodImpl<T, decltype(fn), A...>(name, fn, std::index_sequence_for<A...>{});
}

#define VLT_METHOD(T, m) ::engine::MakeMethod(#m, &T::m),
#define VLT_CONCAT_INNER(a, b) a##b
#define VLT_CONCAT(a, b) VLT_CONCAT_INNER(a, b)

/// Lists the callable operations of the registered component type `Type`.
#define REFLECT_METHODS(Type, ...)                                                                          \
  [[maybe_unused]] static const bool vlt_methods_##Type = ::engine::MethodRegistry::RegisterAll(            \
      #Type, std::vector<::engine::MethodInfo>{VLT_FOR_EACH(VLT_METHOD, Type, __VA_ARGS__)})
/// One operation under an explicit name and member pointer (for overloaded methods).
#define REFLECT_METHOD_AS(Type, name, fn)                                   \
  [[maybe_unused]] static const bool VLT_CONCAT(vlt_method_, __LINE__) = \
      ::engine::MethodRegistry::Register(#Type, ::engine::MakeMethod(name, fn))

}  // namespace engine
