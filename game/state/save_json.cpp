/*
 * Converts a save file's value tree to JSON and back, keeping what is needed to rebuild it:
 * declared types, library names, list capacities and versions, array shapes and the bits of
 * unusual floats. Both directions recurse with the declared type at hand; ValueToJson and
 * ValueFromJson dispatch on the kind of value and are called again for its contents. Types the
 * reader can infer are left out when writing, so the rules in ObjectToJson and ObjectFromJson must
 * change together. Refused input ends in Fail(), which throws SaveJsonError with the path of the
 * value, starting at "$".
 */
#include "game/state/save_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include "engine/nrbf/format.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/utf8.h"
#include "game/state/record_codec.h"

namespace game {

using engine::Json;
using namespace engine::nrbf;

namespace {

// .NET's own NaN values (float.NaN, double.NaN) are written "NaN"; any other NaN keeps its bits: "NaN(0x7fc00000)".
constexpr std::uint32_t kDotNetSingleNaN = 0xFFC00000u;
constexpr std::uint64_t kDotNetDoubleNaN = 0xFFF8000000000000ull;

// Marked noreturn because functions with a result may end in it without a return of their own, as
// TypeFromJson does.
[[noreturn]] void Fail(const std::string& path, const std::string& why) { throw SaveJsonError(path + ": " + why); }

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number with a fraction";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

const char* ShapeName(ArrayShape s) {
  // Indexed by the enum's value, so the order here must follow ArrayShape; ArrayFromJson searches
  // the same six names to read a shape back.
  static constexpr const char* kNames[] = {"Single", "Jagged", "Rectangular", "SingleOffset", "JaggedOffset",
                                           "RectangularOffset"};
  return kNames[static_cast<int>(s)];
}

// ----- types -----

Json TypeToJson(const TypeRef& t) {
  // Class and SystemClass differ only by the "library" key, which TypeFromJson uses to tell them
  // apart again.
  switch (t.kind) {
    case BinaryType::Primitive: return PrimitiveName(t.primitive);
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::PrimitiveArray: return std::string(PrimitiveName(t.primitive)) + "[]";
    case BinaryType::StringArray: return "String[]";
    case BinaryType::ObjectArray: return "Object[]";
    case BinaryType::SystemClass: return Json{{"class", t.className}};
    case BinaryType::Class: return Json{{"class", t.className}, {"library", t.library}};
  }
  return nullptr;
}

// Refuses keys outside the given set, so a misspelt optional key such as "capcity" is reported and
// not silently replaced by its default.
void OnlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& path) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) Fail(path, "unknown key \"" + it.key() + "\"");
  }
}

std::string NeedString(const Json& j, const char* key, const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) Fail(path, std::string("\"") + key + "\" is missing");
  // A missing key is reported at the object, a wrong kind at the key itself.
  if (!it->is_string()) Fail(path + "." + key, "expected a string, found " + JsonKind(*it));
  return it->get<std::string>();
}

TypeRef TypeFromJson(const Json& j, const std::string& path) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // "Int32[]" is cut to "Int32" with array set. A bare "[]" is too short to count as an array of
    // something.
    const bool array = s.size() > 2 && s.compare(s.size() - 2, 2, "[]") == 0;
    if (array) s.resize(s.size() - 2);
    PrimitiveType p;
    if (s == "String") return array ? TypeRef::StringArray() : TypeRef::String();
    if (s == "Object") return array ? TypeRef::ObjectArray() : TypeRef::Object();
    if (PrimitiveFromName(s, p)) return array ? TypeRef::ArrayOf(p) : TypeRef::Of(p);
    // By now s may have lost its brackets, so the message takes the text from j again.
    Fail(path, "unknown type \"" + j.get<std::string>() + "\"");
  }
  if (j.is_object()) {
    OnlyKeys(j, {"class", "library"}, path);
    std::string name = NeedString(j, "class", path);
    if (name.empty()) Fail(path + ".class", "a class needs a name");
    // No library means a runtime class; an empty library name is refused below so that the two
    // cases stay distinct.
    if (!j.contains("library")) return TypeRef::SystemClass(std::move(name));
    std::string lib = NeedString(j, "library", path);
    if (lib.empty()) Fail(path + ".library", "a library needs a name (leave \"library\" out for a runtime class)");
    return TypeRef::Class(std::move(name), std::move(lib));
  }
  Fail(path, "expected a type (a name such as \"Int32\", or {\"class\": ...}), found " + JsonKind(j));
}

