#include "engine/ui/sprite.h"

#include <stb_image.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/picture_limits.h"
#include "engine/core/prefab.h"
#include "engine/ui/picture_decode_ahead.h"

namespace engine::ui {

namespace {
uint64_t NextUid() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

/// Reads the optional "<name>.json" beside a sprite. Returns false with a message on a malformed file.
bool ReadMetadata(const std::string& file, Sprite& sprite, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // no metadata: a plain picture
  std::stringstream ss;
  ss << in.rdbuf();
  Json j = Json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = file + ": not a JSON object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "border") {
      const Json& b = it.value();
      bool ok = b.is_array() && b.size() == 4;
      for (size_t i = 0; ok && i < 4; ++i) ok = b[i].is_number() && b[i].get<float>() >= 0;
      if (!ok) {
        *error = file + ": border: expected [left, bottom, right, top] in pixels (numbers >= 0)";
        return false;
      }
      sprite.border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
    } else if (key == "pixelsPerUnit") {
      if (!it.value().is_number() || it.value().get<float>() <= 0) {
        *error = file + ": pixelsPerUnit: expected a number > 0";
        return false;
      }
      sprite.pixelsPerUnit = it.value().get<float>();
    } else {
      *error = file + ": unknown key \"" + key + "\"";
      return false;
    }
  }
  return true;
}
/// Every alpha byte of straight RGBA8 pixels at 255 (an empty picture hides nothing).
bool AllOpaque(const std::vector<uint8_t>& rgba) {
  if (rgba.empty()) return false;
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(int width, int height, std::vector<uint8_t> rgbaBottomUp, std::string path) {
  std::shared_ptr<Sprite> s(new Sprite());
  s->uid_ = NextUid();
  s->path_ = std::move(path);
  s->SetPixels(width, height, std::move(rgbaBottomUp));
  return s;
}

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgbaBottomUp) {
  pendingFile_.clear();
  file_.clear();
  if (width < 0 || height < 0 || rgbaBottomUp.size() != static_cast<size_t>(width) * height * 4) {
    // A mismatched buffer would read past its end later; keep the sprite empty instead.
    width = height = 0;
    rgbaBottomUp.clear();
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgbaBottomUp);
  opaque_ = AllOpaque(pixels_);
  ++version_;
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& fullPathWithoutExtension, std::string* error) {
  const std::string png = fullPathWithoutExtension + ".png";
  int w = 0, h = 0, comp = 0;
  // Only the size is read here; the pixels are decoded the first time something reads them (Decode).
  auto bytes = files::ReadLimited(png, pictures::kMaxFileBytes, error);
  if (!bytes) return nullptr;
  *bytes = pictures::WithoutUnsafePngChunks(std::move(*bytes));
  if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()), &w, &h,
                            &comp)) {
    if (std::string problem = pictures::SizeProblem(png, w, h); !problem.empty()) {
      *error = problem;
      return nullptr;
    }
  } else {
    *error = png + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read the picture");
    return nullptr;
  }

  // The resource path is the part below the asset root.
  std::string path = fullPathWithoutExtension;
  const std::string& root = Resources::AssetRoot();
  if (path.rfind(root, 0) == 0) {
    path = path.substr(root.size());
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
  }
  auto sprite = Create(0, 0, {}, path);
  sprite->width_ = w;
  sprite->height_ = h;
  sprite->pendingFile_ = png;
  sprite->file_ = png;
  if (!ReadMetadata(fullPathWithoutExtension + ".json", *sprite, error)) return nullptr;
  // A border wider than the picture would fold the nine slices over each other.
  if (sprite->border.x + sprite->border.z > w || sprite->border.y + sprite->border.w > h) {
    *error = fullPathWithoutExtension + ".json: border: the borders are larger than the " + std::to_string(w) + "x" +
             std::to_string(h) + " picture";
    return nullptr;
  }
  return sprite;
}

