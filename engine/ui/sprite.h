// Vaulter UI — sprites: pictures for images, loaded from PNG files under assets/.
//
// Resources::LoadAsset<Sprite>("UI/Sprites/coin") reads assets/UI/Sprites/coin.png (cached). A file next to it,
// "coin.json", may give the nine-slice border in pixels: { "border": [left, bottom, right, top] }.
// Loading reads only the picture's size; the pixels are decoded the first time something reads them (the UI
// renderer's upload, a hit test on the picture's alpha), so a headless run never decodes a picture. They then stay
// in memory (straight alpha, rows bottom-up); the UI renderer uploads a premultiplied copy to the GPU.
//
// In a template an Image names its sprite by resource path: "sprite": "UI/Sprites/coin" (null for none).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine::ui {

class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  /// A sprite over RGBA8 pixels in rows from the bottom up (straight alpha).
  static std::shared_ptr<Sprite> Create(int width, int height, std::vector<uint8_t> rgbaBottomUp,
                                        std::string path = {});
  /// Resources::LoadAsset hook: reads <fullPath>.png and the optional <fullPath>.json.
  static std::shared_ptr<Sprite> LoadFromFile(const std::string& fullPathWithoutExtension, std::string* error);

  /// Decodes a PNG file into straight-alpha RGBA rows bottom-up, within the picture size limits. `width` and
  /// `height` at -1 take any size (and return it); others ask for that size, and a file that differs is refused.
  /// False with a reason when it does not decode. Safe on any thread.
  static bool DecodePng(const std::string& png, int* width, int* height, std::vector<uint8_t>* bottomUp,
                        std::string* reason);

  /// Resource path it was loaded from ("UI/Sprites/coin"); empty for sprites made in code.
  const std::string& path() const { return path_; }
  int textureWidth() const { return width_; }
  int textureHeight() const { return height_; }
  /// The sprite's area of its texture in pixels (the whole picture).
  Rect rect() const { return Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)); }
  /// Nine-slice border in pixels: x left, y bottom, z right, w top.
  Vector4 border;
  /// Pixels per canvas unit; SetNativeSize divides by it.
  float pixelsPerUnit = 1.0f;

  /// Straight-alpha RGBA8, rows bottom-up (decoded on the first call; a file that no longer decodes is logged
  /// with its name and reads as clear pixels).
  const std::vector<uint8_t>& pixels() const {
    if (!pendingFile_.empty()) Decode();
    return pixels_;
  }
  /// Frees the decoded pixels of a picture read from a file, once the renderer holds its own copy on the GPU; the
  /// next read decodes the file again. Sprites made or changed in code keep theirs (there is no file to go back to).
  void ReleasePixels() const;
  /// True while the pixels are decoded in memory.
  bool decoded() const { return pendingFile_.empty(); }
  /// True when every pixel is fully opaque (so the picture hides what is beneath it). Known once the pixels have
  /// been decoded, and kept when they are released; false before the first decode.
  bool opaque() const { return opaque_; }
  /// Colour at pixel (x, y) counted from the bottom-left; clear outside the picture.
  Color GetPixel(int x, int y) const;
  /// Bilinear colour at texture coordinates (0…1 each, clamped to the edge pixels).
  Color GetPixelBilinear(float u, float v) const;

  /// Bumped when the pixels change, so the renderer re-uploads.
  uint64_t version() const { return version_; }
  /// Identifies the sprite to the renderer's texture cache.
  uint64_t uid() const { return uid_; }
  void SetPixels(int width, int height, std::vector<uint8_t> rgbaBottomUp);

 private:
  Sprite() = default;
  void Decode() const;
  std::string path_;
  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable std::string pendingFile_;  // the PNG whose pixels are not decoded yet
  mutable bool opaque_ = false;
  std::string file_;                 // the PNG the pixels came from; empty once code set them
  uint64_t version_ = 1;
  uint64_t uid_ = 0;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine::ui

namespace engine {

/// A sprite field is written as its resource path. A path that does not load is an error naming the path.
template <>
struct FieldCodec<std::shared_ptr<ui::Sprite>> {
  static std::string Check(const Json& j) {
    return (j.is_null() || j.is_string()) ? "" : "expected a sprite resource path (string) or null, got " + detail::JsonTypeName(j);
  }
  static void Read(const Json& j, std::shared_ptr<ui::Sprite>& v, LoadContext& ctx);
  static Json Write(const std::shared_ptr<ui::Sprite>& v, SaveContext&) {
    return (!v || v->path().empty()) ? Json(nullptr) : Json(v->path());
  }
};

}  // namespace engine
