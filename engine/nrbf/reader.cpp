/*
 * Turns a binary-formatter stream into a tree of values in two passes and reports what it refuses
 * as a ReadError with a byte offset. The first pass walks the bytes up to MessageEnd and fills
 * flat tables of records, slots, class metadata, libraries and ids. References may point forward,
 * so they are checked between the passes, once all ids are known. The second pass starts at the
 * root object and builds the tree from the tables, going back to the input for primitives. Both
 * passes share one cursor and one error context, and the tables must not grow during the second,
 * which holds references into them.
 */
#include "engine/nrbf/reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/nrbf/format.h"
#include "engine/nrbf/utf8.h"

namespace engine::nrbf {

// what() joins the two parts, as in "byte 9: unsupported format version 2.0", while offset_ and
// reason_ keep them apart for callers.
ReadError::ReadError(std::size_t offset, const std::string& reason)
    : std::runtime_error("byte " + std::to_string(offset) + ": " + reason), offset_(offset), reason_(reason) {}

namespace {

using detail::Record;

// The tree may use this many bytes of memory per input byte (plus a fixed allowance). Real save files stay far
// below it — their only growth is a repeated store link copied per tile — while a file that references one long
// string a million times is refused instead of exhausting memory.
constexpr std::size_t kExpansionPerByte = 64;
// The fixed part keeps tiny inputs from being refused: 1000 bytes of input may grow to 64 * 1000 +
// 1048576 = 1112576 bytes.
constexpr std::size_t kExpansionBase = std::size_t{1} << 20;

// Gives a usable label for numbers without a name too: 12 becomes "BinaryLibrary", 19 becomes
// "record type 19".
std::string RecordLabel(std::uint8_t code) {
  const char* n = detail::RecordName(code);
  return n ? std::string(n) : "record type " + std::to_string(code);
}

// Class metadata, shared by every object that reuses it through ClassWithId.
struct ClassMeta {
  std::string name;
  std::string library;  // empty for a system class
  // Parallel to types: types[i] is the declared type of names[i], and slot i of an object of this
  // class holds its value.
  std::vector<std::string> names;
  std::vector<TypeRef> types;
};

// A member or element value as parsed, before references are followed. Primitives stay in the input and are
// decoded when the tree is built, which keeps slots small and trivially copyable.
struct Slot {
  // NullRun covers n consecutive null elements with one slot, so the slot table grows with the
  // bytes read and not with the length an array claims.
  enum class Kind : std::uint8_t { Null, Primitive, Record, Reference, NullRun };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::Int32;  // Primitive: its type; the value starts at `offset`
  std::uint32_t n = 0;                        // record index (Record) or run length (NullRun)
  std::int32_t id = 0;                        // Reference
  // Start of the value's record, or of the value itself for a primitive. A boxed primitive points
  // past its type byte, because ValueAt expects the bare value there.
  std::size_t offset = 0;
};

// One object as the first pass leaves it. Only the fields of its kind are filled; offset is the
// position of its record byte and serves the error messages.
struct RawRecord {
  enum class Kind : std::uint8_t { Class, String, Array };
  // Changes only while the tree is built, through Enter and the code that finishes the object.
  // InProgress exposes a cycle, Done exposes a second use.
  enum class State : std::uint8_t { Unvisited, InProgress, Done };
  Kind kind = Kind::Class;
  State state = State::Unvisited;
  std::int32_t id = 0;
  std::size_t offset = 0;
  // Class
  std::shared_ptr<const ClassMeta> meta;
  // Class members, or the elements of an array of non-primitives
  std::uint32_t slotBegin = 0, slotCount = 0;  // in Parser::slots_
  // String
  std::string text;
  // Array
  TypeRef element;
  ArrayShape shape = ArrayShape::Single;
  // One length per dimension; lowerBounds stays empty unless the shape carries offsets.
  std::vector<std::int32_t> lengths, lowerBounds;
  // Elements over all dimensions, so lengths 2 and 3 give 6. slotCount can be smaller, since a run
  // of nulls is a single slot.
  std::uint32_t count = 0;
  bool raw = false;  // primitives stored in place: decoded from rawBegin when the tree is built
  std::size_t rawBegin = 0;
};

// Means "no record", both as the filler for gaps in the flat table and as the result of a failed
// Find.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Object id -> record index. The formatter numbers objects 1, 2, 3, ...: those live in a flat table, any other id
// (negative, or far beyond the count of records) in a map.
class IdTable {
 public:
  // The limit keeps one large id in a short stream, say 2000000000, from growing the vector to
  // that size; such an id goes to the map.
  explicit IdTable(std::size_t flatLimit) : limit_(flatLimit) {}
  // Returns the index already stored for `id`, or kNone after storing `index`.
  std::uint32_t Add(std::int32_t id, std::uint32_t index) {
    if (id > 0 && static_cast<std::size_t>(id) < limit_) {
      // Gaps are filled with kNone: adding id 5 to an empty table makes six entries, of which 0 to
      // 4 read as absent.
      if (static_cast<std::size_t>(id) >= flat_.size()) flat_.resize(static_cast<std::size_t>(id) + 1, kNone);
      std::uint32_t& slot = flat_[static_cast<std::size_t>(id)];
      // The first entry stays in place, so the caller can report where the id was defined before.
      if (slot != kNone) return slot;
      slot = index;
      return kNone;
    }
    auto [it, fresh] = other_.emplace(id, index);
    return fresh ? kNone : it->second;
  }
  // An id below limit_ but past the end of flat_ was never added, and Add would not have put it in
  // the map, so the map lookup rightly misses.
  std::uint32_t Find(std::int32_t id) const {
    if (id > 0 && static_cast<std::size_t>(id) < flat_.size()) return flat_[static_cast<std::size_t>(id)];
    auto it = other_.find(id);
    return it == other_.end() ? kNone : it->second;
  }

