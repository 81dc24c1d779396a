// The reader on streams it must accept and on hostile ones it must refuse, saying what and where.
#include "engine/nrbf/reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/nrbf/writer.h"
#include "tests/engine/nrbf/sample_records.h"
#include "tests/engine/nrbf/stream_builder.h"

namespace {

using namespace engine::nrbf;
using nrbf_bytes::Stream;
using namespace nrbf_samples;

// The largest count or length a signed 32-bit field can carry. Doubling it already leaves that
// range, so sizes worked out in 32-bit signed arithmetic would overflow on the streams below.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// ----- streams that are fine -----

TEST(Reader, AcceptsAnyLibraryName) {
  for (const std::string lib : {"Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                                "Assembly-CSharp-firstpass, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null",
                                "x", "游戏代码"}) {
    Stream s;
    // The library record has to precede the class that names its id. The 7 is a bare Int32: the
    // member is declared primitive, so its value has no record type in front.
    s.header().library(2, lib).intClass(1, "PlayerEnvironment", "ID", 2).i32(7).end();
    Value v = Read(s.b);
    ASSERT_NE(v.AsObject(), nullptr);
    EXPECT_EQ(v.AsObject()->library, lib);
    EXPECT_EQ(*v.AsObject()->members.at(0).value.As<std::int32_t>(), 7);
  }
}

TEST(Reader, KeepsMembersInFileOrder) {
  Stream s;
  s.header().library(2, "L").u8(5).i32(1).str("PlayerEnvironment").i32(3);
  // Metadata holds all names, then all type bytes (0 for primitive), then the primitive types, so
  // entries are matched by position: isLocked gets 1 (Boolean), ID and UnlockPrice get 8 (Int32).
  // The closing 2 is the library id.
  s.str("isLocked").str("ID").str("UnlockPrice").u8(0).u8(0).u8(0).u8(1).u8(8).u8(8).i32(2);
  // Values follow in the order of the names and untagged: one byte for the Boolean, four each for
  // 3 and 250. Nothing in the data would reveal a swapped order except wrong values.
  s.u8(1).i32(3).i32(250).end();
  Value v = Read(s.b);
  const Object& o = *v.AsObject();
  ASSERT_EQ(o.members.size(), 3u);
  EXPECT_EQ(o.members[0].name, "isLocked");
  EXPECT_EQ(o.members[1].name, "ID");
  EXPECT_EQ(*o.Find("UnlockPrice")->value.As<std::int32_t>(), 250);
  EXPECT_EQ(*o.Find("isLocked")->value.As<bool>(), true);
}

TEST(Reader, GivesEachUseOfASharedStringItsOwnCopy) {
  Stream s;
  // The string record is itself the value of a, and b points back to its id 3. Strings may be
  // shared like this, while a second reference to a class object is refused in the table below.
  s.header().library(2, "L").objectClass(1, "T", {"a", "b"}, 2).string(3, "同じ").ref(3).end();
  Value v = Read(s.b);
  EXPECT_EQ(*v.AsObject()->members[0].value.AsString(), "同じ");
  EXPECT_EQ(*v.AsObject()->members[1].value.AsString(), "同じ");
}

TEST(Reader, ResolvesReferencesToObjectsThatComeLaterOrEarlier) {
  // Object 1 refers forward to 3; 3 was parsed after 1 but can also sit before the root.
  Stream forward;
  forward.header().library(2, "L").objectClass(1, "A", {"next"}, 2).ref(3).intClass(3, "B", "n", 2).i32(5).end();
  Stream backward;
  // The header still names 1 as the root although object 3 is the first one in the stream, so the
  // root has to be found by id and not by position.
  backward.header().library(2, "L").intClass(3, "B", "n", 2).i32(5).objectClass(1, "A", {"next"}, 2).ref(3).end();
  for (const Stream* s : {&forward, &backward}) {
    Value v = Read(s->b);
    const Object* b = v.AsObject()->members[0].value.AsObject();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->className, "B");
    EXPECT_EQ(*b->members[0].value.As<std::int32_t>(), 5);
  }
}

