// Vaulter UI — enumeration fields written by name in templates ("type": "Sliced", "alignment": "MiddleCenter"),
// also accepted as their integer values. Names compare without regard to case; anything else fails the load with
// the list of accepted names.
#pragma once

#include <string>
#include <utility>

#include "engine/core/reflect.h"

namespace engine::ui::detail {

bool EqualsNoCase(const std::string& a, const char* b);

/// Base of FieldCodec<E> for a named enumeration; Self provides `static constexpr std::pair<const char*, E> kNames[]`.
template <class E, class Self>
struct NamedEnumCodec {
  static std::string Expected() {
    std::string s = "expected one of";
    for (const auto& p : Self::kNames) s += std::string(" \"") + p.first + "\"";
    return s;
  }
  static std::string Check(const Json& j) {
    if (j.is_number_integer()) {
      for (const auto& p : Self::kNames)
        if (static_cast<int>(p.second) == j.get<int>()) return {};
      return Expected() + ", got " + std::to_string(j.get<long long>());
    }
    if (j.is_string()) {
      for (const auto& p : Self::kNames)
        if (EqualsNoCase(j.get<std::string>(), p.first)) return {};
      return Expected() + ", got \"" + j.get<std::string>() + "\"";
    }
    return Expected() + ", got " + ::engine::detail::JsonTypeName(j);
  }
  static void Read(const Json& j, E& v, LoadContext&) {
    for (const auto& p : Self::kNames)
      if ((j.is_number_integer() && static_cast<int>(p.second) == j.get<int>()) ||
          (j.is_string() && EqualsNoCase(j.get<std::string>(), p.first)))
        v = p.second;
  }
  static Json Write(const E& v, SaveContext&) {
    for (const auto& p : Self::kNames)
      if (p.second == v) return p.first;
    return static_cast<int>(v);
  }
};

}  // namespace engine::ui::detail

/// Declares the names of enumeration E (inside namespace engine, after E is declared).
#define VLT_UI_ENUM_NAMES(E, ...)                                                              \
  template <>                                                                                  \
  struct FieldCodec<E> : ::engine::ui::detail::NamedEnumCodec<E, FieldCodec<E>> {              \
    static constexpr std::pair<const char*, E> kNames[] = {__VA_ARGS__};                       \
  }