 private:
  std::size_t limit_;
  std::vector<std::uint32_t> flat_;
  std::unordered_map<std::int32_t, std::uint32_t> other_;
};

// Good for one stream: Run uses up the cursor, the tables and the budget. The input is not copied
// and must stay alive and unchanged until Run returns, because primitives are decoded from it a
// second time.
class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> d)
      : d_(d), budget_(kExpansionPerByte * d.size() + kExpansionBase), byId_(d.size() + 64) {
    // These are starting sizes guessed from the input length to save regrowth. They are not
    // limits; both tables can grow beyond them.
    records_.reserve(d.size() / 32 + 4);
    slots_.reserve(d.size() / 8 + 8);
  }

  Value Run() {
    ReadHeader();
    for (;;) {
      const std::size_t off = pos_;
      const std::uint8_t code = U8("record type");
      // Tested ahead of the switch because a break inside the switch would leave only the switch
      // and not the loop.
      if (code == static_cast<std::uint8_t>(Record::MessageEnd)) break;
      switch (static_cast<Record>(code)) {
        case Record::BinaryLibrary: ParseLibrary(off); break;
        case Record::ClassWithId:
        case Record::SystemClassWithMembersAndTypes:
        case Record::ClassWithMembersAndTypes:
        case Record::BinaryObjectString:
        case Record::BinaryArray:
        case Record::ArraySinglePrimitive:
        case Record::ArraySingleObject:
        case Record::ArraySingleString: ParseObject(code, off, 0); break;
        default: RejectRecord(code, off, "at the top level of the stream");
      }
    }
    // The stream must fill the whole span. Trailing bytes are an error, so a caller has to pass
    // exactly one stream.
    if (pos_ != d_.size())
      Fail(pos_, std::to_string(d_.size() - pos_) + " bytes follow the MessageEnd record");
    // This is what lets ResolveSlot use the result of Find as an index without testing it for
    // kNone.
    for (const auto& [id, off] : refs_) {
      if (byId_.Find(id) == kNone)
        Fail(off, "reference to object " + std::to_string(id) + ", which the stream never defines");
    }
    const std::uint32_t root = byId_.Find(rootId_);
    if (root == kNone) Fail(1, "the root object " + std::to_string(rootId_) + " is not in the stream");
    // No slot refers to the root, so byte 1, where the header stores the root id, serves as the
    // position of the reference in messages.
    return ResolveRecord(root, 1, 0);
  }

 private:
  // ----- errors and context -----

  [[noreturn]] void Fail(std::size_t off, std::string why) const {
    // The suffix appears only while a Context is alive, so errors in the header or at the top
    // level carry the bare reason.
    if (ctxMeta_) why += " (member '" + ctxMeta_->names[ctxMember_] + "' of class " + ctxMeta_->name + ")";
    throw ReadError(off, why);
  }

  [[noreturn]] void RejectRecord(std::uint8_t code, std::size_t off, const char* where) const {
    switch (static_cast<Record>(code)) {
      case Record::SystemClassWithMembers:
      case Record::ClassWithMembers:
        Fail(off, RecordLabel(code) + " (a class without member types) is not supported");
      case Record::MethodCall:
      case Record::MethodReturn: Fail(off, RecordLabel(code) + " (a remoting call) is not supported");
      default: break;
    }
    // The cases above name records that are known but unsupported. What remains is either an
    // unknown number or a supported record in the wrong place, such as an ObjectNull at the top
    // level.
    if (!detail::RecordName(code)) Fail(off, "unknown record type " + std::to_string(code));
    Fail(off, RecordLabel(code) + " cannot stand " + where);
  }

  // Names the member being parsed or resolved in error messages; restores the outer one when it goes.
  struct Context {
    Parser& p;
    const ClassMeta* meta;
    std::size_t member;
    // The initializers run in declaration order, so p is bound before the outer context is read
    // through it. The outer values must be saved before the body overwrites them.
    Context(Parser& parser, const ClassMeta* m, std::size_t i) : p(parser), meta(p.ctxMeta_), member(p.ctxMember_) {
      p.ctxMeta_ = m;
      p.ctxMember_ = i;
    }
    // Contexts nest with the recursion: after a nested object is finished, errors again name the
    // member of the enclosing class.
    ~Context() {
      p.ctxMeta_ = meta;
      p.ctxMember_ = member;
    }
  };

  // ----- bytes -----

  std::size_t Left() const { return d_.size() - pos_; }

  // Compares n with what is left instead of adding it to pos_, so a huge n cannot wrap the sum.
  // This relies on pos_ never passing the end, so each advance of the cursor has to be checked
  // first.
  void Need(std::size_t n, const char* what) const {
    if (n > Left()) [[unlikely]]
      Truncated(n, what);
  }

  // Kept out of line and marked cold so that the text building does not bloat the many places
  // where Need is inlined.
  [[noreturn]] __attribute__((noinline, cold)) void Truncated(std::size_t n, const char* what) const {
    Fail(pos_, std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " +
                   std::to_string(Left()) + " left");
  }