// ----- primitives -----

Json FloatToJson(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  if (std::isnan(f)) {
    // JSON has no number for NaN, and a comparison cannot tell one NaN from another, so the bits
    // decide which text is used.
    if (bits == kDotNetSingleNaN) return "NaN";
    char buf[32];
    std::snprintf(buf, sizeof buf, "NaN(0x%08x)", bits);
    return buf;
  }
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest text that reads back as this float, carried as a double: 0.1f prints as 0.1, not 0.100000001.
  char buf[64];
  // to_chars writes no terminator, which strtod needs; the shortest form of a float is far below
  // 64 characters, so there is room for it.
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  const double d = std::strtod(buf, nullptr);
  const float back = static_cast<float>(d);
  // PrimitiveFromJson also goes from double to float, so this tries out what reading will do.
  // Comparing bytes and not values keeps the sign of -0.0, which equals 0.0 under ==.
  if (std::memcmp(&back, &f, 4) == 0) return d;
  return static_cast<double>(f);  // exact, and always reads back
}

Json DoubleToJson(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  if (std::isnan(d)) {
    if (bits == kDotNetDoubleNaN) return "NaN";
    char buf[40];
    std::snprintf(buf, sizeof buf, "NaN(0x%016llx)", static_cast<unsigned long long>(bits));
    return buf;
  }
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  return d;
}

Json PrimitiveToJson(const Primitive& p) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        // The exact types are tested before the two integer fallbacks. A bool would otherwise
        // reach the unsigned one and be written as 0 or 1, and a float or double the signed one
        // and lose its fraction.
        if constexpr (std::is_same_v<T, bool>) {
          return v;
        } else if constexpr (std::is_same_v<T, Char>) {
          std::string s;
          detail::AppendUtf8(s, v.code);
          return s;
        } else if constexpr (std::is_same_v<T, Decimal>) {
          return v.text;
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
          return v.ticks;
        } else if constexpr (std::is_same_v<T, DateTime>) {
          return v.raw;
        } else if constexpr (std::is_same_v<T, float>) {
          return FloatToJson(v);
        } else if constexpr (std::is_same_v<T, double>) {
          return DoubleToJson(v);
        } else if constexpr (std::is_signed_v<T>) {
          return static_cast<std::int64_t>(v);
        } else {
          return static_cast<std::uint64_t>(v);
        }
      },
      p);
}

// Integer JSON within [lo, hi].
template <class T>
T IntegerFromJson(const Json& j, const std::string& path, const char* type) {
  // The unsigned case goes first because is_number_integer() is true for unsigned numbers as well,
  // and reading one above the int64 range as signed would change its value.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
  } else if (j.is_number_integer()) {
    const auto s = j.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (s >= std::numeric_limits<T>::min() && s <= std::numeric_limits<T>::max()) return static_cast<T>(s);
    } else {
      if (s >= 0 && static_cast<std::uint64_t>(s) <= std::numeric_limits<T>::max()) return static_cast<T>(s);
    }
  } else {
    Fail(path, std::string("expected an integer for ") + type + ", found " + JsonKind(j));
  }
  // Integers that do not fit fall through to here: for a Byte, 300 is above 255 and -1 is below 0.
  Fail(path, j.dump() + " is out of range for " + type);
}