TEST(Reader, ListsKeepCapacityAndVersionAndDropSpareSlots) {
  Stream s;
  // List<int> with capacity 6, two items, version 9: the spare slots hold garbage the reader must not keep.
  s.header().u8(4).i32(1).str("System.Collections.Generic.List`1[[System.Int32, mscorlib]]").i32(3);
  // The 7 declares _items as a primitive array and the two 0s declare _size and _version as
  // primitives. The three 8s then say Int32 for the array's elements and for both counters.
  s.str("_items").str("_size").str("_version").u8(7).u8(0).u8(0).u8(8).u8(8).u8(8);
  // In member order: _items refers to array 2, _size is 2 and _version is 9. Capacity has no
  // member of its own; it is the length 6 of that array.
  s.ref(2).i32(2).i32(9);
  s.u8(15).i32(2).i32(6).u8(8).i32(-1).i32(kMax).i32(1).i32(2).i32(3).i32(4).end();
  Value v = Read(s.b);
  const List* l = v.AsList();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->capacity, 6);
  EXPECT_EQ(l->version, 9);
  EXPECT_EQ(l->items, (std::vector<Value>{Value(-1), Value(kMax)}));
  EXPECT_EQ(l->element, TypeRef::Of(PrimitiveType::Int32));
}

// ----- hostile streams -----

