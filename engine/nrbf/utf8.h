// Vaulter engine — the UTF-8 checks the stream's strings and chars need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::nrbf::detail {

/// Length of the well-formed UTF-8 sequence at the start of `s` (no overlongs, no surrogates, at most U+10FFFF),
/// with its code point in `cp`; 0 when `s` does not start with one.
std::size_t DecodeUtf8(std::string_view s, char32_t& cp);

/// Offset of the first byte that is not part of well-formed UTF-8, or s.size() when all of it is.
std::size_t FirstBadUtf8(std::string_view s);

/// Appends the UTF-8 form of a code point (the caller passes a valid one).
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine::nrbf::detail