template <class F, class Bits>
F SpecialFloat(const std::string& s, Bits dotNetNaN, const std::string& path, const char* type) {
  F out;
  if (s == "NaN") {
    std::memcpy(&out, &dotNetNaN, sizeof out);
    return out;
  }
  if (s == "Infinity") return std::numeric_limits<F>::infinity();
  if (s == "-Infinity") return -std::numeric_limits<F>::infinity();
  unsigned long long bits = 0;
  char close = 0;
  // The %c must find the closing bracket and the length must be exact, so missing digits and
  // trailing text are refused: 6 + 8 + 1 = 15 characters for a Single, 6 + 16 + 1 = 23 for a
  // Double.
  if (std::sscanf(s.c_str(), "NaN(0x%llx%c", &bits, &close) == 2 && close == ')' &&
      s.size() == 6 + 2 * sizeof(F) + 1) {
    Bits b = static_cast<Bits>(bits);
    std::memcpy(&out, &b, sizeof out);
    // Bits that form an ordinary number or an infinity are refused: only a NaN may be spelt this
    // way.
    if (std::isnan(out)) return out;
  }
  Fail(path, std::string("expected a number for ") + type + " (or \"NaN\", \"Infinity\", \"-Infinity\"), found \"" +
                 s + "\"");
}

Primitive PrimitiveFromJson(const Json& j, PrimitiveType type, const std::string& path) {
  const char* name = PrimitiveName(type);
  switch (type) {
    case PrimitiveType::Boolean:
      if (!j.is_boolean()) Fail(path, std::string("expected true or false for Boolean, found ") + JsonKind(j));
      return j.get<bool>();
    case PrimitiveType::Byte: return IntegerFromJson<std::uint8_t>(j, path, name);
    case PrimitiveType::SByte: return IntegerFromJson<std::int8_t>(j, path, name);
    case PrimitiveType::Int16: return IntegerFromJson<std::int16_t>(j, path, name);
    case PrimitiveType::UInt16: return IntegerFromJson<std::uint16_t>(j, path, name);
    case PrimitiveType::Int32: return IntegerFromJson<std::int32_t>(j, path, name);
    case PrimitiveType::UInt32: return IntegerFromJson<std::uint32_t>(j, path, name);
    case PrimitiveType::Int64: return IntegerFromJson<std::int64_t>(j, path, name);
    case PrimitiveType::UInt64: return IntegerFromJson<std::uint64_t>(j, path, name);
    case PrimitiveType::TimeSpan: return TimeSpan{IntegerFromJson<std::int64_t>(j, path, name)};
    case PrimitiveType::DateTime: return DateTime{IntegerFromJson<std::uint64_t>(j, path, name)};
    case PrimitiveType::Single:
      // A string can only be one of the special spellings; a normal number in quotes, such as
      // "1.5", is refused.
      if (j.is_string()) return SpecialFloat<float, std::uint32_t>(j.get<std::string>(), kDotNetSingleNaN, path, name);
      // Whole numbers pass too, so 500000 for a Single gives 500000.0.
      if (!j.is_number()) Fail(path, std::string("expected a number for Single, found ") + JsonKind(j));
      return static_cast<float>(j.get<double>());
    case PrimitiveType::Double:
      if (j.is_string()) return SpecialFloat<double, std::uint64_t>(j.get<std::string>(), kDotNetDoubleNaN, path, name);
      if (!j.is_number()) Fail(path, std::string("expected a number for Double, found ") + JsonKind(j));
      return j.get<double>();
    case PrimitiveType::Char: {
      if (!j.is_string()) Fail(path, std::string("expected a one-character string for Char, found ") + JsonKind(j));
      const std::string s = j.get<std::string>();
      char32_t cp = 0;
      const std::size_t n = detail::DecodeUtf8(s, cp);
      // The decoded character must use up the whole string, so two characters are refused, and a
      // code above 0xFFFF is refused because it does not fit the char16_t.
      if (n == 0 || n != s.size() || cp > 0xFFFF) Fail(path, "expected one character of the 16-bit range for Char");
      return Char{static_cast<char16_t>(cp)};
    }
    case PrimitiveType::Decimal: {
      if (!j.is_string()) Fail(path, std::string("expected the text of a Decimal, found ") + JsonKind(j));
      const std::string s = j.get<std::string>();
      if (!detail::IsDecimalText(s)) Fail(path, "\"" + s + "\" is not a decimal number");
      return Decimal{s};
    }
  }
  Fail(path, "unknown primitive type");
}

// ----- values -----

Json ValueToJson(const Value& v, const TypeRef& declared);

