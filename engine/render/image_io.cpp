/*
 * Reads PNG files into RGBA pixels and writes them back, with stb doing the coding and the files
 * helpers the disk access. Both functions return false on failure and fill error when the caller
 * passed one.
 */
#include "engine/render/image_io.h"

#include <cerrno>
#include <cstring>

#include "engine/core/file_util.h"
#include "engine/core/picture_limits.h"

// The stb implementations are compiled here, once, and kept private to this file: other modules link Debian's
// libstb, whose exported symbols must not meet a second copy.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Leaves out untouched unless the whole picture was decoded.
bool LoadPng(const std::string& path, Image* out, std::string* error) {
  std::string why;
  auto bytes = files::ReadLimited(path, pictures::kMaxFileBytes, &why);
  if (!bytes) {
    if (error) *error = why;
    return false;
  }
  *bytes = pictures::WithoutUnsafePngChunks(std::move(*bytes));
  int w = 0, h = 0, channels = 0;
  const auto* raw = reinterpret_cast<const stbi_uc*>(bytes->data());
  // Reads just the header, so a picture of refused size is turned away before memory is spent on
  // its pixels. If the header cannot be read, the full decode below reports the failure.
  if (stbi_info_from_memory(raw, static_cast<int>(bytes->size()), &w, &h, &channels)) {
    if (std::string problem = pictures::SizeProblem(path, w, h); !problem.empty()) {
      if (error) *error = problem;
      return false;
    }
  }
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                        static_cast<int>(bytes->size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = path + ": not a readable PNG (" + stbi_failure_reason() + ")";
    return false;
  }
  out->width = w;
  out->height = h;
  // Copies the pixels before stb's buffer is freed; a 2 by 3 picture takes 24 bytes.
  out->rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = path + ": the picture is empty or its size does not match its pixels";
    return false;
  }
  std::string png;
  // Captures nothing, so it converts to the plain function pointer stb wants; the string arrives
  // through ctx.
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  // Rows are packed, so the stride is width * 4. Encoding finishes in memory before the file is
  // touched.
  if (!stbi_write_png_to_func(sink, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = path + ": PNG encoding failed";
    return false;
  }
  std::string why;
  if (!files::WriteAtomic(path, png, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace engine
