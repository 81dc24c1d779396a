/*
 * Gives the value tree its type names, declared types, comparison and text dumps. Names are built
 * from a TypeRef in one helper, which the list class names and the array type names share.
 * DeclaredTypeOf goes from a value to a TypeRef, and Fits checks a value against one. Two tables
 * link the primitives: one goes from stream number to name, the other from variant index to stream
 * number, so each must keep the order of what indexes it. Comparison and dumping recurse through
 * nested values.
 */
#include "engine/nrbf/value.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace engine::nrbf {

namespace {

// Indexed by the stream's type number. The null entries at 0 and 4 stand for numbers that are no
// type, and the lookups in both directions have to allow for them.
constexpr const char* kPrimitiveNames[] = {
    nullptr,   "Boolean", "Byte",     "Char",     nullptr,  "Decimal", "Double", "Int16", "Int32",
    "Int64",   "SByte",   "Single",   "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64",
};

// The variant's alternatives in order, mapped to the stream's numbers.
constexpr PrimitiveType kByIndex[] = {
    PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
    PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
    PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,
};
// Catches an alternative added to Primitive without a row here. It cannot catch rows in the wrong
// order, which would make TypeOf report a wrong type.
static_assert(std::size(kByIndex) == std::variant_size_v<Primitive>);

// The element part of an array's .NET type name ("PlayerCar", "System.Int32[]") and its library.
void ElementTypeName(const TypeRef& t, std::string& name, std::string& lib) {
  // Only Class writes lib; the other kinds leave it as it came in. Callers therefore pass an empty
  // string, and ArrayTypeOf takes a lib that is still empty to mean the runtime library.
  switch (t.kind) {
    case BinaryType::Primitive: name = std::string("System.") + PrimitiveName(t.primitive); break;
    case BinaryType::String: name = "System.String"; break;
    case BinaryType::Object: name = "System.Object"; break;
    case BinaryType::SystemClass: name = t.className; break;
    case BinaryType::Class: name = t.className; lib = t.library; break;
    case BinaryType::ObjectArray: name = "System.Object[]"; break;
    case BinaryType::StringArray: name = "System.String[]"; break;
    case BinaryType::PrimitiveArray: name = std::string("System.") + PrimitiveName(t.primitive) + "[]"; break;
  }
}

}  // namespace

const char* PrimitiveName(PrimitiveType type) {
  auto i = static_cast<std::size_t>(type);
  // Numbers past the table and the gaps inside it both give nullptr, so a type number taken from
  // outside needs IsPrimitiveType or a null check before the result goes into a std::string.
  return i < std::size(kPrimitiveNames) ? kPrimitiveNames[i] : nullptr;
}

bool PrimitiveFromName(std::string_view name, PrimitiveType& out) {
  for (std::size_t i = 0; i < std::size(kPrimitiveNames); ++i) {
    // The null test must come first, since comparing a string_view with a null pointer is
    // undefined. When nothing matches, out keeps its old value.
    if (kPrimitiveNames[i] && name == kPrimitiveNames[i]) {
      out = static_cast<PrimitiveType>(i);
      return true;
    }
  }
  return false;
}

bool IsPrimitiveType(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// Compares only the fields that mean something for the kind, so a leftover className in a
// Primitive type does not make two equal types differ.
bool TypeRef::operator==(const TypeRef& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return primitive == o.primitive;
    case BinaryType::SystemClass: return className == o.className;
    case BinaryType::Class: return className == o.className && library == o.library;
    default: return true;
  }
}

std::string AssemblyQualifiedName(const TypeRef& element) {
  std::string name, lib;
  ElementTypeName(element, name, lib);
  // A system class carries no library in its TypeRef, so it gets the core library's name here, as
  // primitives, String and Object do.
  return name + ", " + (element.kind == BinaryType::Class ? lib : std::string(kCoreLibrary));
}

std::string ListClassName(const TypeRef& element) {
  // The two closing brackets pair with the two that end kListPrefix: a list of strings gives
  // List`1[[System.String, mscorlib, ...]] after the namespace.
  return std::string(kListPrefix) + AssemblyQualifiedName(element) + "]]";
}

TypeRef ListType(const TypeRef& element) { return TypeRef::SystemClass(ListClassName(element)); }

PrimitiveType TypeOf(const Primitive& p) { return kByIndex[p.index()]; }

