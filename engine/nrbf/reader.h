// Vaulter engine — reading a .NET binary-formatter stream (MS-NRBF) into a value tree.
//
// Reads every record the .NET/mono BinaryFormatter writes for plain serialisable classes: the header, library
// records, classes with members and types (and ClassWithId, which reuses earlier metadata), strings, boxed
// primitives, member references, nulls and null runs, single-dimension primitive/object/string arrays, general
// (jagged, rectangular, offset) arrays, and the message end. The generic List`1 class becomes a nrbf::List.
//
// The reader treats its input as hostile:
// - it never reads past the end, and every error names what is wrong and the byte offset where it was found;
// - claimed lengths are checked against the bytes left before anything is allocated, and the tree it builds may not
//   grow beyond a fixed multiple of the input (a string referenced a million times is refused, not copied);
// - references must resolve, may not form a cycle, and an object other than a string may be referenced only once
//   (the value tree has no shared nodes);
// - nesting is limited (kMaxDepth), so a deep chain cannot exhaust the stack;
// - untyped class records, method-call records, unknown record numbers and bytes after the message end are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/nrbf/value.h"

namespace engine::nrbf {

/// A stream that cannot be read. what() reads "byte <offset>: <reason>".
class ReadError : public std::runtime_error {
 public:
  ReadError(std::size_t offset, const std::string& reason);
  std::size_t offset() const { return offset_; }
  const std::string& reason() const { return reason_; }

 private:
  std::size_t offset_;
  std::string reason_;
};

/// Deepest nesting of objects, lists and arrays the reader accepts.
inline constexpr int kMaxDepth = 200;

/// The root object of the stream. Throws ReadError.
Value Read(std::span<const std::uint8_t> bytes);

/// Same as Read, without exceptions: on failure returns false and sets `error` to ReadError::what().
bool TryRead(std::span<const std::uint8_t> bytes, Value& out, std::string& error);

}  // namespace engine::nrbf
