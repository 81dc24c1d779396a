// Vaulter engine — the value tree of a .NET binary-formatter stream (MS-NRBF).
//
// The game's save files (".Gd") are single-object streams written by the .NET BinaryFormatter. This module reads
// and writes them through a small tree of values instead of mapping them onto C++ classes directly, so the save
// code, the `vaulter-save` tool and the tests share one model:
//
//   Value   — null, a primitive (bool, int32, float, ...), a string, an Object, a List or an Array
//   Object  — a class instance: class name, library (assembly) name, members in file order
//   Member  — name, declared type (TypeRef) and value
//   List    — System.Collections.Generic.List`1: element type, the live items, capacity, version
//   Array   — any other array: element type, shape, lengths, elements
//
// Values have plain value semantics (copying a tree copies it); objects, lists and arrays sit in a Box on the heap
// so that a Value stays small. Object, List and Array declare their special members here and default them in
// value.cpp, where the recursive types are complete. See reader.h and writer.h for the stream side.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

// ---------------------------------------------------------------------------------------------------------------
// Type descriptions
// ---------------------------------------------------------------------------------------------------------------

/// Primitive types as numbered in the stream (4 is unused there).
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

/// The .NET name of a primitive type without namespace ("Int32"), or nullptr for a number that is not one.
const char* PrimitiveName(PrimitiveType type);
/// The type whose PrimitiveName is `name`; false when there is none.
bool PrimitiveFromName(std::string_view name, PrimitiveType& out);
/// True for the numbers 1..16 except 4.
bool IsPrimitiveType(std::uint8_t code);

/// How a member or an array element is declared (the stream's BinaryTypeEnum).
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,  ///< a class of the runtime library (mscorlib), named without library
  Class = 4,        ///< a class of another library
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

/// The declared type of a member or of the elements of an array or list.
struct TypeRef {
  BinaryType kind = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  ///< Primitive and PrimitiveArray only
  std::string className;                           ///< SystemClass and Class only
  std::string library;                             ///< Class only

  static TypeRef Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static TypeRef String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
  static TypeRef Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
  static TypeRef SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
  static TypeRef Class(std::string name, std::string lib) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(lib)};
  }
  static TypeRef ArrayOf(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static TypeRef StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
  static TypeRef ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }

  bool operator==(const TypeRef& o) const;
};

/// The runtime library as .NET names it inside assembly-qualified names.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
/// The generic list class, up to its type argument.
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

/// "PlayerCar, Assembly-CSharp, ..." / "System.Int32, mscorlib, ..." — the name .NET puts between the brackets of a
/// generic type argument. Only element types that can stand in a List (not arrays) are named.
std::string AssemblyQualifiedName(const TypeRef& element);
/// "System.Collections.Generic.List`1[[T, lib]]" for a list of `element`.
std::string ListClassName(const TypeRef& element);
/// The declared type of a member holding a list of `element` (a system class named ListClassName).
TypeRef ListType(const TypeRef& element);

// ---------------------------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------------------------

struct Null {
  bool operator==(const Null&) const = default;
};
/// A UTF-16 code unit (never a surrogate: the stream stores chars as UTF-8 code points).
struct Char {
  char16_t code = 0;
  bool operator==(const Char&) const = default;
};
/// System.Decimal, which the stream stores as its invariant text ("-12.50").
struct Decimal {
  std::string text;
  bool operator==(const Decimal&) const = default;
};
/// System.TimeSpan in 100 ns ticks.
struct TimeSpan {
  std::int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};
/// System.DateTime as stored: ticks in the low 62 bits, the kind (unspecified/UTC/local) in the top two.
struct DateTime {
  std::uint64_t raw = 0;
  bool operator==(const DateTime&) const = default;
};

/// One primitive value; the alternative tells its PrimitiveType.
using Primitive = std::variant<bool, std::uint8_t, Char, Decimal, double, std::int16_t, std::int32_t, std::int64_t,
                               std::int8_t, float, TimeSpan, DateTime, std::uint16_t, std::uint32_t, std::uint64_t>;
PrimitiveType TypeOf(const Primitive& p);
/// The zero of a primitive type (false, 0, 0.0, "0" for Decimal).
Primitive DefaultOf(PrimitiveType type);

struct Member;
class Value;

/// A class instance.
struct Object {
  Object();
  Object(std::string className, std::string library);
  Object(std::string className, std::string library, std::vector<Member> members);
  Object(const Object&);
  Object(Object&&) noexcept;
  Object& operator=(const Object&);
  Object& operator=(Object&&) noexcept;
  ~Object();

  std::string className;
  std::string library;  ///< empty for a class of the runtime library (written as a system class)
  std::vector<Member> members;

  /// The member named `name`, or nullptr.
  const Member* Find(std::string_view name) const;
  Member* Find(std::string_view name);
  /// Appends a member; returns *this so records can be built in one expression.
  Object& Add(std::string name, TypeRef type, Value value);
  /// Appends a member whose declared type follows from a non-null value (see DeclaredTypeOf).
  Object& Add(std::string name, Value value);

  bool operator==(const Object&) const;
};

