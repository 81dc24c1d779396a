// Hand-assembles MS-NRBF streams byte by byte, for tests that need streams our writer never produces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nrbf_bytes {

struct Stream {
  std::vector<std::uint8_t> b;

  Stream& u8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& i32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  /// A length-prefixed string.
  Stream& str(const std::string& s) { return len(static_cast<std::uint32_t>(s.size())).raw(s); }
  /// Only the 7-bit length prefix (for lengths that lie).
  Stream& len(std::uint32_t n) {
    while (n >= 0x80) {
      b.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    b.push_back(static_cast<std::uint8_t>(n));
    return *this;
  }
  Stream& raw(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }

  // ----- records -----
  Stream& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Stream& library(std::int32_t id, const std::string& name) { return u8(12).i32(id).str(name); }
  Stream& end() { return u8(11); }
  Stream& null() { return u8(10); }
  Stream& ref(std::int32_t id) { return u8(9).i32(id); }
  Stream& string(std::int32_t id, const std::string& s) { return u8(6).i32(id).str(s); }
  /// ClassWithMembersAndTypes whose members are all Object-typed (values follow as records).
  Stream& objectClass(std::int32_t id, const std::string& name, const std::vector<std::string>& members,
                      std::int32_t lib) {
    u8(5).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) str(m);
    for (std::size_t i = 0; i < members.size(); ++i) u8(2);
    return i32(lib);
  }
  /// ClassWithMembersAndTypes with one Int32 member.
  Stream& intClass(std::int32_t id, const std::string& name, const std::string& member, std::int32_t lib) {
    return u8(5).i32(id).str(name).i32(1).str(member).u8(0).u8(8).i32(lib);
  }
};

}  // namespace nrbf_bytes
