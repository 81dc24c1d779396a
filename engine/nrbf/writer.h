// Vaulter engine — writing a value tree as a .NET binary-formatter stream (MS-NRBF).
//
// The output is what the .NET/mono BinaryFormatter itself writes for the same object graph, so the original game
// (and mono, in our tests) reads our files:
// - the header with root id 1, then the root object, then every referenced object in the order it was referenced;
// - a library record before the first record that needs it; the first object of a class carries its metadata
//   (ClassWithMembersAndTypes, or SystemClassWithMembersAndTypes for runtime classes), later ones reuse it
//   (ClassWithId);
// - strings inline at their first use, later uses of an equal text as a reference;
// - a List as System.Collections.Generic.List`1[[T, library]] with _items sized to the capacity, _size, _version;
// - arrays as ArraySinglePrimitive / ArraySingleString / ArraySingleObject when they can be, BinaryArray otherwise;
//   runs of nulls as ObjectNull (1), ObjectNullMultiple256 (2-255) or ObjectNullMultiple (256 and more).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/nrbf/value.h"

namespace engine::nrbf {

/// A tree that cannot be written: a member whose value does not fit its declared type, a list with more items than
/// capacity, an array whose elements do not match its lengths, a root that is not an object, list or array.
/// what() names the path of the offending value ("PlayerDataSerializeable.CarsList[2].Speed: ...").
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The stream for `root`. Throws WriteError.
std::vector<std::uint8_t> Write(const Value& root);

/// Appends the stream for `root` to `out` (which is not cleared), so callers can reuse one buffer.
void WriteTo(const Value& root, std::vector<std::uint8_t>& out);

}  // namespace engine::nrbf
