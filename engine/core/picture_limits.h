// Vaulter engine — how large a picture the game reads.
//
// A PNG file of a few kilobytes can declare 16000x16000 pixels (a gigabyte once decoded). Every reader checks the file
// size and the declared size against these bounds before decoding; the game's own pictures are at most 1280x720.
#pragma once

#include <cstddef>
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

}  // namespace engine::pictures
