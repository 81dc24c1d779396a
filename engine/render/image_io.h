// Vaulter render — reading and writing PNG pictures (textures, sky gradients, screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// An RGBA8 picture, rows from the top down, straight alpha.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
};

/// Reads a PNG (any channel count becomes RGBA8). False with a reason naming the file on failure.
bool LoadPng(const std::string& path, Image* out, std::string* error);
/// Writes a PNG atomically (a temporary file renamed over the target). False with a reason on failure.
bool WritePng(const std::string& path, const Image& image, std::string* error);

}  // namespace engine