// The variant chooses its alternative from the exact C++ type of each literal, so the casts
// matter: TypeOf(DefaultOf(t)) must give t back. A number outside the enum falls through to an
// Int32 zero.
Primitive DefaultOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return false;
    case PrimitiveType::Byte: return std::uint8_t{0};
    case PrimitiveType::Char: return Char{};
    case PrimitiveType::Decimal: return Decimal{"0"};
    case PrimitiveType::Double: return 0.0;
    case PrimitiveType::Int16: return std::int16_t{0};
    case PrimitiveType::Int32: return std::int32_t{0};
    case PrimitiveType::Int64: return std::int64_t{0};
    case PrimitiveType::SByte: return std::int8_t{0};
    case PrimitiveType::Single: return 0.0f;
    case PrimitiveType::TimeSpan: return TimeSpan{};
    case PrimitiveType::DateTime: return DateTime{};
    case PrimitiveType::UInt16: return std::uint16_t{0};
    case PrimitiveType::UInt32: return std::uint32_t{0};
    case PrimitiveType::UInt64: return std::uint64_t{0};
  }
  return std::int32_t{0};
}

Object::Object() = default;
Object::Object(std::string cls, std::string lib) : className(std::move(cls)), library(std::move(lib)) {}
Object::Object(std::string cls, std::string lib, std::vector<Member> m)
    : className(std::move(cls)), library(std::move(lib)), members(std::move(m)) {}
Object::Object(const Object&) = default;
Object::Object(Object&&) noexcept = default;
Object& Object::operator=(const Object&) = default;
Object& Object::operator=(Object&&) noexcept = default;
Object::~Object() = default;

List::List() = default;
List::List(const List&) = default;
List::List(List&&) noexcept = default;
List& List::operator=(const List&) = default;
List& List::operator=(List&&) noexcept = default;
List::~List() = default;

Array::Array() = default;
Array::Array(const Array&) = default;
Array::Array(Array&&) noexcept = default;
Array& Array::operator=(const Array&) = default;
Array& Array::operator=(Array&&) noexcept = default;
Array::~Array() = default;

// A linear scan in which the first match wins; Add does not refuse a repeated name. The pointer
// refers into members, so adding a member afterwards can leave it dangling.
const Member* Object::Find(std::string_view name) const {
  for (const Member& m : members)
    if (m.name == name) return &m;
  return nullptr;
}

Member* Object::Find(std::string_view name) {
  for (Member& m : members)
    if (m.name == name) return &m;
  return nullptr;
}

// The type is stored as given, without a call to Fits, so a caller can build a member whose value
// does not match its declaration.
Object& Object::Add(std::string name, TypeRef type, Value value) {
  members.push_back(Member{std::move(name), std::move(type), std::move(value)});
  return *this;
}

Object& Object::Add(std::string name, Value value) {
  // The type has to be worked out before value is moved into the other overload, because the order
  // in which arguments are evaluated is not fixed.
  TypeRef t = DeclaredTypeOf(value);
  return Add(std::move(name), std::move(t), std::move(value));
}

bool Object::operator==(const Object& o) const {
  // Members compare as a sequence, so two objects with the same members in a different order are
  // unequal.
  return className == o.className && library == o.library && members == o.members;
}

bool List::operator==(const List& o) const {
  // Capacity and version count too: two lists with the same items differ if one has more spare
  // slots or another modification count.
  return element == o.element && capacity == o.capacity && version == o.version && items == o.items;
}

bool Array::operator==(const Array& o) const {
  return element == o.element && shape == o.shape && lengths == o.lengths && lowerBounds == o.lowerBounds &&
         elements == o.elements;
}

bool Value::operator==(const Value& o) const {
  if (v_.index() != o.v_.index()) return false;
  if (const Primitive* a = AsPrimitive()) {
    const Primitive& b = *o.AsPrimitive();
    // An Int32 1 and an Int64 1 are unequal. Matching alternatives also mean that the std::get
    // calls below cannot throw.
    if (a->index() != b.index()) return false;
    if (const float* f = std::get_if<float>(a)) {
      return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    }
    if (const double* d = std::get_if<double>(a)) {
      return std::memcmp(d, &std::get<double>(b), sizeof(double)) == 0;
    }
    // Decimal compares as text, so "1.0" and "1.00" are different values here.
    return *a == b;
  }
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // Objects, lists and arrays reach Box's comparison, which compares what the boxes own and
        // so comes back to this operator for nested values. The index check at the top guarantees
        // that o holds a T.
        return x == std::get<T>(o.v_);
      },
      v_);
}