struct Hostile {
  const char* name;
  std::function<void(Stream&, std::size_t& at)> build;  // sets `at` to the offset the error must name
  // A fragment of the expected message; the test accepts it anywhere in the text.
  const char* says;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// The comma operator runs left to right, so an assignment of s.b.size() to at records the offset
// of whatever is written next. Moving it within a chain changes which field the error must point
// at. Fixed offsets count from the start of the header: the root id begins at byte 1, the version
// at byte 9 (1 + 4 + 4).
const Hostile kHostile[] = {
    {"empty input", [](Stream&, std::size_t& at) { at = 0; }, "truncated"},
    {"not a stream", [](Stream& s, std::size_t& at) { at = 0, s.u8(5).i32(1); }, "not a binary-formatter stream"},
    {"future version",
     [](Stream& s, std::size_t& at) { at = 9, s.u8(0).i32(1).i32(-1).i32(2).i32(0).end(); },
     "unsupported format version 2.0"},
    {"unknown record type at top level",
     [](Stream& s, std::size_t& at) { s.header(), at = s.b.size(), s.u8(19).end(); }, "unknown record type 19"},
    {"unknown record type as a value",
     [](Stream& s, std::size_t& at) {
       // The bad byte stands where the value of x is expected, so this goes through the reading of
       // values and not of top-level records.
       s.header().library(2, "L").objectClass(1, "A", {"x"}, 2), at = s.b.size(), s.u8(0xFF).end();
     },
     "unknown record type 255"},
    {"class without member types",
     [](Stream& s, std::size_t& at) { s.header(), at = s.b.size(), s.u8(2).i32(1).str("X").i32(0).end(); },
     "SystemClassWithMembers (a class without member types) is not supported"},
    {"remoting call", [](Stream& s, std::size_t& at) { s.header(), at = s.b.size(), s.u8(21).end(); },
     "MethodCall (a remoting call) is not supported"},
    {"null at the top level", [](Stream& s, std::size_t& at) { s.header(), at = s.b.size(), s.null().end(); },
     "ObjectNull cannot stand at the top level"},
    {"bytes after the end",
     [](Stream& s, std::size_t& at) {
       // Taken after MessageEnd, so the offset is that of the stray byte itself and the message
       // counts the one byte left.
       s.header().library(2, "L").intClass(1, "A", "n", 2).i32(1).end(), at = s.b.size(), s.u8(0);
     },
     "1 bytes follow the MessageEnd record"},
    {"reference to nothing",
     [](Stream& s, std::size_t& at) {
       // References may point forward, so that 99 is missing is certain only once the whole stream
       // has been read. The error must still name the place of the reference.
       s.header().library(2, "L").objectClass(1, "A", {"x"}, 2), at = s.b.size(), s.ref(99).end();
     },
     "reference to object 99, which the stream never defines"},
    {"cycle of two objects",
     [](Stream& s, std::size_t& at) {
       s.header().library(2, "L").objectClass(1, "A", {"next"}, 2).ref(3);
       // The reference that closes the loop is the one to blame, while the text names where object
       // 1 starts: 17 bytes of header plus 7 for the library record make 24. A longer library name
       // would shift that number.
       s.objectClass(3, "B", {"back"}, 2), at = s.b.size(), s.ref(1).end();
     },
     "reference cycle: object 1 (at byte 24) contains itself"},
    {"object containing itself",
     [](Stream& s, std::size_t& at) {
       s.header().library(2, "L").objectClass(1, "A", {"self"}, 2), at = s.b.size(), s.ref(1).end();
     },
     "reference cycle"},
    {"object referenced twice",
     [](Stream& s, std::size_t& at) {
       // Both references come before object 3 is defined, and the error must point at the second
       // one. The first is legitimate, because an object may have one owner.
       s.header().library(2, "L").objectClass(1, "A", {"x", "y"}, 2).ref(3), at = s.b.size(), s.ref(3);
       s.intClass(3, "B", "n", 2).i32(0).end();
     },
     "referenced a second time"},
    {"object id used twice",
     [](Stream& s, std::size_t& at) {
       // Strings and class instances draw on the same set of ids, so a string may not take the id
       // of the object that contains it.
       s.header().library(2, "L").objectClass(1, "A", {"x"}, 2), at = s.b.size(), s.string(1, "again").end();
     },
     "object id 1 is used twice"},
    {"object id zero",
     [](Stream& s, std::size_t& at) {
       // The header names root 0 as well, so the stream is consistent in itself and only the ban
       // on id 0 can reject it.
       s.header(0).library(2, "L"), at = s.b.size(), s.intClass(0, "A", "n", 2).i32(0).end();
     },
     "object id 0 is not allowed"},
    {"library defined twice",
     [](Stream& s, std::size_t& at) { s.header().library(2, "L"), at = s.b.size(), s.library(2, "M").end(); },
     "library id 2 is defined twice"},
    {"class in a library that never appeared",
     [](Stream& s, std::size_t& at) {
       // With zero members there are no names or types, so the library id follows the count
       // directly, and that id field is what the error points at.
       s.header().u8(5).i32(1).str("A").i32(0), at = s.b.size(), s.i32(7).end();
     },
     "names library 7, which has not appeared"},
    {"ClassWithId without metadata",
     [](Stream& s, std::size_t& at) { s.header().u8(1).i32(1), at = s.b.size(), s.i32(42).end(); },
     "reuses the metadata of object 42"},
    {"root missing",
     [](Stream& s, std::size_t& at) { at = 1, s.header(5).library(2, "L").intClass(1, "A", "n", 2).i32(0).end(); },
     "the root object 5 is not in the stream"},
    {"string length near 2^31",
     [](Stream& s, std::size_t& at) {
       // The prefix alone takes five bytes and promises 2147483647 more, but only three follow.
       // The offset is that of the text after the prefix, and the length has to be checked against
       // what is left before memory is reserved for it.
       s.header().u8(6).i32(1).len(static_cast<std::uint32_t>(kMax)), at = s.b.size(), s.raw("abc");
     },
     "string needs 2147483647 bytes, 3 left"},
    {"string length beyond 31 bits",
     [](Stream& s, std::size_t& at) { s.header().u8(6).i32(1), at = s.b.size(), s.u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F); },
     "does not fit 31 bits"},
    {"member count near 2^31",
     [](Stream& s, std::size_t& at) {
       // Every member needs at least two bytes, a name length and a type byte, hence 2 *
       // 2147483647 = 4294967294. Comparing that with the bytes left refuses the count before any
       // list is sized by it.
       s.header().library(2, "L").u8(5).i32(1).str("A"), at = s.b.size(), s.i32(kMax).str("m").u8(0).u8(8).end();
     },
     "member count of 2147483647 needs at least 4294967294 bytes"},
    {"negative member count",
     [](Stream& s, std::size_t& at) { s.header().u8(4).i32(1).str("A"), at = s.b.size(), s.i32(-1).end(); },
     "member count is negative"},
    {"primitive array length near 2^31",
     [](Stream& s, std::size_t& at) {
       // Four bytes per Int32 give 4 * 2147483647 = 8589934588, which does not fit 32 bits. The
       // offset is that of the first element, after the element type byte.
       s.header().u8(15).i32(1).i32(kMax).u8(8), at = s.b.size(), s.i32(1).i32(2).end();
     },
     "array elements needs 8589934588 bytes"},
    {"2^31 - 1 nulls in a plain array",
     [](Stream& s, std::size_t& at) { s.header(), at = s.b.size(), s.u8(16).i32(1).i32(kMax).u8(14).i32(kMax).end(); },
     "expands beyond"},
    {"null run longer than its array",
     [](Stream& s, std::size_t& at) { s.header().u8(16).i32(1).i32(5), at = s.b.size(), s.u8(14).i32(kMax).end(); },
     "a run of 2147483647 nulls overflows the 5 elements left"},
    {"rectangular array of 2^32 elements",
     [](Stream& s, std::size_t& at) {
       // 65536 * 65536 is 2^32, which wraps to 0 in 32-bit arithmetic and would pass as an empty
       // array. The first length is acceptable alone, so the error belongs to the second.
       s.header().u8(7).i32(1).u8(2).i32(2).i32(65536), at = s.b.size(), s.i32(65536).u8(0).u8(8).end();
     },
     "array of more than 2^31 - 1 elements"},
    {"array rank near 2^31",
     [](Stream& s, std::size_t& at) { s.header().u8(7).i32(1).u8(2), at = s.b.size(), s.i32(kMax).end(); },
     "array rank 2147483647 does not fit its shape"},
    {"null run in a member",
     [](Stream& s, std::size_t& at) {
       // A member slot takes exactly one value, so a run of three nulls has no meaning there, even
       // though the same record is valid inside an array.
       s.header().library(2, "L").objectClass(1, "A", {"x"}, 2), at = s.b.size(), s.u8(13).u8(3).end();
     },
     "ObjectNullMultiple256 outside an array"},
    {"list with more items than room",
     [](Stream& s, std::size_t& at) {
       s.header().u8(4).i32(1).str("System.Collections.Generic.List`1[[System.Int32, mscorlib]]").i32(3);
       // The offset is that of _size, right after the reference to the array. The array with its
       // two slots comes later, so the mismatch can be established only after both have been read.
       s.str("_items").str("_size").str("_version").u8(7).u8(0).u8(0).u8(8).u8(8).u8(8).ref(2), at = s.b.size();
       s.i32(3).i32(0).u8(15).i32(2).i32(2).u8(8).i32(1).i32(2).end();
     },
     "the list holds 3 items but its array has room for 2"},
    {"list without backing array",
     [](Stream& s, std::size_t& at) {
       s.header().u8(4).i32(1).str("System.Collections.Generic.List`1[[System.Int32, mscorlib]]").i32(3);
       s.str("_items").str("_size").str("_version").u8(7).u8(0).u8(0).u8(8).u8(8).u8(8), at = s.b.size();
       // Even with _size 0 a null _items is refused, because the array is what supplies the
       // capacity.
       s.null().i32(0).i32(0).end();
     },
     "a list needs a backing array"},
    {"string member holding an object",
     [](Stream& s, std::size_t& at) {
       // Type byte 1 declares link as String and carries no further type information, so the next
       // i32 is already the library id.
       s.header().library(2, "L").u8(5).i32(1).str("A").i32(1).str("link").u8(1).i32(2), at = s.b.size();
       // What object 3 is becomes known only after the reference to it, yet the error must name
       // the reference and the member that holds it.
       s.ref(3).intClass(3, "B", "n", 2).i32(0).end();
     },
     "declared String but holds object B (member 'link' of class A)"},
    {"string that is not UTF-8",
     [](Stream& s, std::size_t& at) { s.header().u8(6).i32(1).len(3).u8('a'), at = s.b.size(), s.u8(0xC3).u8(0x28).end(); },
     "string is not valid UTF-8"},
    {"char that is a surrogate",
     [](Stream& s, std::size_t& at) {
       s.header().library(2, "L").objectClass(1, "A", {"c"}, 2).u8(8).u8(3), at = s.b.size();
       // These three bytes follow the UTF-8 bit pattern for U+D800, half of a surrogate pair,
       // which UTF-8 does not allow. The offset is that of the char, past the record type and the
       // primitive type.
       s.u8(0xED).u8(0xA0).u8(0x80).end();
     },
     "is not a valid UTF-8 char"},
    {"boxed string",
     [](Stream& s, std::size_t& at) {
       s.header().library(2, "L").objectClass(1, "A", {"c"}, 2).u8(8), at = s.b.size(), s.u8(18).end();
     },
     "is String, which is not a primitive here"},
    {"boxed primitive in a class member",
     [](Stream& s, std::size_t& at) {
       // A class-typed member stores its class name and library id as type information, so the
       // first 2 belongs to PlayerCar and the second to class A.
       s.header().library(2, "L").u8(5).i32(1).str("A").i32(1).str("car").u8(4).str("PlayerCar").i32(2).i32(2);
       at = s.b.size(), s.u8(8).u8(8).i32(1).end();
     },
     "a boxed primitive where class PlayerCar is declared"},
    {"decimal that is not a number",
     [](Stream& s, std::size_t& at) {
       // Decimals travel as text, so their syntax has to be checked; an exponent is not accepted.
       // The offset is that of the string's length prefix.
       s.header().library(2, "L").objectClass(1, "A", {"d"}, 2).u8(8).u8(5), at = s.b.size(), s.str("1e5").end();
     },
     "is not a decimal number: \"1e5\""},
};

