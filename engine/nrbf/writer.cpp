/*
 * Serializes a tree of values into .NET binary-formatter records, appending them to a byte vector.
 * The writer puts out the header and the root, then drains a queue: an object, list or array met
 * inside another becomes a reference with a fresh id, and its own record follows later. One id
 * counter serves objects, strings and libraries, and maps remember which libraries, class layouts
 * and strings are already in the stream, so that later uses can point back to them. A failed check
 * throws with the path of the value, and the buffer is cut back to its earlier length.
 */
#include "engine/nrbf/writer.h"

#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>

#include "engine/nrbf/format.h"
#include "engine/nrbf/utf8.h"

namespace engine::nrbf {

namespace {

using detail::Record;

// Where a value sits in the tree, for error messages; built on the stack, turned into text only on failure.
struct Path {
  // Not owned: the parent is a Path in a caller's stack frame, so a Path must not be kept beyond
  // the call it was built for.
  const Path* parent = nullptr;
  std::string_view member;    // ".name" when set
  std::int64_t index = -1;    // "[i]" when >= 0
  std::string_view root;      // the whole prefix, for the roots of deferred objects

  Path() = default;
  Path(const Path* p, std::string_view m, std::int64_t i = -1) : parent(p), member(m), index(i) {}

  // Recurses up to the outermost Path and appends on the way back. A root of "CarsList[2]" with a
  // child member "Speed" gives "CarsList[2].Speed"; the dot is left out when nothing precedes the
  // name.
  std::string Text() const {
    std::string s = parent ? parent->Text() : std::string(root);
    if (!member.empty()) {
      if (!s.empty()) s += '.';
      s += member;
    }
    if (index >= 0) s += "[" + std::to_string(index) + "]";
    return s;
  }
};

// The path text is empty only at the root itself, which is then called "root" so that the message
// still names a place.
[[noreturn]] void Fail(const Path& at, const std::string& why) {
  std::string p = at.Text();
  throw WriteError((p.empty() ? std::string("root") : p) + ": " + why);
}

// The declared type of a list's backing array: what .NET names T[] for the element type T.
TypeRef ItemsArrayType(const TypeRef& element) { return ArrayTypeOf(element, ArrayShape::Single, 1); }

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  void Run(const Value& root) {
    const Value::Kind k = root.kind();
    if (k != Value::Kind::Object && k != Value::Kind::List && k != Value::Kind::Array)
      Fail(Path{}, "the root must be an object, a list or an array, not " + Describe(root));
    U8(static_cast<std::uint8_t>(Record::SerializationHeader));
    // Has to equal the id handed to the root below, which holds because nextId_ starts at 1 and
    // nothing has drawn from it yet.
    I32(1);   // root id
    I32(-1);  // header id, as the formatter writes it
    // Major, then minor version of the format.
    I32(1);
    I32(0);
    const std::int32_t rootId = nextId_++;
    WriteObject(root, rootId, Path{});
    // Objects referenced from members are written after their referrer, in the order they were referenced.
    while (!queue_.empty()) {
      // Moved out before the pop, since writing this object may push more entries, and because
      // at.root is only a view of p.path: p has to live until the end of the iteration.
      Pending p = std::move(queue_.front());
      queue_.pop_front();
      Path at;
      at.root = p.path;
      if (p.listItems) {
        WriteListItems(*p.value->AsList(), p.id, at);
      } else {
        WriteObject(*p.value, p.id, at);
      }
    }
    U8(static_cast<std::uint8_t>(Record::MessageEnd));
  }

 private:
  struct Pending {
    // Points into the caller's tree, which must stay unchanged until Run returns.
    const Value* value;
    std::int32_t id;
    bool listItems;  // the backing array of a list rather than the list itself
    // Held as text because the Path objects that led here are gone by the time the entry is taken
    // from the queue.
    std::string path;
  };

  // ----- bytes -----