  std::uint64_t LittleEndian(std::size_t n, const char* what) {
    Need(n, what);
    std::uint64_t v = 0;
    // The bytes land at the low end of a zeroed v, so narrow values come out zero-extended and the
    // caller's cast restores the sign: FF FF reads as 65535 and becomes -1 as an Int16.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, d_.data() + pos_, n);
    } else {
      for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{d_[pos_ + i]} << (8 * i);
    }
    pos_ += n;
    return v;
  }

  std::uint8_t U8(const char* what) { return static_cast<std::uint8_t>(LittleEndian(1, what)); }
  std::int32_t I32(const char* what) { return static_cast<std::int32_t>(LittleEndian(4, what)); }

  // A count that may not be negative and may not promise more items than there are bytes left (each takes one at
  // least), so nothing is reserved on the word of a hostile length.
  std::uint32_t Count(const char* what, std::size_t minBytesEach) {
    // Taken before the read so that errors point at the count itself and not at the bytes after
    // it.
    const std::size_t off = pos_;
    const std::int32_t n = I32(what);
    if (n < 0) Fail(off, std::string(what) + " is negative (" + std::to_string(n) + ")");
    // The product is formed in 64 bits so that it cannot wrap. With 2 bytes each, a count of 1000
    // needs 2000 bytes left; a minimum of 0 turns the test off for counts that are checked
    // elsewhere.
    if (minBytesEach && static_cast<std::uint64_t>(n) * minBytesEach > Left())
      Fail(off, std::string(what) + " of " + std::to_string(n) + " needs at least " +
                    std::to_string(static_cast<std::uint64_t>(n) * minBytesEach) + " bytes, only " +
                    std::to_string(Left()) + " left");
    return static_cast<std::uint32_t>(n);
  }

  // The length comes in groups of 7 bits, lowest first, with the top bit set on each byte but the
  // last. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
  std::string LengthPrefixed(const char* what) {
    const std::size_t off = pos_;
    std::uint32_t len = 0;
    for (int i = 0;; ++i) {
      const std::uint8_t b = U8(what);
      // Four bytes supply 28 bits, so the fifth may add 3 more. The mask also covers its
      // continuation bit, which ends the loop after five bytes at the latest.
      if (i == 4 && (b & 0xF8)) Fail(off, std::string("the length of ") + what + " does not fit 31 bits");
      len |= std::uint32_t{b & 0x7Fu} << (7 * i);
      if (!(b & 0x80)) break;
    }
    // Must come before the string is built, which would otherwise read past the input or allocate
    // for a length that is not there.
    Need(len, what);
    std::string s(reinterpret_cast<const char*>(d_.data() + pos_), len);
    const std::size_t bad = detail::FirstBadUtf8(s);
    // pos_ still stands at the start of the text here, so adding the index gives the exact offset
    // of the bad byte.
    if (bad != s.size()) Fail(pos_ + bad, std::string(what) + " is not valid UTF-8");
    pos_ += len;
    return s;
  }

  Char ReadChar(const char* what) {
    const std::size_t off = pos_;
    Need(1, what);
    char32_t cp = 0;
    // The window is at most 4 bytes and shrinks near the end of the input, so decoding cannot run
    // past it.
    const std::size_t n = detail::DecodeUtf8(
        std::string_view(reinterpret_cast<const char*>(d_.data() + pos_), std::min<std::size_t>(Left(), 4)), cp);
    if (n == 0) Fail(off, std::string(what) + " is not a valid UTF-8 char");
    // A Char holds a single char16_t; a larger code point would lose its upper bits in the cast
    // below.
    if (cp > 0xFFFF) Fail(off, std::string(what) + " lies outside the 16-bit range of a char");
    pos_ += n;
    return Char{static_cast<char16_t>(cp)};
  }

  Decimal ReadDecimal(const char* what) {
    const std::size_t off = pos_;
    Decimal d{LengthPrefixed(what)};
    // The number stays as text and is never converted, which keeps all its digits, including
    // trailing zeros such as those in "1.50".
    if (!detail::IsDecimalText(d.text)) Fail(off, std::string(what) + " is not a decimal number: \"" + d.text + "\"");
    return d;
  }

  // Decodes one value at the cursor and moves past it. The C++ type returned by each case matters:
  // ResolveList takes its Int32 values out with std::get<std::int32_t>, which throws if another
  // type is held.
  Primitive ReadPrimitive(PrimitiveType t, const char* what) {
    switch (t) {
      case PrimitiveType::Boolean: return U8(what) != 0;
      case PrimitiveType::Byte: return U8(what);
      case PrimitiveType::Char: return ReadChar(what);
      case PrimitiveType::Decimal: return ReadDecimal(what);
      case PrimitiveType::Double: {
        std::uint64_t bits = LittleEndian(8, what);
        double v;
        // Copies the bit pattern; a cast from the integer would convert its numeric value instead.
        std::memcpy(&v, &bits, 8);
        return v;
      }
      case PrimitiveType::Int16: return static_cast<std::int16_t>(LittleEndian(2, what));
      case PrimitiveType::Int32: return static_cast<std::int32_t>(LittleEndian(4, what));
      case PrimitiveType::Int64: return static_cast<std::int64_t>(LittleEndian(8, what));
      case PrimitiveType::SByte: return static_cast<std::int8_t>(LittleEndian(1, what));
      case PrimitiveType::Single: {
        auto bits = static_cast<std::uint32_t>(LittleEndian(4, what));
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
      }
      case PrimitiveType::TimeSpan: return TimeSpan{static_cast<std::int64_t>(LittleEndian(8, what))};
      // The 64 bits are passed on whole, without being split or interpreted here.
      case PrimitiveType::DateTime: return DateTime{LittleEndian(8, what)};
      case PrimitiveType::UInt16: return static_cast<std::uint16_t>(LittleEndian(2, what));
      case PrimitiveType::UInt32: return static_cast<std::uint32_t>(LittleEndian(4, what));
      case PrimitiveType::UInt64: return LittleEndian(8, what);
    }
    Fail(pos_, "bad primitive type");
  }

  // Checks and passes over a primitive; ValueAt decodes it later.
  void SkipPrimitive(PrimitiveType t, const char* what) {
    const std::size_t size = detail::PrimitiveSize(static_cast<std::uint8_t>(t));
    if (size) {
      Need(size, what);
      pos_ += size;
    } else {
      // A char or a decimal has to be decoded to learn where it ends. The value is dropped, but
      // its errors surface in the first pass.
      ReadPrimitive(t, what);
    }
  }

  // Lets the second pass reread a value that the first has already checked, then puts the cursor
  // back. The offset must be the start of a value of exactly this type.
  Primitive ValueAt(PrimitiveType t, std::size_t offset) {
    const std::size_t save = pos_;
    pos_ = offset;
    Primitive p = ReadPrimitive(t, "primitive value");
    pos_ = save;
    return p;
  }

  PrimitiveType ReadPrimitiveType(const char* what) {
    const std::size_t off = pos_;
    const std::uint8_t code = U8(what);
    if (!IsPrimitiveType(code)) {
      // These two numbers are known types but have no inline value that ReadPrimitive could
      // decode, so they get a clearer message than an unknown number.
      if (code == 17 || code == 18)
        Fail(off, std::string(what) + " is " + (code == 17 ? "Null" : "String") + ", which is not a primitive here");
      Fail(off, std::string(what) + ": unknown primitive type " + std::to_string(code));
    }
    return static_cast<PrimitiveType>(code);
  }

  // BinaryTypeEnum and its additional information.
  TypeRef ReadType(std::uint8_t code, std::size_t off) {
    // The caller has already consumed the type byte, which stood at off. The cursor is at the
    // additional information, which exists only for numbers 0, 3, 4 and 7.
    TypeRef t;
    switch (code) {
      case 0: t = TypeRef::Of(ReadPrimitiveType("primitive member type")); break;
      case 1: t = TypeRef::String(); break;
      case 2: t = TypeRef::Object(); break;
      case 3: t = TypeRef::SystemClass(LengthPrefixed("system class name")); break;
      case 4: {
        std::string name = LengthPrefixed("class name");
        const std::size_t libOff = pos_;
        const std::int32_t lib = I32("library id");
        auto it = libraries_.find(lib);
        // A library record has to come before the first type that names it; unlike object
        // references, library ids are not resolved later.
        if (it == libraries_.end())
          Fail(libOff, "class " + name + " names library " + std::to_string(lib) + ", which has not appeared");
        t = TypeRef::Class(std::move(name), it->second);
        break;
      }
      case 5: t = TypeRef::ObjectArray(); break;
      case 6: t = TypeRef::StringArray(); break;
      case 7: t = TypeRef::ArrayOf(ReadPrimitiveType("primitive array type")); break;
      default: Fail(off, "unknown member type " + std::to_string(code));
    }
    return t;
  }

  // ----- records -----

  void ReadHeader() {
    const std::uint8_t code = U8("header");
    if (code != 0) Fail(0, "not a binary-formatter stream: it starts with " + RecordLabel(code));
    rootId_ = I32("root id");
    // Read only to move past its four bytes; the value is not used.
    I32("header id");
    const std::int32_t major = I32("major version");
    const std::int32_t minor = I32("minor version");
    // The major version sits at byte 9, after the record byte and two ids of 4 bytes each, which
    // is the offset reported here.
    if (major != 1 || minor != 0)
      Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  }

  void ParseLibrary(std::size_t off) {
    const std::int32_t id = I32("library id");
    std::string name = LengthPrefixed("library name");
    // emplace keeps the first entry and reports the clash, so a library that classes already refer
    // to cannot be replaced.
    if (!libraries_.emplace(id, std::move(name)).second)
      Fail(off, "library id " + std::to_string(id) + " is defined twice");
  }

  // Gives a parsed record its index and ties its id to it. Indices stay valid for good, while
  // references into records_ last only until the next push_back.
  std::uint32_t Register(RawRecord&& r) {
    if (r.id == 0) Fail(r.offset, "object id 0 is not allowed");
    const auto index = static_cast<std::uint32_t>(records_.size());
    const std::uint32_t before = byId_.Add(r.id, index);
    if (before != kNone)
      Fail(r.offset, "object id " + std::to_string(r.id) + " is used twice (first at byte " +
                         std::to_string(records_[before].offset) + ")");
    records_.push_back(std::move(r));
    return index;
  }

  // Parses one object record whose type byte (at `off`) has been read; returns its index in records_.
  std::uint32_t ParseObject(std::uint8_t code, std::size_t off, int depth) {
    // ParseObject and ParseSlot call each other, so this limit bounds the stack used by nested
    // records.
    if (depth > kMaxDepth) Fail(off, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    RawRecord r;
    r.offset = off;
    switch (static_cast<Record>(code)) {
      case Record::ClassWithId: {
        r.id = I32("object id");
        const std::size_t metaOff = pos_;
        const std::int32_t metaId = I32("metadata id");
        auto it = meta_.find(metaId);
        // Only class records enter meta_, so an id that belongs to a string or an array fails here
        // too.
        if (it == meta_.end())
          Fail(metaOff, "ClassWithId reuses the metadata of object " + std::to_string(metaId) +
                            ", which is not an earlier class record");
        r.meta = it->second;
        break;
      }
      case Record::SystemClassWithMembersAndTypes:
      case Record::ClassWithMembersAndTypes: {
        auto meta = std::make_shared<ClassMeta>();
        r.id = I32("object id");
        meta->name = LengthPrefixed("class name");
        // The names and type bytes that follow take at least 2 bytes per member, so a false count
        // is refused before the vectors are sized by it.
        const std::uint32_t n = Count("member count", 2);  // a name length and a type byte each
        meta->names.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) meta->names.push_back(LengthPrefixed("member name"));
        // The stream lists all the type bytes first and the additional information of all members
        // after them. Hence two loops, with each byte's offset kept for messages.
        std::vector<std::pair<std::uint8_t, std::size_t>> codes(n);
        for (auto& [c, o] : codes) {
          o = pos_;
          c = U8("member type");
          if (c > 7) Fail(o, "unknown member type " + std::to_string(c));
        }
        meta->types.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
          // All names are already in place at this point, so an error in a member's type
          // information can name the member.
          Context ctx(*this, meta.get(), i);
          meta->types.push_back(ReadType(codes[i].first, codes[i].second));
        }
        if (code == static_cast<std::uint8_t>(Record::ClassWithMembersAndTypes)) {
          const std::size_t libOff = pos_;
          const std::int32_t lib = I32("library id");
          auto it = libraries_.find(lib);
          if (it == libraries_.end())
            Fail(libOff, "class " + meta->name + " names library " + std::to_string(lib) + ", which has not appeared");
          meta->library = it->second;
          // An empty library marks a system class in ClassMeta, so accepting an empty name would
          // let this class pass for one, for example in IsList.
          if (meta->library.empty()) Fail(libOff, "class " + meta->name + " names a library with an empty name");
        }
        r.meta = meta;
        break;
      }
      case Record::BinaryObjectString: {
        r.kind = RawRecord::Kind::String;
        r.id = I32("object id");
        r.text = LengthPrefixed("string");
        // Returns early because the code after the switch is for classes only: a string has no
        // metadata to reuse and no member values.
        return Register(std::move(r));
      }
      case Record::BinaryArray: return ParseBinaryArray(std::move(r), depth);
      case Record::ArraySinglePrimitive:
      case Record::ArraySingleObject:
      case Record::ArraySingleString: {
        r.kind = RawRecord::Kind::Array;
        r.id = I32("object id");
        // No minimum size per element, since a null run of a few bytes can fill many elements.
        // ParseElements does the checks that depend on the element type.
        r.count = Count("array length", 0);
        r.element = code == static_cast<std::uint8_t>(Record::ArraySingleObject)   ? TypeRef::Object()
                    : code == static_cast<std::uint8_t>(Record::ArraySingleString) ? TypeRef::String()
                                                                                    : TypeRef{};
        // This record stores its element type after the length, so the placeholder set above is
        // replaced once the byte has been read.
        if (code == static_cast<std::uint8_t>(Record::ArraySinglePrimitive))
          r.element = TypeRef::Of(ReadPrimitiveType("array element type"));
        r.lengths = {static_cast<std::int32_t>(r.count)};
        // Registered ahead of its elements, so a nested object that repeats this id is caught as a
        // duplicate.
        const std::uint32_t index = Register(std::move(r));
        ParseElements(index, depth);
        return index;
      }
      default: RejectRecord(code, off, "here");
    }
    // A class record: its metadata can be reused by later ClassWithId records, then its member values follow.
    meta_[r.id] = r.meta;
    // Refers to the shared ClassMeta and not to r, so it survives the move of r and any regrowth
    // of records_ while members are parsed.
    const ClassMeta& meta = *r.meta;
    const std::uint32_t index = Register(std::move(r));
    // Each member value takes at least one byte. Testing this first matters for ClassWithId, where
    // a short record can bring in a long list of members.
    if (meta.types.size() > Left())
      Fail(pos_, "class " + meta.name + " has " + std::to_string(meta.types.size()) + " members but only " +
                     std::to_string(Left()) + " bytes are left");
    const std::size_t base = scratch_.size();
    for (std::size_t i = 0; i < meta.types.size(); ++i) {
      Context ctx(*this, &meta, i);
      // The value is parsed before it is pushed. A nested record has then removed its own slots
      // from the scratch stack, so this one lands right after its siblings.
      scratch_.push_back(ParseSlot(meta.types[i], depth, false));
    }
    KeepSlots(index, base);
    return index;
  }

  std::uint32_t ParseBinaryArray(RawRecord r, int depth) {
    r.kind = RawRecord::Kind::Array;
    r.id = I32("object id");
    const std::size_t shapeOff = pos_;
    const std::uint8_t shape = U8("array shape");
    if (shape > 5) Fail(shapeOff, "unknown array shape " + std::to_string(shape));
    r.shape = static_cast<ArrayShape>(shape);
    const std::size_t rankOff = pos_;
    const std::int32_t rank = I32("array rank");
    const bool rectangular = r.shape == ArrayShape::Rectangular || r.shape == ArrayShape::RectangularOffset;
    // Only the rectangular shapes may have more than one dimension; a single or jagged array
    // counts as rank 1.
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1))
      Fail(rankOff, "array rank " + std::to_string(rank) + " does not fit its shape");
    std::uint64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      const std::size_t lenOff = pos_;
      const std::int32_t len = I32("array length");
      if (len < 0) Fail(lenOff, "negative array length " + std::to_string(len));
      total *= static_cast<std::uint64_t>(len);
      // Checked after each factor, which keeps the 64-bit product from overflowing: both sides
      // stay below 2^31. Lengths 65536 and 65536 give 2^32 and are refused; a length of 0 makes
      // the total 0.
      if (total > 0x7FFFFFFF) Fail(lenOff, "array of more than 2^31 - 1 elements");
      r.lengths.push_back(len);
    }
    // Depends on the enum placing the three shapes with offsets after the three without. The
    // bounds follow all the lengths, so they need a loop of their own.
    if (r.shape >= ArrayShape::SingleOffset)
      for (std::int32_t i = 0; i < rank; ++i) r.lowerBounds.push_back(I32("array lower bound"));
    const std::size_t typeOff = pos_;
    const std::uint8_t type = U8("array element type");
    if (type > 7) Fail(typeOff, "unknown array element type " + std::to_string(type));
    r.element = ReadType(type, typeOff);
    r.count = static_cast<std::uint32_t>(total);
    const std::uint32_t index = Register(std::move(r));
    ParseElements(index, depth);
    return index;
  }

  void ParseElements(std::uint32_t index, int depth) {
    RawRecord& head = records_[index];
    // Copied because parsing nested records can regrow records_ and leave head dangling. head must
    // not be used after the first call of ParseSlot.
    const std::uint32_t count = head.count;
    const TypeRef element = head.element;
    if (element.kind == BinaryType::Primitive) {
      // Primitives are not records: keep them in place and decode them when the tree is built.
      head.raw = true;
      // Only the start is kept: the element type and count are enough to read the values again
      // from here.
      head.rawBegin = pos_;
      const std::size_t size = detail::PrimitiveSize(static_cast<std::uint8_t>(element.primitive));
      if (size) {
        // One check covers the whole block: 1000 Int32 elements need 4000 bytes, and the cursor
        // jumps over them without a loop.
        Need(std::size_t{count} * size, "array elements");
        pos_ += std::size_t{count} * size;
      } else {
        Need(count, "array elements");  // a char or a decimal takes one byte at least
        for (std::uint32_t i = 0; i < count; ++i) SkipPrimitive(element.primitive, "array element");
      }
      return;
    }
    const std::size_t base = scratch_.size();
    // Counts elements, not slots: in an array of 1000, two references and a run of 998 nulls fill
    // it with three slots.
    std::uint64_t filled = 0;
    while (filled < count) {
      Slot s = ParseSlot(element, depth + 1, true);
      if (s.kind == Slot::Kind::NullRun) {
        // Subtracting from count is sound because filled never exceeds it. A run that is too long
        // is refused, not shortened, as its surplus would belong to no element.
        if (s.n > count - filled)
          Fail(s.offset, "a run of " + std::to_string(s.n) + " nulls overflows the " +
                             std::to_string(count - filled) + " elements left in the array");
        filled += s.n;
      } else {
        ++filled;
      }
      scratch_.push_back(s);
    }
    KeepSlots(index, base);
  }

  // Moves the slots a record parsed onto the scratch stack (from `base`) into the table of all slots. Records
  // nested inside it have already moved theirs, so each record's slots end up together.
  void KeepSlots(std::uint32_t index, std::size_t base) {
    // For an outer class a, N, c where N is a nested class with members x and y, scratch grows to
    // a, x, y. N moves x and y to slots 0 and 1 and cuts scratch back to a; the outer record then
    // moves a, N, c to slots 2 to 4.
    records_[index].slotBegin = static_cast<std::uint32_t>(slots_.size());
    records_[index].slotCount = static_cast<std::uint32_t>(scratch_.size() - base);
    slots_.insert(slots_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(base), scratch_.end());
    scratch_.resize(base);
  }

  // The span points into slots_, so it may be used only after parsing, when that table no longer
  // grows.
  std::span<const Slot> SlotsOf(const RawRecord& r) const { return {slots_.data() + r.slotBegin, r.slotCount}; }

  // One member or element value declared `declared`.
  Slot ParseSlot(const TypeRef& declared, int depth, bool inArray) {
    Slot s;
    s.offset = pos_;
    // A value declared primitive has no record byte in front; its type is known from the
    // declaration and its bytes start right here.
    if (declared.kind == BinaryType::Primitive) {
      s.kind = Slot::Kind::Primitive;
      s.type = declared.primitive;
      SkipPrimitive(declared.primitive, "primitive value");
      return s;
    }
    std::uint8_t code;
    for (;;) {
      // Library records may stand in front of a value. They are stored and skipped, and the offset
      // moves along so that it ends on the value's own record.
      s.offset = pos_;
      code = U8("record type");
      if (code != static_cast<std::uint8_t>(Record::BinaryLibrary)) break;
      ParseLibrary(s.offset);
    }
    switch (static_cast<Record>(code)) {
      case Record::ObjectNull: s.kind = Slot::Kind::Null; return s;
      case Record::ObjectNullMultiple256:
      case Record::ObjectNullMultiple: {
        // A run fills several elements, while a class member is exactly one slot. Refusing runs
        // here keeps slot i matched to member i.
        if (!inArray) Fail(s.offset, RecordLabel(code) + " outside an array");
        const std::size_t nOff = pos_;
        const std::int64_t n = code == static_cast<std::uint8_t>(Record::ObjectNullMultiple256)
                                   ? std::int64_t{U8("null count")}
                                   : std::int64_t{I32("null count")};
        // A run of 0 would add a slot without filling an element; a negative count would turn into
        // a huge one in the cast below.
        if (n <= 0) Fail(nOff, "a run of " + std::to_string(n) + " nulls");
        s.kind = Slot::Kind::NullRun;
        s.n = static_cast<std::uint32_t>(n);
        return s;
      }
      case Record::MemberReference: {
        s.kind = Slot::Kind::Reference;
        s.id = I32("referenced id");
        // Noted for the check in Run, since the object may be defined further on in the stream.
        refs_.emplace_back(s.id, s.offset);
        return s;
      }
      case Record::MemberPrimitiveTyped: {
        // The type byte of a boxed value is the only source of its type, and only a slot declared
        // Object leaves that open.
        if (declared.kind != BinaryType::Object)
          Fail(s.offset, "a boxed primitive where " + Describe(declared) + " is declared");
        s.kind = Slot::Kind::Primitive;
        s.type = ReadPrimitiveType("boxed primitive type");
        s.offset = pos_;
        SkipPrimitive(s.type, "boxed primitive");
        return s;
      }
      case Record::ClassWithId:
      case Record::SystemClassWithMembersAndTypes:
      case Record::ClassWithMembersAndTypes:
      case Record::BinaryObjectString:
      case Record::BinaryArray:
      case Record::ArraySinglePrimitive:
      case Record::ArraySingleObject:
      case Record::ArraySingleString:
        s.kind = Slot::Kind::Record;
        // The nested record is parsed completely before this slot is returned; the slot keeps just
        // its index.
        s.n = ParseObject(code, s.offset, depth + 1);
        return s;
      default: RejectRecord(code, s.offset, "where a value is expected");
    }
  }

  // ----- building the tree -----

  void Charge(std::size_t bytes, std::size_t off) {
    // Compared before subtracting, because budget_ is unsigned and would wrap to a huge allowance.
    if (bytes > budget_) [[unlikely]]
      OverBudget(off);
    budget_ -= bytes;
  }

  [[noreturn]] __attribute__((noinline, cold)) void OverBudget(std::size_t off) const {
    // Computes the starting budget again, as budget_ holds only what is left of it by now.
    Fail(off, "the stream expands beyond " + std::to_string(kExpansionPerByte * d_.size() + kExpansionBase) +
                  " bytes in memory");
  }

  Value ResolveSlot(const Slot& s, const TypeRef& declared, int depth) {
    Value v;
    switch (s.kind) {
      // v stays default-constructed, which is how null is represented in the tree.
      case Slot::Kind::Null: Charge(sizeof(Value), s.offset); break;
      case Slot::Kind::Primitive:
        Charge(sizeof(Value), s.offset);
        v = Value(ValueAt(s.type, s.offset));
        break;
      case Slot::Kind::Record: v = ResolveRecord(s.n, s.offset, depth + 1); break;
      case Slot::Kind::Reference: v = ResolveRecord(byId_.Find(s.id), s.offset, depth + 1); break;
      // ParseSlot refuses runs in class members and ResolveElements expands those in arrays
      // itself, so a run is not expected to get this far.
      case Slot::Kind::NullRun: Fail(s.offset, "a null run outside an array");
    }
    // A primitive declared as one was read with the declared type and needs no check. All else,
    // boxed values and nulls included, is compared with the declaration now that the actual value
    // is known.
    if (s.kind != Slot::Kind::Primitive || declared.kind != BinaryType::Primitive) {
      std::string why;
      if (!Fits(declared, v, why)) Fail(s.offset, why);
    }
    return v;
  }

  // Marks an object as taken by the reference at `refOff`; the tree has no shared nodes and no cycles.
  RawRecord& Enter(std::uint32_t index, std::size_t refOff) {
    // Both tests come before the state changes, so an object is entered at most once and the
    // caller must set it to Done when its contents are complete.
    RawRecord& r = records_[index];
    if (r.state == RawRecord::State::InProgress)
      Fail(refOff, "reference cycle: object " + std::to_string(r.id) + " (at byte " + std::to_string(r.offset) +
                       ") contains itself");
    if (r.state == RawRecord::State::Done)
      Fail(refOff, "object " + std::to_string(r.id) + " (at byte " + std::to_string(r.offset) +
                       ") is referenced a second time; shared objects are not supported");
    r.state = RawRecord::State::InProgress;
    return r;
  }

  Value ResolveRecord(std::uint32_t index, std::size_t refOff, int depth) {
    // Needed besides the limit in ParseObject: records that stand side by side in the stream can
    // form a deep chain through references.
    if (depth > kMaxDepth) Fail(refOff, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    RawRecord& peek = records_[index];
    // Handled before Enter, so a string's state is never touched and repeated references to it
    // pass. Its text is charged again for each use.
    if (peek.kind == RawRecord::Kind::String) {
      // Strings are the one thing the formatter shares (equal texts are written once); each use gets a copy.
      Charge(sizeof(Value) + peek.text.size(), refOff);
      return Value(peek.text);
    }
    // Stays valid through the recursion below, because records_ gets no new entries once parsing
    // is over.
    RawRecord& r = Enter(index, refOff);
    Charge(sizeof(Value), r.offset);
    Value v;
    if (r.kind == RawRecord::Kind::Array) {
      Array a;
      a.element = r.element;
      a.shape = r.shape;
      a.lengths = r.lengths;
      a.lowerBounds = r.lowerBounds;
      a.elements = ResolveElements(r, r.count, depth);
      v = Value(std::move(a));
    } else if (IsList(*r.meta)) {
      v = ResolveList(r, depth);
    } else {
      const ClassMeta& meta = *r.meta;
      Object o;
      o.className = meta.name;
      o.library = meta.library;
      // Names are copied into each object, so they are charged per object: a ClassWithId record
      // can bring back a long class description for only 9 bytes of header.
      Charge(meta.name.size() + meta.library.size() + meta.types.size() * sizeof(Member), r.offset);
      o.members.reserve(meta.types.size());
      for (std::size_t i = 0; i < meta.types.size(); ++i) {
        Context ctx(*this, &meta, i);
        Charge(meta.names[i].size(), r.offset);
        Member& m = o.members.emplace_back();
        m.name = meta.names[i];
        m.type = meta.types[i];
        // A class record pushes exactly one slot per member, in order, so the member index is also
        // the slot index.
        m.value = ResolveSlot(SlotsOf(r)[i], meta.types[i], depth);
      }
      v = Value(std::move(o));
    }
    // Set only after the contents are built; until then a reference back to this object counts as
    // a cycle.
    records_[index].state = RawRecord::State::Done;
    return v;
  }

  // Recognises a list by an empty library, the name prefix and exactly three members. With another
  // member count the class becomes a plain Object; with three members of other names it gets past
  // this test and ResolveList refuses it.
  static bool IsList(const ClassMeta& m) {
    if (!m.library.empty() || m.names.size() != 3) return false;
    if (m.name.compare(0, kListPrefix.size(), kListPrefix) != 0) return false;
    return true;
  }

  Value ResolveList(RawRecord& r, int depth) {
    const ClassMeta& meta = *r.meta;
    // The members are found by name, so their order in the stream does not matter.
    int items = -1, size = -1, version = -1;
    for (int i = 0; i < 3; ++i) {
      if (meta.names[i] == "_items") items = i;
      if (meta.names[i] == "_size") size = i;
      if (meta.names[i] == "_version") version = i;
    }
    if (items < 0 || size < 0 || version < 0)
      Fail(r.offset, meta.name + " must have the members _items, _size and _version");
    // Required before the reads below: only a member declared Int32 is sure to have a primitive
    // slot whose offset points at four bytes of value.
    for (int i : {size, version}) {
      if (!(meta.types[i] == TypeRef::Of(PrimitiveType::Int32)))
        Fail(r.offset, meta.name + " member " + meta.names[i] + " must be Int32");
    }
    const std::span<const Slot> slots = SlotsOf(r);
    const std::int32_t n = std::get<std::int32_t>(ValueAt(PrimitiveType::Int32, slots[size].offset));
    const std::int32_t ver = std::get<std::int32_t>(ValueAt(PrimitiveType::Int32, slots[version].offset));
    const Slot& itemsSlot = slots[items];
    Context ctx(*this, &meta, items);
    if (itemsSlot.kind != Slot::Kind::Record && itemsSlot.kind != Slot::Kind::Reference)
      Fail(itemsSlot.offset, "a list needs a backing array");
    // The array can be nested in the list or stand elsewhere in the stream; both lead to a record
    // index, and a referenced id was already checked in Run.
    const std::uint32_t arrIndex = itemsSlot.kind == Slot::Kind::Record ? itemsSlot.n : byId_.Find(itemsSlot.id);
    if (records_[arrIndex].kind != RawRecord::Kind::Array)
      Fail(itemsSlot.offset, "a list's backing store must be an array");
    // The array is taken over by the list and marked like any other object, so nothing else in the
    // tree can refer to it as well.
    RawRecord& arr = Enter(arrIndex, itemsSlot.offset);
    if (arr.shape != ArrayShape::Single)
      Fail(arr.offset, "a list's backing array must be a single-dimension array");
    // The negative case has to come first, since the cast would turn it into a large count. Both
    // numbers are reported at the position of _size.
    if (n < 0 || static_cast<std::uint32_t>(n) > arr.count)
      Fail(slots[size].offset, "the list holds " + std::to_string(n) + " items but its array has room for " +
                                     std::to_string(arr.count));
    List list;
    list.element = arr.element;
    // Elements beyond the list's size are dropped, but the room is remembered: an array of 4 with
    // _size 3 gives three items and capacity 4.
    list.capacity = static_cast<std::int32_t>(arr.count);
    list.version = ver;
    list.items = ResolveElements(arr, static_cast<std::uint32_t>(n), depth);
    // Done by hand because the array did not go through ResolveRecord, which sets this for other
    // objects.
    records_[arrIndex].state = RawRecord::State::Done;
    return Value(std::move(list));
  }

  // The first `limit` elements of an array record.
  std::vector<Value> ResolveElements(RawRecord& arr, std::uint32_t limit, int depth) {
    std::vector<Value> out;
    // Paid before the reserve, so a short null run that claims millions of elements is refused
    // before memory is taken for them.
    Charge(std::size_t{limit} * sizeof(Value), arr.offset);
    out.reserve(limit);
    if (arr.raw) {
      // Raw elements lie one after another in the input, so the cursor is moved there once and the
      // values are read in sequence.
      const std::size_t save = pos_;
      pos_ = arr.rawBegin;
      for (std::uint32_t i = 0; i < limit; ++i) out.emplace_back(ReadPrimitive(arr.element.primitive, "array element"));
      pos_ = save;
      return out;
    }
    for (const Slot& s : SlotsOf(arr)) {
      if (out.size() >= limit) break;
      if (s.kind == Slot::Kind::NullRun) {
        // The list may end inside a run: with a limit of 5, three elements so far and a run of 4,
        // the result is cut at 5. The added values are default-constructed, hence null.
        out.resize(std::min<std::size_t>(limit, out.size() + s.n));
      } else {
        out.push_back(ResolveSlot(s, arr.element, depth));
      }
    }
    return out;
  }

  std::span<const std::uint8_t> d_;
  std::size_t pos_ = 0;
  // Bytes the tree may still take; Charge lowers it and nothing gives any back.
  std::size_t budget_;
  std::int32_t rootId_ = 0;
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Keyed by the object id of a class record. An object made through ClassWithId is entered too,
  // so its id can serve as a metadata id in turn.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> meta_;
  IdTable byId_;
  std::vector<RawRecord> records_;
  std::vector<Slot> slots_;    // the slots of every record, each record's together
  std::vector<Slot> scratch_;  // slots of the records being parsed (nested ones on top)
  // Each referenced id with the offset of the reference, kept for the check after MessageEnd.
  std::vector<std::pair<std::int32_t, std::size_t>> refs_;
  // Null when no member is being handled. It does not own the metadata, which has to outlive the
  // Context that set it.
  const ClassMeta* ctxMeta_ = nullptr;
  std::size_t ctxMember_ = 0;
};

}  // namespace

// Each call gets its own Parser, so calls share no state. Throws ReadError for a stream that is
// refused.
Value Read(std::span<const std::uint8_t> bytes) { return Parser(bytes).Run(); }

// On failure out keeps its old value, as the assignment is never reached, and on success error is
// left alone. Only ReadError is turned into false; other exceptions, such as std::bad_alloc, pass
// through.
bool TryRead(std::span<const std::uint8_t> bytes, Value& out, std::string& error) {
  try {
    out = Read(bytes);
    return true;
  } catch (const ReadError& e) {
    error = e.what();
    return false;
  }
}

}  // namespace engine::nrbf