Json ObjectToJson(const Object& o) {
  Json members = Json::array();
  for (const Member& m : o.members) {
    Json jm = {{"name", m.name}};
    const Value::Kind k = m.value.kind();
    // The type is left out only where ObjectFromJson would infer the same one. A null says nothing
    // about its type, so it always keeps it.
    bool implied = k != Value::Kind::Null && DeclaredTypeOf(m.value) == m.type;
    if (implied && k == Value::Kind::Primitive) {
      const PrimitiveType p = TypeOf(*m.value.AsPrimitive());
      // A whole JSON number is read back as Int32, so an Int64 of 5 must carry its type; Boolean
      // and Int32 need none.
      implied = p == PrimitiveType::Boolean || p == PrimitiveType::Int32;
    }
    if (!implied) jm["type"] = TypeToJson(m.type);
    jm["value"] = ValueToJson(m.value, m.type);
    members.push_back(std::move(jm));
  }
  Json j = {{"class", o.className}};
  if (!o.library.empty()) j["library"] = o.library;
  j["members"] = std::move(members);
  return j;
}

Json ValueToJson(const Value& v, const TypeRef& declared) {
  switch (v.kind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Primitive: {
      const Primitive& p = *v.AsPrimitive();
      // Where the declaration already gives the primitive type, the bare value is enough.
      // Elsewhere it is boxed, as in {"type": "Int64", "value": 5}, since the number alone would
      // lose its type.
      if (declared.kind == BinaryType::Primitive) return PrimitiveToJson(p);
      return Json{{"type", PrimitiveName(TypeOf(p))}, {"value", PrimitiveToJson(p)}};
    }
    case Value::Kind::String: return *v.AsString();
    case Value::Kind::Object: return ObjectToJson(*v.AsObject());
    case Value::Kind::List: {
      const List& l = *v.AsList();
      Json items = Json::array();
      // Items get the list's element type as their declaration, so an Int32 list is written as
      // bare numbers.
      for (const Value& item : l.items) items.push_back(ValueToJson(item, l.element));
      return Json{{"list", TypeToJson(l.element)}, {"capacity", l.capacity}, {"version", l.version}, {"items", items}};
    }
    case Value::Kind::Array: {
      const Array& a = *v.AsArray();
      Json elements = Json::array();
      for (const Value& e : a.elements) elements.push_back(ValueToJson(e, a.element));
      Json j = {{"array", TypeToJson(a.element)}, {"shape", ShapeName(a.shape)}, {"lengths", a.lengths}};
      // Written only when present; ArrayFromJson leaves the bounds empty when the key is absent.
      if (!a.lowerBounds.empty()) j["lowerBounds"] = a.lowerBounds;
      j["elements"] = std::move(elements);
      return j;
    }
  }
  return nullptr;
}

Value ValueFromJson(const Json& j, const TypeRef& declared, const std::string& path, int depth);

std::vector<std::int32_t> IntArray(const Json& j, const std::string& path) {
  if (!j.is_array()) Fail(path, "expected an array of integers, found " + JsonKind(j));
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < j.size(); ++i)
    out.push_back(IntegerFromJson<std::int32_t>(j[i], path + "[" + std::to_string(i) + "]", "Int32"));
  return out;
}

const Json& NeedArray(const Json& j, const char* key, const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) Fail(path, std::string("\"") + key + "\" is missing");
  if (!it->is_array()) Fail(path + "." + key, "expected an array, found " + JsonKind(*it));
  return *it;
}