bool Sprite::DecodePng(const std::string& png, int* width, int* height, std::vector<uint8_t>* bottomUp,
                       std::string* reason) {
  auto stbReason = [] {
    return std::string(stbi_failure_reason() ? stbi_failure_reason() : "cannot read the picture");
  };
  auto bytes = files::ReadLimited(png, pictures::kMaxFileBytes, reason);
  if (!bytes) return false;
  *bytes = pictures::WithoutUnsafePngChunks(std::move(*bytes));
  const auto* raw = reinterpret_cast<const stbi_uc*>(bytes->data());
  const int size = static_cast<int>(bytes->size());
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(raw, size, &w, &h, &comp)) {
    *reason = stbReason();
    return false;
  }
  if ((*width >= 0 || *height >= 0) && (w != *width || h != *height)) {
    *reason = "its size changed since it was loaded";  // also keeps a swapped-in giant from being decoded
    return false;
  }
  if (std::string problem = pictures::SizeProblem(png, w, h); !problem.empty()) {
    *reason = problem;
    return false;
  }
  stbi_uc* data = stbi_load_from_memory(raw, size, &w, &h, &comp, 4);
  if (!data) {
    *reason = stbReason();
    return false;
  }
  // stb gives rows top-down; the UI works bottom-up (y up), so flip once here.
  const size_t row = static_cast<size_t>(w) * 4;
  bottomUp->resize(row * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) std::memcpy(&(*bottomUp)[static_cast<size_t>(h - 1 - y) * row], data + y * row, row);
  stbi_image_free(data);
  *width = w;
  *height = h;
  return true;
}

void Sprite::Decode() const {
  const std::string png = std::move(pendingFile_);
  pendingFile_.clear();
  if (auto ahead = PictureDecodeAhead::Take(png, width_, height_)) {
    pixels_ = std::move(*ahead);
    opaque_ = AllOpaque(pixels_);
    return;
  }
  int w = width_, h = height_;
  std::string reason;
  if (DecodePng(png, &w, &h, &pixels_, &reason)) {
    opaque_ = AllOpaque(pixels_);
    return;
  }
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  opaque_ = false;
  Debug::LogError("Sprite " + png + " does not decode, drawing it clear: " + reason);
}

void Sprite::ReleasePixels() const {
  if (file_.empty() || !pendingFile_.empty()) return;
  std::vector<uint8_t>().swap(pixels_);
  pendingFile_ = file_;
}

Color Sprite::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Sprite::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return Color::clear();
  // Texel centres sit at (i + 0.5) / size.
  float fx = Mathf::Clamp(u * width_ - 0.5f, 0.0f, static_cast<float>(width_ - 1));
  float fy = Mathf::Clamp(v * height_ - 0.5f, 0.0f, static_cast<float>(height_ - 1));
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  float tx = fx - x0, ty = fy - y0;
  Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x1, y0), tx);
  Color b = Color::Lerp(GetPixel(x0, y1), GetPixel(x1, y1), tx);
  return Color::Lerp(a, b, ty);
}

}  // namespace engine::ui

namespace engine {

void FieldCodec<std::shared_ptr<ui::Sprite>>::Read(const Json& j, std::shared_ptr<ui::Sprite>& v, LoadContext& ctx) {
  v.reset();
  if (j.is_null()) return;
  std::string path = j.get<std::string>();
  if (path.empty()) return;
  v = Resources::LoadAsset<ui::Sprite>(path);
  if (v) return;
  // A picture that is not there is a gap in the content and fails the file. One that is there but cannot be read
  // (damaged, or far too large) costs only itself: the element shows without its picture and the log names it.
  if (!Resources::Exists(path, ".png")) ctx.Fail("the sprite \"" + path + "\" does not load (see the log line above)");
  Debug::LogError(ctx.file + ": " + (ctx.where.empty() ? std::string("(root)") : ctx.where) + ": the sprite \"" + path +
                  "\" cannot be read; shown without its picture");
}

}  // namespace engine