TEST(Reader, RefusesHostileStreamsSayingWhatAndWhere) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    Stream s;
    std::size_t at = 0;
    h.build(s, at);
    // Only ReadError counts as a refusal. Anything else thrown, such as a failed allocation,
    // leaves the loop and fails the test.
    try {
      Value v = Read(s.b);
      ADD_FAILURE() << "accepted:\n" << DebugString(v);
    } catch (const ReadError& e) {
      EXPECT_NE(std::string(e.what()).find(h.says), std::string::npos) << e.what();
      EXPECT_EQ(e.offset(), at) << e.what();
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the offset.
      EXPECT_EQ(std::string(e.what()).rfind("byte " + std::to_string(at) + ": ", 0), 0u) << e.what();
    }
  }
}

TEST(Reader, RefusesDeepChainsInsteadOfExhaustingTheStack) {
  // The first depth lies just past the limit, the second is large enough to use up the stack if
  // resolving references recursed without one.
  for (int depth : {kMaxDepth + 5, 100000}) {
    SCOPED_TRACE(depth);
    Stream s;
    s.header().library(1000000, "L");
    // The records lie side by side, so reading them does not nest; depth arises only when the
    // references are followed. The library id is kept clear of the object ids, which run up to
    // depth + 1.
    for (int i = 1; i <= depth; ++i) s.objectClass(i, "Link", {"next"}, 1000000).ref(i + 1);
    s.intClass(depth + 1, "End", "n", 1000000).i32(0).end();
    try {
      Read(s.b);
      ADD_FAILURE() << "accepted";
    } catch (const ReadError& e) {
      EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
  }
  // Inline records nest while they are parsed: the same limit holds there.
  Stream s;
  s.header().library(1000000, "L");
  const int depth = 100000;
  // Each record is the value of the previous record's only member, so one null at the end closes
  // all of them.
  for (int i = 1; i <= depth; ++i) s.objectClass(i, "Box", {"inner"}, 1000000);
  s.null().end();
  EXPECT_THROW(Read(s.b), ReadError);
}

TEST(Reader, RefusesAStringMultipliedByReferences) {
  // 4 MB of input that would become 40 GB of copies.
  Stream s;
  const int n = 10000;
  s.header().u8(17).i32(1).i32(n).string(2, Repeat('x', 4 << 20));
  // A reference costs 5 bytes, so 9999 of them add about 50 KB to the input, yet each stands for
  // another 4 MB copy of the string.
  for (int i = 1; i < n; ++i) s.ref(2);
  s.end();
  try {
    Read(s.b);
    ADD_FAILURE() << "accepted";
  } catch (const ReadError& e) {
    EXPECT_NE(std::string(e.what()).find("expands beyond"), std::string::npos) << e.what();
  }
}

// Streams from our writer covering every record type, cut short and corrupted.
std::vector<std::pair<const char*, std::vector<std::uint8_t>>> ValidStreams() {
  std::vector<std::pair<const char*, std::vector<std::uint8_t>>> v;
  v.emplace_back("fresh save", Write(FreshSave()));
  // The first two links are equal, so the writer emits one string and a reference to it; the third
  // is null.
  std::vector<Value> tiles{Tile(1, "https://例子.测试", false), Tile(2, "https://例子.测试", true), Tile(3, Null{}, false)};
  // 300 slots for 3 tiles leave 297 nulls, too many for the one-byte run count, so the stream
  // contains the long null run.
  v.emplace_back("promo", Write(Promo(MakeList(TileType(), std::move(tiles), 300, 3))));
  Array jagged;
  jagged.element = TypeRef::ArrayOf(PrimitiveType::Char);
  Array inner;
  inner.element = TypeRef::Of(PrimitiveType::Char);
  inner.elements = {Primitive{Char{u'中'}}, Primitive{Char{u'a'}}};
  inner.lengths = {2};
  jagged.elements = {Value(inner), Null{}};
  jagged.lengths = {2};
  Array boxes;
  boxes.element = TypeRef::Object();
  // Elements of an Object array carry their own type, so these primitives are written boxed.
  boxes.elements = {Primitive{Decimal{"-1.25"}}, Primitive{std::int64_t{-5}}, Primitive{DateTime{42}}, Value("s"),
                    Null{}, Null{}, Value(jagged)};
  // Must match the number of elements above, or the writer refuses the array.
  boxes.lengths = {7};
  v.emplace_back("arrays and boxes", Write(Value(boxes)));
  return v;
}

TEST(Reader, EveryTruncationFailsCleanly) {
  for (const auto& [name, bytes] : ValidStreams()) {
    SCOPED_TRACE(name);
    // Shows that the full stream is readable, so each failure below is due to the cut.
    ASSERT_NO_THROW(Read(bytes));
    // Stops one short of the full size: the longest prefix lacks just the MessageEnd byte.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      std::span<const std::uint8_t> cut(bytes.data(), n);
      try {
        Read(cut);
        ADD_FAILURE() << "a prefix of " << n << " bytes was accepted";
      } catch (const ReadError& e) {
        // An error may point at the end of the cut input, where the missing byte would be, but not
        // beyond it.
        EXPECT_LE(e.offset(), n) << e.what();
      }
    }
  }
}

TEST(Reader, EveryCorruptedByteFailsCleanlyOrReadsBack) {
  for (const auto& [name, bytes] : ValidStreams()) {
    SCOPED_TRACE(name);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Lowest bit, highest bit and all bits. A high bit can turn a count negative or make a
      // length prefix run on into the next byte.
      for (std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
        auto bad = bytes;
        bad[i] ^= flip;
        Value v;
        std::string error;
        if (TryRead(bad, v, error)) {
          // Some flips only change a value; what reads must also write and read back unchanged.
          std::vector<std::uint8_t> again;
          try {
            again = Write(v);
          } catch (const WriteError&) {
            continue;  // e.g. a flipped root id leaves a string as root
          }
          // Flips can turn a float into NaN; this comparison still holds because floats are
          // compared by their bits.
          EXPECT_EQ(Read(again), v) << "byte " << i;
        } else {
          EXPECT_EQ(error.rfind("byte ", 0), 0u) << error;
        }
      }
    }
  }
}

}  // namespace
