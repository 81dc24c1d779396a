// Declared types and the fit between a declared type and a value: what the reader enforces on files and the writer
// on trees.
#include "engine/nrbf/value.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/nrbf/sample_records.h"

namespace {

using namespace engine::nrbf;
using namespace nrbf_samples;

// Adds no elements, so the lengths passed in should multiply to 0. That is enough here, since an
// array's declared type depends on its element type and shape.
Array Make(TypeRef element, ArrayShape shape, std::vector<std::int32_t> lengths) {
  Array a;
  a.element = std::move(element);
  a.shape = shape;
  a.lengths = std::move(lengths);
  return a;
}

TEST(Value, DeclaredTypesFollowDotNetNames) {
  struct Case {
    const char* name;
    Value value;
    TypeRef want;
  };
  // A null has no type of its own and counts as Object. An empty library name marks a runtime
  // class. Arrays of game classes become a class named with [] in the game's library, while
  // rectangular and jagged arrays of Int32 are known only by their runtime name.
  const Case cases[] = {
      {"int", Value(5), TypeRef::Of(PrimitiveType::Int32)},
      {"float", Value(1.5f), TypeRef::Of(PrimitiveType::Single)},
      {"string", Value("x"), TypeRef::String()},
      {"null", Value(), TypeRef::Object()},
      {"game class", Value(Car(1, 0, 0, 0, 0, 0, 0, 0, false, false)), CarType()},
      {"runtime class", Value(Object{"System.Version", "", {}}), TypeRef::SystemClass("System.Version")},
      {"list", Value(MakeList(CarType(), {}, 0, 0)), ListType(CarType())},
      {"int[]", Value(Make(TypeRef::Of(PrimitiveType::Int32), ArrayShape::Single, {0})),
       TypeRef::ArrayOf(PrimitiveType::Int32)},
      {"string[]", Value(Make(TypeRef::String(), ArrayShape::Single, {0})), TypeRef::StringArray()},
      {"object[]", Value(Make(TypeRef::Object(), ArrayShape::Single, {0})), TypeRef::ObjectArray()},
      {"PlayerCar[]", Value(Make(CarType(), ArrayShape::Single, {0})), TypeRef::Class("PlayerCar[]", kGameLibrary)},
      {"int[,]", Value(Make(TypeRef::Of(PrimitiveType::Int32), ArrayShape::Rectangular, {0, 0})),
       TypeRef::SystemClass("System.Int32[,]")},
      {"int[][]", Value(Make(TypeRef::ArrayOf(PrimitiveType::Int32), ArrayShape::Jagged, {0})),
       TypeRef::SystemClass("System.Int32[][]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Describe prints the type actually found, since the trace names just the case.
    EXPECT_EQ(DeclaredTypeOf(c.value), c.want) << Describe(DeclaredTypeOf(c.value));
  }
}

TEST(Value, FitsDeclaredTypes) {
  const Value car = Car(1, 0, 0, 0, 0, 0, 0, 0, false, false);
  const Value ints = Make(TypeRef::Of(PrimitiveType::Int32), ArrayShape::Single, {0});
  struct Case {
    TypeRef type;
    Value value;
    bool fits;
  };
  // Null fits strings and classes but not primitives, and Object accepts a primitive as well as a
  // class. Arrays must agree on the element type: an Int32 array fits neither a Single array nor a
  // string array.
  const Case cases[] = {
      {TypeRef::Of(PrimitiveType::Int32), Value(1), true},
      {TypeRef::Of(PrimitiveType::Int32), Value(1.0f), false},
      {TypeRef::Of(PrimitiveType::Int32), Value(), false},  // primitives are stored raw: never null
      {TypeRef::String(), Value("s"), true},
      {TypeRef::String(), Value(), true},
      {TypeRef::String(), car, false},
      {TypeRef::Object(), Value(1), true},
      {TypeRef::Object(), car, true},
      {CarType(), car, true},
      {CarType(), Value(), true},
      {CarType(), Value("s"), false},
      {CarType(), Value(1), false},
      {TypeRef::ArrayOf(PrimitiveType::Int32), ints, true},
      {TypeRef::ArrayOf(PrimitiveType::Single), ints, false},
      {TypeRef::StringArray(), ints, false},
      {TypeRef::ArrayOf(PrimitiveType::Int32), car, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.type) + " <- " + Describe(c.value));
    std::string why;
    EXPECT_EQ(Fits(c.type, c.value, why), c.fits) << why;
    if (!c.fits) {
      // A refusal has to explain itself by naming the declared type. The writer's error messages
      // contain the same wording after the path of the member.
      EXPECT_NE(why.find("declared " + Describe(c.type)), std::string::npos) << why;
    }
  }
}

TEST(Value, FloatsCompareByTheirBits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Ordinary float comparison says NaN differs from itself, which would make every round trip of a
  // NaN look like a loss.
  EXPECT_EQ(Value(nan), Value(nan));
  // The two zeros are equal as numbers but differ in the sign bit, so a writer that dropped the
  // sign would be noticed.
  EXPECT_FALSE(Value(0.0f) == Value(-0.0f));
  // The primitive type is part of the value: 1 as Int32 equals neither 1 as Single nor 1 as Int64,
  // because each is stored differently in a stream.
  EXPECT_FALSE(Value(1) == Value(1.0f));
  EXPECT_FALSE(Value(Primitive{std::int64_t{1}}) == Value(1));
}

}  // namespace