Value ObjectFromJson(const Json& j, const std::string& path, int depth) {
  OnlyKeys(j, {"class", "library", "members"}, path);
  Object o;
  o.className = NeedString(j, "class", path);
  if (o.className.empty()) Fail(path + ".class", "an object needs a class name");
  if (j.contains("library")) {
    o.library = NeedString(j, "library", path);
    if (o.library.empty()) Fail(path + ".library", "a library needs a name (leave \"library\" out for a runtime class)");
  }
  const Json& members = NeedArray(j, "members", path);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string mp = path + ".members[" + std::to_string(i) + "]";
    const Json& jm = members[i];
    if (!jm.is_object()) Fail(mp, "expected a member object, found " + JsonKind(jm));
    OnlyKeys(jm, {"name", "type", "value"}, mp);
    std::string name = NeedString(jm, "name", mp);
    if (name.empty()) Fail(mp + ".name", "a member needs a name");
    // Two members of one name are refused: a lookup by name could not tell them apart.
    if (!seen.insert(name).second) Fail(mp + ".name", "the member \"" + name + "\" appears twice");
    auto jv = jm.find("value");
    if (jv == jm.end()) Fail(mp, "\"value\" is missing");
    TypeRef type;
    bool typed = jm.contains("type");
    // Without a "type" the JSON kind decides: true gives Boolean, 7 gives Int32, text gives
    // String. A null or a fraction such as 0.5 gives no certain type and is refused.
    if (typed) {
      type = TypeFromJson(jm["type"], mp + ".type");
    } else if (jv->is_boolean()) {
      type = TypeRef::Of(PrimitiveType::Boolean);
    } else if (jv->is_number_integer() || jv->is_number_unsigned()) {
      type = TypeRef::Of(PrimitiveType::Int32);
    } else if (jv->is_string()) {
      type = TypeRef::String();
    } else if (jv->is_object() && (jv->contains("class") || jv->contains("list") || jv->contains("array"))) {
      type = TypeRef::Object();  // the value's own type, set below
    } else {
      Fail(mp, "\"type\" is needed for " + JsonKind(*jv));
    }
    Value value = ValueFromJson(*jv, type, mp + ".value", depth + 1);
    if (!typed && type.kind == BinaryType::Object) type = DeclaredTypeOf(value);
    o.members.push_back(Member{std::move(name), std::move(type), std::move(value)});
  }
  return o;
}

Value ListFromJson(const Json& j, const std::string& path, int depth) {
  OnlyKeys(j, {"list", "capacity", "version", "items"}, path);
  List l;
  l.element = TypeFromJson(j["list"], path + ".list");
  const Json& items = NeedArray(j, "items", path);
  for (std::size_t i = 0; i < items.size(); ++i)
    l.items.push_back(ValueFromJson(items[i], l.element, path + ".items[" + std::to_string(i) + "]", depth + 1));
  // JSON written by hand may leave capacity and version out. Three items then get capacity 4 and
  // version 3, as after three Adds.
  l.capacity = j.contains("capacity") ? IntegerFromJson<std::int32_t>(j["capacity"], path + ".capacity", "the capacity")
                                      : record_codec::DotNetCapacity(l.items.size());
  // The sign is tested first, because a negative capacity cast to size_t would turn into a huge
  // number and pass.
  if (l.capacity < 0 || static_cast<std::size_t>(l.capacity) < l.items.size())
    Fail(path + ".capacity", "a capacity of " + std::to_string(l.capacity) + " cannot hold " +
                                 std::to_string(l.items.size()) + " items");
  l.version = j.contains("version") ? IntegerFromJson<std::int32_t>(j["version"], path + ".version", "the version")
                                    : static_cast<std::int32_t>(l.items.size());
  return l;
}

Value ArrayFromJson(const Json& j, const std::string& path, int depth) {
  OnlyKeys(j, {"array", "shape", "lengths", "lowerBounds", "elements"}, path);
  Array a;
  a.element = TypeFromJson(j["array"], path + ".array");
  // Without a "shape" the array keeps the shape a new Array starts with.
  if (j.contains("shape")) {
    const std::string s = NeedString(j, "shape", path);
    bool found = false;
    for (int i = 0; i <= 5; ++i)
      if (s == ShapeName(static_cast<ArrayShape>(i))) a.shape = static_cast<ArrayShape>(i), found = true;
    if (!found) Fail(path + ".shape", "unknown array shape \"" + s + "\"");
  }
  const Json& elements = NeedArray(j, "elements", path);
  for (std::size_t i = 0; i < elements.size(); ++i)
    a.elements.push_back(ValueFromJson(elements[i], a.element, path + ".elements[" + std::to_string(i) + "]", depth + 1));
  // Without "lengths" the array has one dimension holding all elements.
  a.lengths = j.contains("lengths") ? IntArray(j["lengths"], path + ".lengths")
                                    : std::vector<std::int32_t>{static_cast<std::int32_t>(a.elements.size())};
  if (j.contains("lowerBounds")) a.lowerBounds = IntArray(j["lowerBounds"], path + ".lowerBounds");
  std::uint64_t total = a.lengths.empty() ? 0 : 1;
  // Lengths 2 and 3 need 6 elements; a negative length counts as 0, and an empty list of lengths
  // needs none.
  for (std::int32_t n : a.lengths) total *= n < 0 ? 0 : static_cast<std::uint64_t>(n);
  if (total != a.elements.size())
    Fail(path + ".lengths", "the lengths make " + std::to_string(total) + " elements but there are " +
                                std::to_string(a.elements.size()));
  return a;
}

