/*
 * Maps record numbers to names and primitive types to widths, and checks the text of decimals, in
 * three functions that share no state.
 */
#include "engine/nrbf/format.h"

#include <iterator>

namespace engine::nrbf::detail {

const char* RecordName(std::uint8_t code) {
  static constexpr const char* kNames[] = {
      "SerializationHeader",
      "ClassWithId",
      "SystemClassWithMembers",
      "ClassWithMembers",
      "SystemClassWithMembersAndTypes",
      "ClassWithMembersAndTypes",
      "BinaryObjectString",
      "BinaryArray",
      "MemberPrimitiveTyped",
      "MemberReference",
      "ObjectNull",
      "MessageEnd",
      "BinaryLibrary",
      "ObjectNullMultiple256",
      "ObjectNullMultiple",
      "ArraySinglePrimitive",
      "ArraySingleObject",
      "ArraySingleString",
  };
  // The number itself is the index, so the order of the names must follow the Record enum; 18 to
  // 20 have no entry and end at nullptr.
  if (code < std::size(kNames)) return kNames[code];
  if (code == 21) return "MethodCall";
  if (code == 22) return "MethodReturn";
  return nullptr;
}

bool IsDecimalText(std::string_view t) {
  std::size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
  std::size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    std::size_t frac = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++frac;
    // A point needs a digit on both sides: "-12.50" passes, "5." stops here and ".5" fails the
    // digits test below.
    if (!frac) return false;
  }
  return digits > 0 && i == t.size();
}

std::size_t PrimitiveSize(std::uint8_t type) {
  switch (type) {
    case 1:   // Boolean
    case 2:   // Byte
    case 10:  // SByte
      return 1;
    case 7:   // Int16
    case 14:  // UInt16
      return 2;
    case 8:   // Int32
    case 11:  // Single
    case 15:  // UInt32
      return 4;
    case 6:   // Double
    case 9:   // Int64
    case 12:  // TimeSpan
    case 13:  // DateTime
    case 16:  // UInt64
      return 8;
    // Numbers that are no primitive type land here as well, so 0 alone does not prove a
    // variable-length type.
    default:  // Char (UTF-8, 1-3 bytes), Decimal (length-prefixed text)
      return 0;
  }
}

}  // namespace engine::nrbf::detail
