// Vaulter engine — how large a picture the game reads.
//
// A PNG file of a few kilobytes can declare 16000x16000 pixels (a gigabyte once decoded). Every reader checks the file
// size and the declared size against these bounds before decoding; the game's own pictures are at most 1280x720.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::pictures {

inline constexpr size_t kMaxFileBytes = 32u << 20;
inline constexpr int kMaxSide = 4096;

/// Empty when a picture of w x h may be decoded; otherwise why not, naming `file`.
inline std::string SizeProblem(const std::string& file, int w, int h) {
  if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) return {};
  return file + ": the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
         std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide) + " allowed";
}

/// A PNG's bytes without what the decoder mishandles, anything else as it is: empty IDAT chunks (they carry no pixels,
/// but the decoder copies them out of a buffer it never made: a null pointer), and a chunk that claims more bytes than
/// the file has left or a last piece too short to be a chunk, with everything after it (the decoder grows its buffer
/// to the claimed size before it reads, so a few hundred bytes could ask for gigabytes; the file is broken there).
inline std::string WithoutUnsafePngChunks(std::string bytes) {
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) return bytes;
  size_t at = 8;
  while (at + 12 <= bytes.size()) {  // length, type, data, check sum
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const uint32_t length = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
    if (length == 0 && bytes.compare(at + 4, 4, "IDAT") == 0) {
      bytes.erase(at, 12);
      continue;
    }
    if (length > bytes.size() - at - 12) break;
    at += 12 + length;
  }
  bytes.resize(at);  // a chunk too long for what is left, or a piece too short to be a chunk
  return bytes;
}

}  // namespace engine::pictures
