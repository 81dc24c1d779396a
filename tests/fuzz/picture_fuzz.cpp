// Pictures from any bytes, through both readers (panel sprites and textures): decoded within the size bounds or
// refused with the file's name.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/debug.h"
#include "engine/core/picture_limits.h"
#include "engine/render/image_io.h"
#include "engine/ui/sprite.h"
#include "tests/fuzz/fuzz_check.h"

// Writes the input to a temporary PNG file and tries it with two picture readers in turn. A
// picture that loads must keep within the side limit, and a refused one must leave a message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Set up once per process; the process id in the name keeps parallel runs from overwriting each
  // other's file.
  static const std::string stem = [] {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    return (std::filesystem::temp_directory_path() / ("vaulter-picture-fuzz-" + std::to_string(::getpid()))).string();
  }();
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // LoadPng opens the file.
  std::ofstream(stem + ".png", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  engine::Image image;
  if (engine::LoadPng(stem + ".png", &image, &error)) {
    FUZZ_CHECK(image.width <= engine::pictures::kMaxSide && image.height <= engine::pictures::kMaxSide, "bounded");
    FUZZ_CHECK(image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4, "whole pixels");
  } else {
    FUZZ_CHECK(error.rfind(stem + ".png", 0) == 0, "the message names the file");
  }
  // Otherwise the first reader's message could satisfy the second reader's check.
  error.clear();
  if (auto sprite = engine::ui::Sprite::LoadFromFile(stem, &error)) {
    FUZZ_CHECK(sprite->textureWidth() <= engine::pictures::kMaxSide && sprite->textureHeight() <= engine::pictures::kMaxSide, "bounded");
  } else {
    FUZZ_CHECK(!error.empty(), "a refused picture says why");
  }
  return 0;
}
