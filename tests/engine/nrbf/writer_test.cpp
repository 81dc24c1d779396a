// The writer: the bytes it chooses, round trips through the reader, and trees it refuses.
#include "engine/nrbf/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/nrbf/reader.h"
#include "tests/engine/nrbf/sample_records.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

using namespace engine::nrbf;
using namespace nrbf_samples;
using nrbf_bytes::Stream;

// Advances one byte after a match, so overlapping occurrences count too. The needles used here
// hold only bytes below 0x80, which compare equal as char and as uint8_t.
std::size_t Count(const std::vector<std::uint8_t>& hay, const std::string& needle) {
  std::size_t n = 0;
  auto it = hay.begin();
  while ((it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end()) ++n, ++it;
  return n;
}

Array ArrayOf(TypeRef element, std::vector<Value> elements) {
  Array a;
  a.element = std::move(element);
  // Has to be read before the next line moves the vector away, or the length would no longer match
  // the elements.
  a.lengths = {static_cast<std::int32_t>(elements.size())};
  a.elements = std::move(elements);
  return a;
}

// Runs of nulls take the shortest record the formatter itself uses.
TEST(Writer, NullRunsUseTheFormattersRecords) {
  struct Case {
    int nulls;
    Stream run;
  };
  // The cases sit on the borders between records: a single null takes one byte, runs of 2 to 255
  // fit a one-byte count, and from 256 on the count takes four bytes.
  const Case cases[] = {
      {1, Stream().u8(10)},
      {2, Stream().u8(13).u8(2)},
      {255, Stream().u8(13).u8(255)},
      {256, Stream().u8(14).i32(256)},
      {70000, Stream().u8(14).i32(70000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nulls);
    // Default-constructed values are null, so the array consists of a single run.
    Array a = ArrayOf(TypeRef::Object(), std::vector<Value>(static_cast<std::size_t>(c.nulls)));
    Stream want;
    want.header().u8(16).i32(1).i32(c.nulls);
    // The expected run was built in a Stream of its own and is spliced in between the array's
    // header and the end record.
    want.b.insert(want.b.end(), c.run.b.begin(), c.run.b.end());
    want.end();
    EXPECT_EQ(Write(Value(a)), want.b);
  }
}

TEST(Writer, ListSpareCapacityBecomesNullsOrZeros) {
  // List<int>: the backing array holds the items, then zeros up to the capacity.
  List ints = MakeList(TypeRef::Of(PrimitiveType::Int32), {Value(7), Value(-7)}, 4, 2);
  Stream want;
  want.header().u8(4).i32(1).str(ListClassName(TypeRef::Of(PrimitiveType::Int32))).i32(3);
  want.str("_items").str("_size").str("_version").u8(7).u8(0).u8(0).u8(8).u8(8).u8(8);
  // _size is 2 although the array below has 4 slots; this number is what lets the reader tell the
  // items from the padding.
  want.ref(2).i32(2).i32(2);
  // The array's length is the capacity 4, not the item count. Int32 elements are stored raw and
  // cannot be null, so the two spare slots are zeros.
  want.u8(15).i32(2).i32(4).u8(8).i32(7).i32(-7).i32(0).i32(0).end();
  EXPECT_EQ(Write(Value(ints)), want.b);

  // List<PlayerCar> with 300 spare slots: one ObjectNullMultiple after the item's reference.
  List cars = MakeList(CarType(), {Value(Car(1, 0, 0, 0, 1, 1, 1, 1, false, false))}, 301, 1);
  const auto bytes = Write(Value(cars));
  Stream tail;
  // 301 slots less one car leave 300 nulls, above 255, hence the record with the four-byte count.
  // The car itself is written elsewhere and appears in the array as a reference to id 4.
  tail.ref(4).u8(14).i32(300);
  EXPECT_EQ(Count(bytes, std::string(tail.b.begin(), tail.b.end())), 1u);
  // Reading must turn the nulls back into capacity and not into 300 extra items.
  EXPECT_EQ(Read(bytes), Value(cars));
}

TEST(Writer, NamesListsAsDotNetDoes) {
  // The element type inside the brackets is qualified by its assembly: runtime types by mscorlib,
  // game classes by the library their TypeRef carries.
  EXPECT_EQ(ListClassName(TypeRef::Of(PrimitiveType::Int32)),
            "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089]]");
  EXPECT_EQ(ListClassName(CarType()),
            "System.Collections.Generic.List`1[[PlayerCar, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
            "PublicKeyToken=null]]");
  EXPECT_EQ(ListClassName(TypeRef::String()),
            "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089]]");
  // The backing array of a list of cars is declared as the class "PlayerCar[]" of the game's library.
  const auto bytes = Write(Value(MakeList(CarType(), {}, 0, 0)));
  Stream decl;
  // Type bytes for _items, _size and _version come first (class, primitive, primitive), and only
  // then the extra information, which begins with the class name for _items. Including the type
  // bytes in the needle ties the name to the declaration of that member.
  decl.u8(4).u8(0).u8(0).str("PlayerCar[]");
  EXPECT_EQ(Count(bytes, std::string(decl.b.begin(), decl.b.end())), 1u);
}

TEST(Writer, WritesClassMetadataAndEqualStringsOnce) {
  const std::string link = "https://store.example/vaulter";
  std::vector<Value> tiles{Tile(1, link, false), Tile(2, link, true), Tile(3, link, false)};
  const auto bytes = Write(Value(Promo(MakeList(TileType(), std::move(tiles), 4, 3))));
  // All three tiles carry the same link, so the second and third must refer to the first one's
  // string record.
  EXPECT_EQ(Count(bytes, link), 1u);
  EXPECT_EQ(Count(bytes, "gameLink"), 1u);  // member names only in the first tile's metadata
  EXPECT_EQ(Count(bytes, kGameLibrary), 3u);  // the library record and the two list type names
}

// Trees that must come back from the reader exactly as they went in.
std::vector<std::pair<const char*, Value>> RoundTrips() {
  std::vector<std::pair<const char*, Value>> v;
  v.emplace_back("fresh save", FreshSave());
  // Null members must come back as null with their declared list type, not as empty lists.
  v.emplace_back("null lists", Save(-5, 2000000000, Null{}, Null{}, Null{}));
  // An empty list still has a capacity and a version: 0 and 0 for the first two, 16 and 99 for the
  // last. The 16 survives only as the length of a backing array full of nulls.
  v.emplace_back("empty lists", Save(0, 0, MakeList(CarType(), {}, 0, 0),
                                     MakeList(TypeRef::Of(PrimitiveType::Int32), {}, 0, 0),
                                     MakeList(EnvironmentType(), {}, 16, 99)));
  {
    Object all{"AllPrimitives", "Lib", {}};
    all.Add("b", true).Add("u8", Primitive{std::uint8_t{255}}).Add("c", Primitive{Char{u'车'}});
    // The decimal is -(2^96 - 1), the lowest .NET value. Its 29 digits exceed what a double can
    // hold, so it has to be carried as text.
    all.Add("m", Primitive{Decimal{"-79228162514264337593543950335"}}).Add("d", Primitive{-1e308});
    all.Add("i16", Primitive{std::int16_t{-32768}}).Add("i32", std::numeric_limits<std::int32_t>::min());
    all.Add("i64", Primitive{std::numeric_limits<std::int64_t>::min()}).Add("i8", Primitive{std::int8_t{-128}});
    // Can be compared after the round trip only because floats are equal by their bits.
    all.Add("f", std::numeric_limits<float>::quiet_NaN()).Add("ts", Primitive{TimeSpan{-1}});
    // Highest and lowest bit are both set, so the value returns intact only if all 64 bits are
    // kept and none is taken for a sign.
    all.Add("dt", Primitive{DateTime{0x8000000000000001ull}}).Add("u16", Primitive{std::uint16_t{65535}});
    all.Add("u32", Primitive{std::uint32_t{4294967295u}});
    all.Add("u64", Primitive{std::numeric_limits<std::uint64_t>::max()});
    // Declared as Object, so the number is written boxed with its type, unlike the i64 member
    // above, whose type stands in the class metadata.
    all.Add("boxed", TypeRef::Object(), Primitive{std::int64_t{-2}}).Add("nothing", TypeRef::Object(), Null{});
    all.Add("text", TypeRef::Object(), Value("in an object slot"));
    v.emplace_back("every primitive", all);
  }
  {
    Array rect;
    rect.element = TypeRef::Of(PrimitiveType::Int16);
    rect.shape = ArrayShape::RectangularOffset;
    // 2 * 3 = 6, the number of elements added below; there is one lower bound per dimension, and a
    // negative one is allowed.
    rect.lengths = {2, 3};
    rect.lowerBounds = {1, -1};
    for (int i = 0; i < 6; ++i) rect.elements.emplace_back(Primitive{static_cast<std::int16_t>(i - 3)});
    Array jagged;
    jagged.element = TypeRef::StringArray();
    jagged.shape = ArrayShape::Jagged;
    jagged.lengths = {3};
    // The repeated text becomes a reference within the inner array, and a null inner array sits
    // next to an empty one, which must stay different.
    jagged.elements = {Value(ArrayOf(TypeRef::String(), {Value("a"), Null{}, Value("a")})), Null{},
                       Value(ArrayOf(TypeRef::String(), {}))};
    Array cars = ArrayOf(CarType(), {Value(Car(1, 1, 1, 1, 0, 0, 0, 0, true, true)), Null{}, Null{}});
    Object holder{"Arrays", "Lib", {}};
    holder.Add("rect", Value(rect)).Add("jagged", Value(jagged)).Add("cars", Value(cars));
    holder.Add("ints", Value(ArrayOf(TypeRef::Of(PrimitiveType::Int32), {Value(1), Value(2)})));
    // Value(holder) takes the holder as it stands before this Add, with its first four members, so
    // the result nests one copy inside another and is not a cycle.
    holder.Add("objects", Value(ArrayOf(TypeRef::Object(), {Value(1), Value("x"), Null{}, Value(holder)})));
    v.emplace_back("arrays", holder);
  }
  {
    // Null and the empty string are different values and both have to survive.
    List strings = MakeList(TypeRef::String(), {Value("漂移"), Null{}, Value("")}, 4, 3);
    List nested = MakeList(ListType(TypeRef::String()), {Value(strings), Null{}}, 2, 8);
    Object o{"Nested", "Other, Version=1.0.0.0", {}};
    // The car belongs to the game's library and its holder to another, so the stream needs two
    // library records and each class must find its own again.
    o.Add("lists", Value(nested)).Add("car", Value(Car(2, 0, 0, 0, 0, 0, 0, 0, false, false)));
    v.emplace_back("lists of lists and two libraries", o);
  }
  return v;
}

TEST(Writer, RoundTripsThroughTheReader) {
  for (const auto& [name, tree] : RoundTrips()) {
    SCOPED_TRACE(name);
    const auto bytes = Write(tree);
    Value back;
    std::string error;
    // Stops here on failure, since back would hold nothing worth comparing.
    ASSERT_TRUE(TryRead(bytes, back, error)) << error;
    EXPECT_EQ(back, tree);
    // Writing the result again must give the same bytes, which shows that the reader kept what the
    // writer's choices depend on, such as member order, capacity and version.
    EXPECT_EQ(Write(back), bytes);
  }
}

TEST(Writer, RefusesTreesItCannotWriteNamingThePath) {
  struct Case {
    const char* name;
    Value tree;
    const char* says;
  };
  Object badMember = FreshSave();
  // Replaces the value but leaves the declared type Int32 from Add in place; that disagreement is
  // what the writer must find.
  badMember.Find("PlayerGold")->value = Value("lots");
  Object badCar = FreshSave();
  // An int where a float is declared: 3 is not converted to Single. Indices in the path count from
  // 0, so items[2] is reported as CarsList[2].
  badCar.Find("CarsList")->value.AsList()->items[2].AsObject()->Find("Speed")->value = Value(3);
  Object overfull = FreshSave();
  overfull.Find("StarsList")->value.AsList()->capacity = 2;
  Object badStar = FreshSave();
  badStar.Find("StarsList")->value.AsList()->items[4] = Value(true);
  Array ragged = ArrayOf(TypeRef::Of(PrimitiveType::Int32), {Value(1)});
  // ArrayOf has set the length to 1 for the one element; overwriting it makes the shape promise
  // two.
  ragged.lengths = {2};
  Object badText{"T", "L", {}};
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is an opening parenthesis and not a
  // continuation byte.
  badText.Add("s", Value(std::string("\xC3\x28")));
  Object badDecimal{"T", "L", {}};
  badDecimal.Add("m", Primitive{Decimal{"1e5"}});
  Object surrogate{"T", "L", {}};
  surrogate.Add("c", Primitive{Char{0xD800}});
  Object nullPrimitive{"T", "L", {}};
  // The type must be given here, because a null added without one would be declared Object, where
  // null is allowed.
  nullPrimitive.Add("n", TypeRef::Of(PrimitiveType::Int32), Null{});
  Object unnamed{"", "L", {}};
  const Case cases[] = {
      {"string in an Int32 member", badMember, "PlayerGold: declared Int32 but holds string"},
      {"Int32 in a Single member", badCar, "CarsList[2].Speed: declared Single but holds Int32"},
      {"more items than capacity", overfull, "StarsList: a list of 15 items with capacity 2"},
      {"wrong primitive in a list", badStar, "StarsList[4]: declared Int32 but holds Boolean"},
      {"lengths and elements disagree", Value(ragged), "root: an array whose lengths make 2 elements holds 1"},
      {"text that is not UTF-8", badText, "s: a string that is not valid UTF-8"},
      {"decimal that is not a number", badDecimal, "m: \"1e5\" is not a decimal number"},
      {"lone surrogate", surrogate, "c: a lone surrogate char cannot be written"},
      {"null primitive", nullPrimitive, "n: declared Int32 but holds null"},
      {"class without a name", unnamed, "an object without a class name"},
      {"primitive root", Value(3), "root: the root must be an object, a list or an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with content so that leftovers of a partial write and an emptied buffer would both
    // show up in the comparison at the end of the loop.
    std::vector<std::uint8_t> out{1, 2, 3};
    try {
      WriteTo(c.tree, out);
      ADD_FAILURE() << "written";
    } catch (const WriteError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3})) << "a failed write leaves the buffer as it was";
  }
}

}  // namespace