namespace {

void DebugPrimitive(std::string& out, const Primitive& p) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) {
          out += x ? "true" : "false";
        } else if constexpr (std::is_same_v<T, Char>) {
          // Written as a number so that control characters cannot disturb the dump: 'A' appears as
          // char 65.
          out += "char " + std::to_string(static_cast<unsigned>(x.code));
        } else if constexpr (std::is_same_v<T, Decimal>) {
          out += x.text + "m";
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
          out += std::to_string(x.ticks) + " ticks";
        } else if constexpr (std::is_same_v<T, DateTime>) {
          out += "datetime " + std::to_string(x.raw);
        } else if constexpr (std::is_floating_point_v<T>) {
          char buf[64];
          // Nine significant digits tell any two floats apart, so 0.1f shows as 0.100000001.
          // Doubles that differ only further down print alike.
          std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(x));
          out += buf;
        } else {
          // The small integer types are promoted to int here, so a Byte of 65 prints as 65 and not
          // as a letter.
          out += std::to_string(x);
        }
      },
      p);
}

// The caller has already written the label, so each case starts in mid-line and must end it with a
// newline. One indent unit is two spaces. Children stand one unit deeper than pad but pass on
// indent + 2: from indent 0, members start at column 2 and their own members at column 6.
void Debug(std::string& out, const Value& v, int indent) {
  const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
  switch (v.kind()) {
    case Value::Kind::Null: out += "null\n"; return;
    case Value::Kind::Primitive:
      out += std::string(PrimitiveName(TypeOf(*v.AsPrimitive()))) + " ";
      DebugPrimitive(out, *v.AsPrimitive());
      out += "\n";
      return;
    case Value::Kind::String: out += "\"" + *v.AsString() + "\"\n"; return;
    case Value::Kind::Object: {
      const Object& o = *v.AsObject();
      out += o.className + (o.library.empty() ? "" : " [" + o.library + "]") + "\n";
      for (const Member& m : o.members) {
        out += pad + "  " + m.name + " (" + Describe(m.type) + "): ";
        Debug(out, m.value, indent + 2);
      }
      return;
    }
    case Value::Kind::List: {
      const List& l = *v.AsList();
      out += "list of " + Describe(l.element) + ", capacity " + std::to_string(l.capacity) + ", version " +
             std::to_string(l.version) + "\n";
      for (std::size_t i = 0; i < l.items.size(); ++i) {
        out += pad + "  [" + std::to_string(i) + "] ";
        Debug(out, l.items[i], indent + 2);
      }
      return;
    }
    case Value::Kind::Array: {
      const Array& a = *v.AsArray();
      out += "array of " + Describe(a.element) + ", lengths";
      for (auto n : a.lengths) out += " " + std::to_string(n);
      out += "\n";
      for (std::size_t i = 0; i < a.elements.size(); ++i) {
        out += pad + "  [" + std::to_string(i) + "] ";
        Debug(out, a.elements[i], indent + 2);
      }
      return;
    }
  }
}

}  // namespace

std::string DebugString(const Value& v) {
  std::string out;
  Debug(out, v, 0);
  return out;
}

namespace {

std::string ArrayTypeName(const TypeRef& element, ArrayShape shape, std::size_t rank, std::string& lib) {
  std::string name;
  ElementTypeName(element, name, lib);
  // Jagged arrays name their inner array type as the element already; only the outer rank is added here.
  if (rank == 1 && shape != ArrayShape::Rectangular && shape != ArrayShape::RectangularOffset) {
    name += "[]";
  } else {
    // The rank must be at least 1, because rank - 1 is unsigned and would wrap. Rank 3 gives
    // "[,,]", and a rectangular array of rank 1 gives "[]".
    name += "[" + std::string(rank - 1, ',') + "]";
  }
  return name;
}

}  // namespace

TypeRef DeclaredTypeOf(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return TypeRef::Object();
    case Value::Kind::Primitive: return TypeRef::Of(TypeOf(*v.AsPrimitive()));
    case Value::Kind::String: return TypeRef::String();
    case Value::Kind::Object: {
      const Object& o = *v.AsObject();
      return o.library.empty() ? TypeRef::SystemClass(o.className) : TypeRef::Class(o.className, o.library);
    }
    case Value::Kind::List: return ListType(v.AsList()->element);
    case Value::Kind::Array: {
      const Array& a = *v.AsArray();
      // An array with no lengths counts as rank 1, which keeps the rank that ArrayTypeName
      // receives above zero.
      return ArrayTypeOf(a.element, a.shape, a.lengths.empty() ? 1 : a.lengths.size());
    }
  }
  return TypeRef::Object();
}