Value ValueFromJson(const Json& j, const TypeRef& declared, const std::string& path, int depth) {
  // The same limit as the .Gd reader: deeper trees could not be read back, and would exhaust the stack here.
  if (depth > kMaxDepth) Fail(path, "values nested deeper than " + std::to_string(kMaxDepth) + " levels");
  Value v;
  // The order of these tests matters. The primitive test comes before the string test, since Char,
  // Decimal and NaN are also written as strings and would otherwise become plain String values.
  if (j.is_null()) {
    v = Null{};
  } else if (declared.kind == BinaryType::Primitive) {
    v = PrimitiveFromJson(j, declared.primitive, path);
  } else if (j.is_string()) {
    v = j.get<std::string>();
  } else if (j.is_object() && j.contains("class")) {
    v = ObjectFromJson(j, path, depth);
  } else if (j.is_object() && j.contains("list")) {
    v = ListFromJson(j, path, depth);
  } else if (j.is_object() && j.contains("array")) {
    v = ArrayFromJson(j, path, depth);
  } else if (j.is_object() && j.contains("type")) {
    // A boxed primitive, where the declared type is Object.
    OnlyKeys(j, {"type", "value"}, path);
    const TypeRef t = TypeFromJson(j["type"], path + ".type");
    if (t.kind != BinaryType::Primitive) Fail(path + ".type", "only a primitive is written as {\"type\", \"value\"}");
    if (!j.contains("value")) Fail(path, "\"value\" is missing");
    v = PrimitiveFromJson(j["value"], t.primitive, path + ".value");
  } else if (declared.kind == BinaryType::Object && j.is_boolean()) {
    v = j.get<bool>();
  } else if (declared.kind == BinaryType::Object && (j.is_number_integer() || j.is_number_unsigned())) {
    // A bare whole number in an Object slot becomes Int32, so a larger one must be given in the
    // boxed form with its type.
    v = Primitive{IntegerFromJson<std::int32_t>(j, path, "Int32")};
  } else {
    Fail(path, "expected a value of type " + Describe(declared) + ", found " + JsonKind(j));
  }
  std::string why;
  // The string, object, list and array branches go by the form of the JSON alone, so a list may
  // arrive where a string is declared. Fits() compares the finished value with the declaration.
  if (!Fits(declared, v, why)) Fail(path, why);
  return v;
}

}  // namespace

// Declaring the top as Object makes a primitive there come out boxed, with its type.
Json SaveTreeToJson(const Value& tree) { return ValueToJson(tree, TypeRef::Object()); }

Value SaveTreeFromJson(const Json& json) {
  // Stricter than ValueFromJson: null, bare values and boxed primitives are refused at the top,
  // although SaveTreeToJson can write them.
  if (!json.is_object() || !(json.contains("class") || json.contains("list") || json.contains("array")))
    Fail("$", "expected an object, list or array at the top, found " + JsonKind(json));
  return ValueFromJson(json, TypeRef::Object(), "$", 0);
}

// Goes through ToNrbf, so the JSON shows the members as the .Gd file would hold them.
Json SaveRecordToJson(const PlayerDataSerializeable& record) { return SaveTreeToJson(ToNrbf(record)); }
Json PromoRecordToJson(const PromoDataSrialized& record) { return SaveTreeToJson(ToNrbf(record)); }

}  // namespace game
