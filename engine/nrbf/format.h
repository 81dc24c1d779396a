// Vaulter engine — record numbers and limits of the MS-NRBF stream, shared by the reader and the writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::nrbf::detail {

/// RecordTypeEnumeration. Numbers not listed here (method calls, untyped classes) are rejected by the reader.
enum class Record : std::uint8_t {
  SerializationHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

/// Name of a record number for messages ("ClassWithMembersAndTypes"), or nullptr for an unknown number.
const char* RecordName(std::uint8_t code);

/// Whether `text` is a decimal in the stream's invariant form: an optional minus, digits, an optional fraction.
bool IsDecimalText(std::string_view text);

/// Bytes a primitive of the given type takes in the stream; 0 for the variable-length ones (Char, Decimal).
std::size_t PrimitiveSize(std::uint8_t type);

}  // namespace engine::nrbf::detail