  void U8(std::uint8_t b) { out_.push_back(b); }
  // Lowest byte first, by shifting, so the result does not depend on the byte order of the
  // machine: LE(0x0102, 4) gives 02 01 00 00.
  void LE(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { LE(static_cast<std::uint32_t>(v), 4); }

  void Text(std::string_view s, const Path& at) {
    if (s.size() > 0x7FFFFFFF) Fail(at, "a string longer than 2^31 - 1 bytes");
    if (detail::FirstBadUtf8(s) != s.size()) Fail(at, "a string that is not valid UTF-8");
    // The length counts bytes, not characters, and goes out seven bits at a time, lowest first,
    // with the high bit set while more follow. For 300 the first byte is AC (the cast drops the
    // higher bits), n becomes 2, and the second byte is 02. An empty string is a single 0.
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<std::uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // Writes the bare value with no type code, so the reader must already know the type from the
  // class metadata, the array header or a type byte written just before.
  void RawPrimitive(const Primitive& p, const Path& at) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            U8(v ? 1 : 0);
          } else if constexpr (std::is_same_v<T, Char>) {
            // Half of a surrogate pair has no UTF-8 form. The char is written without a length, so
            // its own first byte has to tell the reader how many bytes it takes.
            if (v.code >= 0xD800 && v.code <= 0xDFFF) Fail(at, "a lone surrogate char cannot be written");
            std::string s;
            detail::AppendUtf8(s, v.code);
            out_.insert(out_.end(), s.begin(), s.end());
          } else if constexpr (std::is_same_v<T, Decimal>) {
            if (!detail::IsDecimalText(v.text)) Fail(at, "\"" + v.text + "\" is not a decimal number");
            Text(v.text, at);
          } else if constexpr (std::is_same_v<T, TimeSpan>) {
            LE(static_cast<std::uint64_t>(v.ticks), 8);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            LE(v.raw, 8);
          } else if constexpr (std::is_same_v<T, float>) {
            std::uint32_t bits;
            // Copies the bit pattern instead of converting the number, so negative zero and NaN
            // payloads survive.
            std::memcpy(&bits, &v, 4);
            LE(bits, 4);
          } else if constexpr (std::is_same_v<T, double>) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, 8);
            LE(bits, 8);
          } else {
            // Going through the unsigned type of the same width keeps the two's complement bits: a
            // 16-bit -2 becomes FFFE and is written as FE FF.
            LE(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), sizeof(T));
          }
        },
        p);
  }

  // ----- types and libraries -----

  std::int32_t LibraryId(const std::string& name) {
    // Zero stands for a library not written yet. The callers avoid it by running NeedLibrary or
    // NeedLibraries before they ask for an id.
    auto it = libraries_.find(name);
    return it == libraries_.end() ? 0 : it->second;
  }

  // Writes a BinaryLibrary record for `name` unless one has been written.
  void NeedLibrary(const std::string& name, const Path& at) {
    if (libraries_.count(name)) return;
    if (name.empty()) Fail(at, "a class with an empty library name");
    // Drawn from the same counter as object ids. A root with id 1 whose library is new makes that
    // library 2, and the next object or string gets 3 or higher.
    const std::int32_t id = nextId_++;
    libraries_.emplace(name, id);
    U8(static_cast<std::uint8_t>(Record::BinaryLibrary));
    I32(id);
    Text(name, at);
  }

  void NeedLibraries(const TypeRef& t, const Path& at) {
    if (t.kind == BinaryType::Class) NeedLibrary(t.library, at);
  }

  std::uint8_t TypeCode(const TypeRef& t) { return static_cast<std::uint8_t>(t.kind); }

  // The details that follow a type code; the kinds under default are fully described by the code
  // alone. For a class, NeedLibraries must have run first, or the library id would come out as 0.
  void TypeInfo(const TypeRef& t, const Path& at) {
    switch (t.kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass:
        if (t.className.empty()) Fail(at, "a system class type without a name");
        Text(t.className, at);
        break;
      case BinaryType::Class:
        if (t.className.empty()) Fail(at, "a class type without a name");
        Text(t.className, at);
        I32(LibraryId(t.library));
        break;
      default: break;
    }
  }

  // Metadata already written, by class name: the library and member layout of each, and the object that carries it.
  struct Written {
    std::string library;
    std::vector<std::string> names;
    std::vector<TypeRef> types;
    std::int32_t id;
  };

  // A match needs the same library and the same member names and types in the same order. Objects
  // of one class name that differ in any of these get metadata of their own, so one name can have
  // several entries.
  const Written* FindMetadata(const std::vector<Written>& list, const std::string& lib,
                              const std::vector<std::string_view>& names, const std::vector<const TypeRef*>& types) {
    for (const Written& w : list) {
      if (w.library != lib || w.names.size() != names.size()) continue;
      bool same = true;
      for (std::size_t i = 0; same && i < names.size(); ++i) same = w.names[i] == names[i] && w.types[i] == *types[i];
      if (same) return &w;
    }
    return nullptr;
  }

  // The class record header: metadata the first time, ClassWithId after.
  void ClassHeader(std::int32_t id, const std::string& cls, const std::string& lib,
                   const std::vector<std::string_view>& names, const std::vector<const TypeRef*>& types,
                   const Path& at) {
    if (cls.empty()) Fail(at, "an object without a class name");
    // Creates an empty list the first time a class name is seen. The reference stays good because
    // nothing called below adds to metadata_.
    std::vector<Written>& sameName = metadata_[cls];
    if (const Written* w = FindMetadata(sameName, lib, names, types)) {
      U8(static_cast<std::uint8_t>(Record::ClassWithId));
      I32(id);
      // The id of the earlier object that carried the metadata, not an id of the class.
      I32(w->id);
      return;
    }
    // A library is a record of its own and cannot sit inside another, so the libraries of the
    // class and of its member types have to go out before the class record's first byte.
    if (!lib.empty()) NeedLibrary(lib, at);
    for (const TypeRef* t : types) NeedLibraries(*t, at);
    Written w{lib, {}, {}, id};
    w.names.reserve(names.size());
    w.types.reserve(types.size());
    // Deep copies, because the views and pointers passed in do not last: WriteList's point at its
    // own locals, and WriteClass refills its vectors for the next object.
    for (std::size_t i = 0; i < names.size(); ++i) {
      w.names.emplace_back(names[i]);
      w.types.push_back(*types[i]);
    }
    sameName.push_back(std::move(w));
    U8(static_cast<std::uint8_t>(lib.empty() ? Record::SystemClassWithMembersAndTypes
                                             : Record::ClassWithMembersAndTypes));
    I32(id);
    Text(cls, at);
    I32(static_cast<std::int32_t>(names.size()));
    for (std::string_view n : names) Text(n, at);
    // All type codes come first, then all details, in two passes. For an Int32, a String and a
    // Class member that is three codes, then the Int32's primitive code, nothing for the String,
    // and the class name with its library id.
    for (const TypeRef* t : types) U8(TypeCode(*t));
    for (const TypeRef* t : types) TypeInfo(*t, at);
    if (!lib.empty()) I32(LibraryId(lib));
  }

  // ----- objects -----

  void WriteObject(const Value& v, std::int32_t id, const Path& at) {
    switch (v.kind()) {
      case Value::Kind::Object: WriteClass(*v.AsObject(), id, at); break;
      case Value::Kind::List: WriteList(*v.AsList(), v, id, at); break;
      case Value::Kind::Array: WriteArray(*v.AsArray(), id, at); break;
      default: Fail(at, "only objects, lists and arrays are written as records");
    }
  }

  void WriteClass(const Object& o, std::int32_t id, const Path& at) {
    // Shared scratch vectors, reusable because WriteClass is never nested: objects found in
    // members are queued, not written from within this call.
    names_.clear();
    types_.clear();
    for (const Member& m : o.members) {
      if (m.name.empty()) Fail(at, "a member without a name in class " + o.className);
      names_.push_back(m.name);
      types_.push_back(&m.type);
    }
    ClassHeader(id, o.className, o.library, names_, types_, at);
    // Values carry no names, so they must follow in exactly the member order the header declared.
    for (const Member& m : o.members) {
      Path here{&at, m.name};
      MemberValue(m.type, m.value, here);
    }
  }

  void WriteList(const List& l, const Value& holder, std::int32_t id, const Path& at) {
    // Ensures that the spare count in WriteListItems cannot go below zero, and that the item count
    // fits the Int32 written for _size.
    if (l.capacity < 0 || static_cast<std::size_t>(l.capacity) < l.items.size())
      Fail(at, "a list of " + std::to_string(l.items.size()) + " items with capacity " + std::to_string(l.capacity));
    const TypeRef itemsType = ItemsArrayType(l.element);
    static const TypeRef kInt32 = TypeRef::Of(PrimitiveType::Int32);
    const std::vector<std::string_view> names{"_items", "_size", "_version"};
    const std::vector<const TypeRef*> types{&itemsType, &kInt32, &kInt32};
    ClassHeader(id, ListClassName(l.element), std::string(), names, types, at);
    // Taken after the header, which may itself have used up ids for libraries.
    const std::int32_t itemsId = nextId_++;
    U8(static_cast<std::uint8_t>(Record::MemberReference));
    I32(itemsId);
    // Queues the list's own Value a second time, flagged so that Run writes its items and not the
    // list again.
    queue_.push_back(Pending{&holder, itemsId, true, at.Text()});
    // Declared as Int32 in the metadata, so both are bare values without a record byte.
    I32(static_cast<std::int32_t>(l.items.size()));
    I32(l.version);
  }

  // The backing array of a list: the items, then nulls or zeros up to the capacity.
  void WriteListItems(const List& l, std::int32_t id, const Path& at) {
    const std::uint32_t spare = static_cast<std::uint32_t>(l.capacity) - static_cast<std::uint32_t>(l.items.size());
    ArrayHead(l.element, ArrayShape::Single, {l.capacity}, {}, id, at);
    // Primitive arrays have no null records, so the spare slots are filled with one zero value
    // each. Otherwise the spare slots join the last run of nulls: items {a, null} with capacity 4
    // give a, then one run of 3.
    if (l.element.kind == BinaryType::Primitive) {
      PrimitiveElements(l.element.primitive, l.items, at);
      const Primitive zero = DefaultOf(l.element.primitive);
      for (std::uint32_t i = 0; i < spare; ++i) RawPrimitive(zero, at);
    } else {
      Elements(l.element, l.items, spare, at);
    }
  }

  void WriteArray(const Array& a, std::int32_t id, const Path& at) {
    const bool rectangular = a.shape == ArrayShape::Rectangular || a.shape == ArrayShape::RectangularOffset;
    // Relies on the numbering of the shapes: those with offsets come last, starting at
    // SingleOffset.
    const bool offset = a.shape >= ArrayShape::SingleOffset;
    // The shape is written to the stream as a plain byte, so a value outside the enum has to be
    // stopped here.
    if (static_cast<std::uint8_t>(a.shape) > 5) Fail(at, "an unknown array shape");
    if (a.lengths.empty() || a.lengths.size() > 32 || (!rectangular && a.lengths.size() != 1))
      Fail(at, "an array of rank " + std::to_string(a.lengths.size()) + " does not fit its shape");
    if (offset ? a.lowerBounds.size() != a.lengths.size() : !a.lowerBounds.empty())
      Fail(at, "an array needs one lower bound per rank exactly when its shape has offsets");
    std::uint64_t total = 1;
    for (std::int32_t n : a.lengths) {
      if (n < 0) Fail(at, "a negative array length");
      // Cannot overflow: the total so far and n are both below 2^31, so the product fits in 64
      // bits before it is checked. Lengths {2, 3} call for 6 elements, and a zero length calls for
      // none.
      total *= static_cast<std::uint64_t>(n);
      if (total > 0x7FFFFFFF) Fail(at, "an array of more than 2^31 - 1 elements");
    }
    if (total != a.elements.size())
      Fail(at, "an array whose lengths make " + std::to_string(total) + " elements holds " +
                   std::to_string(a.elements.size()));
    ArrayHead(a.element, a.shape, a.lengths, a.lowerBounds, id, at);
    if (a.element.kind == BinaryType::Primitive) {
      PrimitiveElements(a.element.primitive, a.elements, at);
    } else {
      Elements(a.element, a.elements, 0, at);
    }
  }

  void ArrayHead(const TypeRef& element, ArrayShape shape, const std::vector<std::int32_t>& lengths,
                 const std::vector<std::int32_t>& lowerBounds, std::int32_t id, const Path& at) {
    // The short records have no room for a shape, a rank, lower bounds or a class name, so only a
    // plain one-dimensional array of primitives, strings or objects can use them.
    if (shape == ArrayShape::Single && lengths.size() == 1) {
      if (element.kind == BinaryType::Primitive) {
        U8(static_cast<std::uint8_t>(Record::ArraySinglePrimitive));
        I32(id);
        I32(lengths[0]);
        U8(static_cast<std::uint8_t>(element.primitive));
        return;
      }
      if (element.kind == BinaryType::String || element.kind == BinaryType::Object) {
        U8(static_cast<std::uint8_t>(element.kind == BinaryType::String ? Record::ArraySingleString
                                                                         : Record::ArraySingleObject));
        I32(id);
        I32(lengths[0]);
        return;
      }
    }
    // Must precede the record byte, as TypeInfo below writes the id of the library.
    NeedLibraries(element, at);
    U8(static_cast<std::uint8_t>(Record::BinaryArray));
    I32(id);
    U8(static_cast<std::uint8_t>(shape));
    I32(static_cast<std::int32_t>(lengths.size()));
    for (std::int32_t n : lengths) I32(n);
    // Empty for shapes without offsets, in which case the format expects no bounds at all.
    for (std::int32_t b : lowerBounds) I32(b);
    U8(TypeCode(element));
    TypeInfo(element, at);
  }

  void PrimitiveElements(PrimitiveType type, const std::vector<Value>& items, const Path& at) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Primitive* p = items[i].AsPrimitive();
      // The elements lie back to back without type codes, so a single one of another width would
      // shift everything the reader takes after it.
      if (!p || TypeOf(*p) != type) {
        Path here{&at, {}, static_cast<std::int64_t>(i)};
        Fail(here, std::string("declared ") + PrimitiveName(type) + " but holds " + Describe(items[i]));
      }
      RawPrimitive(*p, at);
    }
  }

  // Expects n to be at least 1; callers test for that. A count of 255 still fits the one-byte
  // form, while 256 would wrap to 0 there and so takes the four-byte one.
  void NullRun(std::uint32_t n) {
    if (n == 1) {
      U8(static_cast<std::uint8_t>(Record::ObjectNull));
    } else if (n < 256) {
      U8(static_cast<std::uint8_t>(Record::ObjectNullMultiple256));
      U8(static_cast<std::uint8_t>(n));
    } else {
      U8(static_cast<std::uint8_t>(Record::ObjectNullMultiple));
      I32(static_cast<std::int32_t>(n));
    }
  }

  // Elements of an array of non-primitives, then `trailingNulls` more nulls; consecutive nulls become runs.
  void Elements(const TypeRef& element, const std::vector<Value>& items, std::uint32_t trailingNulls,
                const Path& at) {
    std::uint32_t nulls = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].IsNull()) {
        ++nulls;
        continue;
      }
      // The pending run has to go out before the value, or later elements would land at the wrong
      // index: {a, null, null, b} becomes a, a run of 2, b.
      if (nulls) NullRun(nulls), nulls = 0;
      Path here{&at, {}, static_cast<std::int64_t>(i)};
      SlotValue(element, items[i], here);
    }
    // Added to the nulls that end the items, so that both are written as one run.
    nulls += trailingNulls;
    if (nulls) NullRun(nulls);
  }

  // A member declared primitive is written bare, without a record byte. The dereference depends on
  // Fits having refused values that are not primitives. Null members are written one by one,
  // unlike those in arrays, which are gathered into runs.
  void MemberValue(const TypeRef& declared, const Value& v, const Path& at) {
    if (declared.kind == BinaryType::Primitive) {
      std::string why;
      if (!Fits(declared, v, why)) Fail(at, why);
      RawPrimitive(*v.AsPrimitive(), at);
      return;
    }
    if (v.IsNull()) {
      U8(static_cast<std::uint8_t>(Record::ObjectNull));
      return;
    }
    SlotValue(declared, v, at);
  }

  // A non-null value in a member or element position that holds records.
  void SlotValue(const TypeRef& declared, const Value& v, const Path& at) {
    std::string why;
    if (!Fits(declared, v, why)) Fail(at, why);
    switch (v.kind()) {
      case Value::Kind::Null: U8(static_cast<std::uint8_t>(Record::ObjectNull)); return;
      case Value::Kind::Primitive: {
        const Primitive& p = *v.AsPrimitive();
        // The declared type does not say which primitive is held, so its type code goes along with
        // the value.
        U8(static_cast<std::uint8_t>(Record::MemberPrimitiveTyped));
        U8(static_cast<std::uint8_t>(TypeOf(p)));
        RawPrimitive(p, at);
        return;
      }
      case Value::Kind::String: {
        const std::string& s = *v.AsString();
        // Strings are shared by text across the whole stream: the first use is written in place
        // and takes an id, and an equal one later costs only a reference.
        auto it = strings_.find(s);
        if (it != strings_.end()) {
          U8(static_cast<std::uint8_t>(Record::MemberReference));
          I32(it->second);
          return;
        }
        const std::int32_t id = nextId_++;
        strings_.emplace(s, id);
        U8(static_cast<std::uint8_t>(Record::BinaryObjectString));
        I32(id);
        Text(s, at);
        return;
      }
      default: {
        // Draws a new id for each visit, even if an equal object was written before. Queuing
        // instead of recursing also keeps the call depth from growing with the depth of the tree.
        const std::int32_t id = nextId_++;
        U8(static_cast<std::uint8_t>(Record::MemberReference));
        I32(id);
        // The path is turned into text now, for every queued object, while the Path chain on the
        // stack still exists.
        queue_.push_back(Pending{&v, id, false, at.Text()});
        return;
      }
    }
  }

  std::vector<std::uint8_t>& out_;
  // Starts at 1 to agree with the root id in the header, and only grows, so ids are never reused
  // within a stream.
  std::int32_t nextId_ = 1;
  std::unordered_map<std::string, std::int32_t> libraries_;
  std::unordered_map<std::string, std::vector<Written>> metadata_;
  std::unordered_map<std::string, std::int32_t> strings_;
  std::deque<Pending> queue_;
  // Views and pointers into the object being written, valid only until WriteClass is next called.
  std::vector<std::string_view> names_;
  std::vector<const TypeRef*> types_;
};

}  // namespace

void WriteTo(const Value& root, std::vector<std::uint8_t>& out) {
  // Remembers where the caller's own bytes end, as the buffer may already hold data.
  const std::size_t start = out.size();
  try {
    Writer(out).Run(root);
  } catch (...) {
    // Catches everything, running out of memory included, so that half a stream is never left
    // behind. With 100 bytes in the buffer at the start, a failure leaves those 100 bytes, and the
    // exception passes on unchanged.
    out.resize(start);
    throw;
  }
}

std::vector<std::uint8_t> Write(const Value& root) {
  std::vector<std::uint8_t> out;
  WriteTo(root, out);
  return out;
}

}  // namespace engine::nrbf