/// System.Collections.Generic.List`1. Only the live items are kept; the spare slots of the backing array are
/// implied by `capacity` and written as nulls or zeros.
struct List {
  List();
  List(const List&);
  List(List&&) noexcept;
  List& operator=(const List&);
  List& operator=(List&&) noexcept;
  ~List();

  TypeRef element;
  std::vector<Value> items;
  std::int32_t capacity = 0;  ///< length of the backing array; at least items.size()
  std::int32_t version = 0;   ///< the list's modification counter, kept as read

  bool operator==(const List&) const;
};

/// Shapes of arrays (BinaryArrayTypeEnum).
enum class ArrayShape : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// An array that is not the backing store of a List. Elements are in row-major order.
struct Array {
  Array();
  Array(const Array&);
  Array(Array&&) noexcept;
  Array& operator=(const Array&);
  Array& operator=(Array&&) noexcept;
  ~Array();

  TypeRef element;
  ArrayShape shape = ArrayShape::Single;
  std::vector<std::int32_t> lengths{0};
  std::vector<std::int32_t> lowerBounds;  ///< one per rank for the *Offset shapes, empty otherwise
  std::vector<Value> elements;

  bool operator==(const Array&) const;
};

/// Owns one T on the heap with value semantics, so a Value stays small whatever it holds.
template <class T>
class Box {
 public:
  Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
  Box(const Box& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  T* get() const { return p_.get(); }
  bool operator==(const Box& o) const { return p_ && o.p_ ? *p_ == *o.p_ : p_ == o.p_; }

 private:
  std::unique_ptr<T> p_;
};

/// Any value of the tree.
class Value {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, String, Object, List, Array };

  Value() : v_(Null{}) {}
  Value(Null) : v_(Null{}) {}
  Value(Primitive p) : v_(std::move(p)) {}
  Value(bool b) : v_(Primitive{b}) {}
  Value(std::int32_t i) : v_(Primitive{i}) {}
  Value(float f) : v_(Primitive{f}) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(nrbf::Object o) : v_(Box<nrbf::Object>(std::move(o))) {}
  Value(nrbf::List l) : v_(Box<nrbf::List>(std::move(l))) {}
  Value(nrbf::Array a) : v_(Box<nrbf::Array>(std::move(a))) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }

  /// Pointers to the held alternative, nullptr when the value is of another kind.
  const Primitive* AsPrimitive() const { return std::get_if<Primitive>(&v_); }
  const std::string* AsString() const { return std::get_if<std::string>(&v_); }
  const nrbf::Object* AsObject() const { return Unbox<nrbf::Object>(); }
  const nrbf::List* AsList() const { return Unbox<nrbf::List>(); }
  const nrbf::Array* AsArray() const { return Unbox<nrbf::Array>(); }
  Primitive* AsPrimitive() { return std::get_if<Primitive>(&v_); }
  std::string* AsString() { return std::get_if<std::string>(&v_); }
  nrbf::Object* AsObject() { return Unbox<nrbf::Object>(); }
  nrbf::List* AsList() { return Unbox<nrbf::List>(); }
  nrbf::Array* AsArray() { return Unbox<nrbf::Array>(); }

  /// The primitive of C++ type T (bool, std::int32_t, float, ...), or nullptr.
  template <class T>
  const T* As() const {
    const Primitive* p = AsPrimitive();
    return p ? std::get_if<T>(p) : nullptr;
  }

  /// Deep equality. Floats compare by their bits, so a NaN read from a file equals itself and -0 differs from 0.
  bool operator==(const Value& o) const;

 private:
  template <class T>
  T* Unbox() const {
    const Box<T>* b = std::get_if<Box<T>>(&v_);
    return b ? b->get() : nullptr;
  }

  std::variant<Null, Primitive, std::string, Box<nrbf::Object>, Box<nrbf::List>, Box<nrbf::Array>> v_;
};

struct Member {
  std::string name;
  TypeRef type;
  Value value;
  bool operator==(const Member& o) const { return name == o.name && type == o.type && value == o.value; }
};

/// The declared type a member gets when only its value is known: the primitive's own type, String, the object's
/// class (system class when it has no library), ListType of the list's element, or the array's type (a
/// single-dimension array of primitives, strings or objects gets the matching array type; any other array is
/// declared as a system class "T[]", "T[][]" or "T[,]"). Null has no type of its own and is declared Object.
TypeRef DeclaredTypeOf(const Value& v);

/// The declared type of an array of `element` with the given shape and rank (see DeclaredTypeOf).
TypeRef ArrayTypeOf(const TypeRef& element, ArrayShape shape, std::size_t rank);

/// Whether a member or element declared `type` may hold `v`; on false `why` says what does not fit.
bool Fits(const TypeRef& type, const Value& v, std::string& why);

/// Human-readable kind of a value for messages ("Int32", "string", "object PlayerCar", "list", "array", "null").
std::string Describe(const Value& v);
/// A readable multi-line dump of a tree, for test failures and logs.
std::string DebugString(const Value& v);
/// Lets GoogleTest print values.
inline void PrintTo(const Value& v, std::ostream* os);

/// Human-readable declared type ("Int32", "String", "class PlayerCar", "Int32[]", ...).
std::string Describe(const TypeRef& t);

inline void PrintTo(const Value& v, std::ostream* os) { *os << "\n" << DebugString(v); }

}  // namespace engine::nrbf