// Only the Single shape with rank 1 and a primitive, String or Object element has a kind of its
// own. Anything else is declared as a class by name: a rectangular Int32 array of rank 2 becomes
// the system class System.Int32[,], and a jagged one with Int32[] elements becomes
// System.Int32[][].
TypeRef ArrayTypeOf(const TypeRef& element, ArrayShape shape, std::size_t rank) {
  const bool single = shape == ArrayShape::Single && rank == 1;
  if (single && element.kind == BinaryType::Primitive) return TypeRef::ArrayOf(element.primitive);
  if (single && element.kind == BinaryType::String) return TypeRef::StringArray();
  if (single && element.kind == BinaryType::Object) return TypeRef::ObjectArray();
  std::string lib;
  std::string name = ArrayTypeName(element, shape, rank, lib);
  // An array of a library class takes over its element's library and is declared Class; the others
  // become system classes.
  return lib.empty() ? TypeRef::SystemClass(std::move(name)) : TypeRef::Class(std::move(name), std::move(lib));
}

std::string Describe(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Primitive: return PrimitiveName(TypeOf(*v.AsPrimitive()));
    case Value::Kind::String: return "string";
    case Value::Kind::Object: return "object " + v.AsObject()->className;
    case Value::Kind::List: return "list of " + Describe(v.AsList()->element);
    case Value::Kind::Array: return "array of " + Describe(v.AsArray()->element);
  }
  return "?";
}

// The library is left out, so classes of the same name from two libraries read alike in messages
// although they compare unequal.
std::string Describe(const TypeRef& t) {
  switch (t.kind) {
    case BinaryType::Primitive: return PrimitiveName(t.primitive);
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "class " + t.className;
    case BinaryType::Class: return "class " + t.className;
    case BinaryType::ObjectArray: return "Object[]";
    case BinaryType::StringArray: return "String[]";
    case BinaryType::PrimitiveArray: return std::string(PrimitiveName(t.primitive)) + "[]";
  }
  return "?";
}

// Looks at v itself and, for the array kinds, at its shape, rank and element type; it does not
// descend into members, items or elements. why is written only on failure.
bool Fits(const TypeRef& type, const Value& v, std::string& why) {
  auto fail = [&] {
    why = "declared " + Describe(type) + " but holds " + Describe(v);
    return false;
  };
  const Value::Kind k = v.kind();
  switch (type.kind) {
    case BinaryType::Primitive:
      // A primitive member is stored raw: it can be neither null nor of another primitive type.
      if (k != Value::Kind::Primitive || TypeOf(*v.AsPrimitive()) != type.primitive) return fail();
      return true;
    case BinaryType::String:
      if (k != Value::Kind::Null && k != Value::Kind::String) return fail();
      return true;
    // Everything passes, null and primitives included; a primitive held here is a boxed one.
    case BinaryType::Object: return true;
    case BinaryType::SystemClass:
    case BinaryType::Class:
      // Class names are not compared, so an object of any class passes, and so does null. Lists
      // and arrays must pass as well, since ListType and ArrayTypeOf declare them as classes.
      if (k == Value::Kind::Primitive || k == Value::Kind::String) return fail();
      return true;
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray: {
      if (k == Value::Kind::Null) return true;
      const Array* a = v.AsArray();
      // AsArray returns nullptr for other kinds, so that test comes first. A jagged, rectangular
      // or offset array is refused even when its element type matches, as ArrayTypeOf never gives
      // those shapes one of these three kinds.
      if (!a || a->shape != ArrayShape::Single || a->lengths.size() != 1) return fail();
      TypeRef want = type.kind == BinaryType::ObjectArray   ? TypeRef::Object()
                     : type.kind == BinaryType::StringArray ? TypeRef::String()
                                                            : TypeRef::Of(type.primitive);
      // The array's own declared element type decides, not its contents: an Object array holding
      // only strings does not fit StringArray.
      if (!(a->element == want)) return fail();
      return true;
    }
  }
  // Reached only when kind holds a number outside the enum, which thus fits nothing.
  return fail();
}

}  // namespace engine::nrbf
