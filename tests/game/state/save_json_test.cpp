// Save trees as JSON: lossless both ways, readable where it can be, and bad JSON refused with its path.
#include "game/state/save_json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "tests/engine/nrbf/sample_records.h"

namespace game {
namespace {

using engine::Json;
using namespace engine::nrbf;
using namespace nrbf_samples;

// Sample trees go to JSON text and back and must match both as values and as written bytes.
// Separate tests pin the readable form of single members, the defaults filled in for JSON written
// by hand, and the message with its path for each refused input. Trees supplies the samples for
// the first two tests, while the others start from JSON text. FloatBits builds floats from their
// exact bits, which is how the samples get particular NaNs and the smallest subnormal.
float FloatBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Builds an array of one dimension. The length is taken before the elements are moved, since a
// moved-from vector can no longer be relied on for its size.
Array ArrayOf(TypeRef element, std::vector<Value> elements) {
  Array a;
  a.element = std::move(element);
  a.lengths = {static_cast<std::int32_t>(elements.size())};
  a.elements = std::move(elements);
  return a;
}

// The order matters: ReadsAsAPersonWouldWriteIt picks "every primitive" by its index 3, so add new
// trees after it.
std::vector<std::pair<const char*, Value>> Trees() {
  std::vector<std::pair<const char*, Value>> v;
  v.emplace_back("fresh save", FreshSave());
  v.emplace_back("null lists", Save(-1, 2, Null{}, Null{}, Null{}));
  const std::string store = "https://store.example/游戏?q=é&🚗";
  v.emplace_back("promo", Promo(MakeList(TileType(), {Tile(1, store, true), Tile(2, Null{}, false), Tile(3, "", false)}, 300, 17)));
  Object all("AllPrimitives", "Lib");
  all.Add("b", false).Add("u8", Primitive{std::uint8_t{255}}).Add("c", Primitive{Char{u'车'}});
  // denorm_min is the smallest positive double, which survives only if the text keeps enough
  // digits and the parser does not round it to zero.
  all.Add("m", Primitive{Decimal{"-0.0001"}}).Add("d", Primitive{std::numeric_limits<double>::denorm_min()});
  all.Add("i16", Primitive{std::int16_t{-32768}}).Add("i32", std::numeric_limits<std::int32_t>::min());
  all.Add("i64", Primitive{std::numeric_limits<std::int64_t>::min()}).Add("i8", Primitive{std::int8_t{-128}});
  // Two NaNs with different bits: 0xFFC00000 is written as plain "NaN", while 0x7FC00001 has to
  // carry its bits in the text to come back the same.
  all.Add("f", 0.1f).Add("nan", FloatBits(0xFFC00000u)).Add("otherNan", FloatBits(0x7FC00001u));
  all.Add("inf", std::numeric_limits<float>::infinity()).Add("negZero", -0.0f).Add("tiny", FloatBits(1));
  // The DateTime sets its top two bits and its lowest one, so losing bits at either end of the 64
  // shows up.
  all.Add("ts", Primitive{TimeSpan{-1}}).Add("dt", Primitive{DateTime{0xC000000000000001ull}});
  all.Add("u16", Primitive{std::uint16_t{65535}}).Add("u32", Primitive{std::uint32_t{4294967295u}});
  all.Add("u64", Primitive{std::numeric_limits<std::uint64_t>::max()});
  // In a slot declared Object the member type says nothing about the value, so the value must name
  // its own type: the Int64 becomes {"type": "Int64", "value": -2}.
  all.Add("boxed", TypeRef::Object(), Primitive{std::int64_t{-2}}).Add("boxedBool", TypeRef::Object(), true);
  all.Add("nothing", TypeRef::Object(), Null{}).Add("noText", TypeRef::String(), Null{});
  all.Add("text", TypeRef::Object(), Value("in an object slot"));
  v.emplace_back("every primitive", all);
  Array rect;
  rect.element = TypeRef::Of(PrimitiveType::Single);
  rect.shape = ArrayShape::RectangularOffset;
  rect.lengths = {2, 2};
  // With lengths 2 and 2, these bounds make the indexes run 1 to 2 and -1 to 0. The element count
  // stays 2 * 2 = 4.
  rect.lowerBounds = {1, -1};
  rect.elements = {Value(1.5f), Value(-2.0f), Value(0.0f), Value(3.25f)};
  // A null row next to a real row that itself holds a null, so both levels must keep their nulls.
  Array jagged = ArrayOf(TypeRef::StringArray(), {Value(ArrayOf(TypeRef::String(), {Value("a"), Null{}})), Null{}});
  jagged.shape = ArrayShape::Jagged;
  Object holder("Arrays", "");  // a runtime class: no library
  holder.Add("rect", Value(rect)).Add("jagged", Value(jagged));
  holder.Add("cars", Value(ArrayOf(CarType(), {Value(Car(1, 1, 1, 1, 0, 0, 0, 0, true, true)), Null{}})));
  holder.Add("objects", Value(ArrayOf(TypeRef::Object(), {Value(1), Value("x"), Null{}, Primitive{2.5}})));
  holder.Add("lists", Value(MakeList(ListType(TypeRef::String()), {Value(MakeList(TypeRef::String(), {Value("q")}, 4, 1)), Null{}}, 2, 8)));
  v.emplace_back("arrays and lists", holder);
  return v;
}

TEST(SaveJson, EveryTreeComesBackExactlyThroughJsonText) {
  for (const auto& [name, tree] : Trees()) {
    SCOPED_TRACE(name);
    // Goes through printed text rather than handing over the Json object, so number formatting and
    // string escaping are tested too.
    const std::string text = SaveTreeToJson(tree).dump(2);
    Value back;
    ASSERT_NO_THROW(back = SaveTreeFromJson(Json::parse(text))) << text;
    EXPECT_EQ(back, tree) << text;
    // Comparing the written bytes as well catches a difference that the equality of values might
    // not see.
    EXPECT_EQ(Write(back), Write(tree));
  }
}

TEST(SaveJson, ReadsAsAPersonWouldWriteIt) {
  const Json j = SaveTreeToJson(Trees()[3].second);  // every primitive
  const Json& m = j["members"];
  auto member = [&](const std::string& name) {
    for (const Json& e : m)
      if (e["name"] == name) return e;
    return Json();
  };
  EXPECT_FALSE(member("i32").contains("type")) << "Int32 is implied by an integer";
  EXPECT_FALSE(member("b").contains("type")) << "Boolean is implied by true/false";
  // The expected 0.1 is a double. Widening 0.1f directly would give about 0.10000000149, so the
  // float has to be turned into its shortest decimal first.
  EXPECT_EQ(member("f"), (Json{{"name", "f"}, {"type", "Single"}, {"value", 0.1}}));
  EXPECT_EQ(member("f").dump(), R"({"name":"f","type":"Single","value":0.1})") << "floats print short";
  EXPECT_EQ(member("nan")["value"], "NaN");
  EXPECT_EQ(member("otherNan")["value"], "NaN(0x7fc00001)");
  EXPECT_EQ(member("inf")["value"], "Infinity");
  EXPECT_EQ(member("c")["value"], "车");
  EXPECT_EQ(member("m")["value"], "-0.0001");
  EXPECT_EQ(member("u64")["value"], std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(member("boxed"), (Json{{"name", "boxed"}, {"type", "Object"}, {"value", {{"type", "Int64"}, {"value", -2}}}}));
  EXPECT_EQ(member("noText"), (Json{{"name", "noText"}, {"type", "String"}, {"value", nullptr}}));

  const Json save = SaveRecordToJson(PlayerDataSerializeable());
  EXPECT_EQ(save["class"], "PlayerDataSerializeable");
  // Looking members up by position pins their order in the record as well as their names.
  EXPECT_EQ(save["members"][4]["name"], "CarsList");
  EXPECT_EQ(save["members"][5]["value"], (Json{{"list", "Int32"}, {"capacity", 0}, {"version", 0}, {"items", Json::array()}}));
  EXPECT_EQ(save["members"][17], (Json{{"name", "BestTime"}, {"type", "Single"}, {"value", 500000.0}}));
}

TEST(SaveJson, HandWrittenJsonMayLeaveOutWhatFollows) {
  // No capacity or version (as .NET grows a list by Add), no lengths (a single row), no member types that values imply.
  const Json j = Json::parse(R"({"class": "PlayerEnvironment", "library": "L", "members": [
      {"name": "ID", "value": 2}, {"name": "isLocked", "value": true},
      {"name": "tags", "value": {"list": "String", "items": ["a", "b", "c", "d", "e"]}},
      {"name": "grid", "value": {"array": "Int16", "elements": [1, 2, 3]}}]})");
  const Value v = SaveTreeFromJson(j);
  const Object& o = *v.AsObject();
  EXPECT_EQ(o.Find("ID")->type, TypeRef::Of(PrimitiveType::Int32));
  EXPECT_EQ(o.Find("tags")->type, ListType(TypeRef::String()));
  // Five items added one at a time to a .NET list grow its capacity from 0 to 4 and then to 8, and
  // each Add raises the version by one, which gives 5.
  EXPECT_EQ(o.Find("tags")->value.AsList()->capacity, 8);
  EXPECT_EQ(o.Find("tags")->value.AsList()->version, 5);
  // Without "lengths" the array is one row as long as its elements, here 3.
  EXPECT_EQ(o.Find("grid")->value.AsArray()->lengths, std::vector<std::int32_t>{3});
  // The member names no type of its own, so it is derived from the value: an array of Int16.
  EXPECT_EQ(o.Find("grid")->type, TypeRef::ArrayOf(PrimitiveType::Int16));
}

TEST(SaveJson, RefusesJsonThatIsNotATreeNamingThePath) {
  struct Case {
    const char* json;
    const char* says;
  };
  // Each expected text starts with the path of the offending spot, where $ is the top of the tree.
  // The range cases sit outside their types: 3000000000 is above the Int32 maximum of 2147483647,
  // and -1 is below the Byte minimum of 0. Lengths of 2 and 2 call for 4 elements where 1 is
  // given.
  const Case cases[] = {
      {R"([1, 2])", "$: expected an object, list or array at the top, found an array"},
      {R"({"class": "", "members": []})", "$.class: an object needs a class name"},
      {R"({"class": "A", "members": [], "extra": 1})", "$: unknown key \"extra\""},
      {R"({"class": "A"})", "$: \"members\" is missing"},
      {R"({"class": "A", "library": "", "members": []})", "$.library: a library needs a name"},
      {R"({"class": "A", "members": [{"name": "x", "value": 1.5}]})", "$.members[0]: \"type\" is needed for a number with a fraction"},
      {R"({"class": "A", "members": [{"name": "x", "value": null}]})", "$.members[0]: \"type\" is needed for null"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Int32", "value": null}]})", "$.members[0].value: declared Int32 but holds null"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Int32", "value": 3000000000}]})", "$.members[0].value: 3000000000 is out of range for Int32"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Byte", "value": -1}]})", "$.members[0].value: -1 is out of range for Byte"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Int33", "value": 1}]})", "$.members[0].type: unknown type \"Int33\""},
      {R"({"class": "A", "members": [{"name": "x", "type": "Single", "value": "fast"}]})", "$.members[0].value: expected a number for Single"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Char", "value": "ab"}]})", "$.members[0].value: expected one character"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Decimal", "value": "1e5"}]})", "$.members[0].value: \"1e5\" is not a decimal number"},
      {R"({"class": "A", "members": [{"name": "x", "value": 1}, {"name": "x", "value": 2}]})", "$.members[1].name: the member \"x\" appears twice"},
      {R"({"class": "A", "members": [{"name": "x", "type": {"class": "B", "library": "L"}, "value": "s"}]})", "$.members[0].value: declared class B but holds string"},
      {R"({"class": "A", "members": [{"name": "l", "value": {"list": "Int32", "items": [1, "2"]}}]})", "$.members[0].value.items[1]: expected an integer for Int32, found a string"},
      {R"({"class": "A", "members": [{"name": "l", "value": {"list": "Int32", "capacity": 1, "items": [1, 2]}}]})", "$.members[0].value.capacity: a capacity of 1 cannot hold 2 items"},
      {R"({"array": "Int32", "lengths": [2, 2], "shape": "Rectangular", "elements": [1]})", "$.lengths: the lengths make 4 elements but there are 1"},
      {R"({"array": "Int32", "shape": "Round", "elements": []})", "$.shape: unknown array shape \"Round\""},
      {R"({"array": "Object", "elements": [{"type": "Student", "value": 1}]})", "$.elements[0].type: unknown type \"Student\""},
  };
  // Nesting the reader would refuse: lists of lists, deeper than it reads.
  std::string deep = R"({"list": "Object", "items": [)";
  // One list is already open, so 300 more make 301, matched by the 301 closings below. The text is
  // therefore valid JSON, and only the depth of the tree can be refused.
  for (int i = 0; i < 300; ++i) deep += R"({"list": "Object", "items": [)";
  for (int i = 0; i < 301; ++i) deep += "]}";
  try {
    SaveTreeFromJson(Json::parse(deep));
    ADD_FAILURE() << "accepted a tree nested 301 deep";
  } catch (const SaveJsonError& e) {
    EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // Only SaveJsonError counts as a refusal. Any other exception leaves the loop and fails the
      // test, so every case must at least parse as JSON.
      SaveTreeFromJson(Json::parse(c.json));
      // Records a failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const SaveJsonError& e) {
      // A substring match, so the message may hold more than the expected text.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace game
