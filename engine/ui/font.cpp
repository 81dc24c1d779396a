/*
 * Chooses a face for each code point, measures it in font units and rasterises it into one shared
 * atlas packed in rows. Measuring and drawing both go through Impl::PickGlyph, so a character is
 * drawn from the face that gave its advance. Glyph checks its cache, renders through FreeType and
 * copies the bitmap into the atlas; Outline builds on Glyph, reading those pixels back to bake a
 * border. When the atlas fills up it is emptied together with both caches, so returned pointers
 * and atlas positions last only until then.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include "engine/core/debug.h"

namespace engine::ui {

namespace {
constexpr int kAtlasWidth = 1024;
// Doubling from here lands exactly on the maximum: 256, 512, 1024, 2048, 4096.
constexpr int kAtlasStartHeight = 256;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPad = 1;
// Synthetic bold thickens outlines by this fraction of the em, and widens the advance by as much.
constexpr float kEmbolden = 1.0f / 24.0f;

bool FileExists(const std::string& f) {
  struct stat st {};
  return ::stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

// ---- GlyphAtlas ---------------------------------------------------------------------------------------------------
GlyphAtlas::GlyphAtlas() : width_(kAtlasWidth), height_(kAtlasStartHeight), pixels_(kAtlasWidth * kAtlasStartHeight, 0) {}

// The width stays and the height shrinks back to the start. The new generation is how Font::Glyph
// notices that its cached positions are stale.
void GlyphAtlas::Reset() {
  height_ = kAtlasStartHeight;
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  shelves_.clear();
  nextY_ = 0;
  ++generation_;
  ++version_;
}

// The padding goes to the right of and below each bitmap, so neighbours never touch. srcPitch is
// the byte distance between source rows and may be larger than w.
bool GlyphAtlas::Insert(int w, int h, const uint8_t* src, int srcPitch, int* outX, int* outY) {
  if (w <= 0 || h <= 0 || w + kPad > width_ || h + kPad > kAtlasMaxHeight) return false;
  Shelf* shelf = nullptr;
  // For h = 20 the padded height is 21, so shelves 21 to 29 high qualify (21 * 13 / 10 + 2 in
  // integers).
  for (Shelf& s : shelves_) {
    // Reuse a shelf that is tall enough but not wastefully so.
    if (s.height >= h + kPad && s.height <= (h + kPad) * 13 / 10 + 2 && s.x + w + kPad <= width_) {
      shelf = &s;
      break;
    }
  }
  if (!shelf) {
    int sh = h + kPad;
    while (nextY_ + sh > height_) {
      if (height_ >= kAtlasMaxHeight) return false;
      height_ *= 2;  // rows are counted from the top, so existing glyphs keep their place
      pixels_.resize(static_cast<size_t>(width_) * height_, 0);
    }
    shelves_.push_back({nextY_, sh, 0});
    nextY_ += sh;
    shelf = &shelves_.back();
  }
  int x = shelf->x, y = shelf->y;
  for (int r = 0; r < h; ++r) std::memcpy(&pixels_[static_cast<size_t>(y + r) * width_ + x], src + r * srcPitch, w);
  shelf->x += w + kPad;
  *outX = x;
  *outY = y;
  ++version_;
  return true;
}

// ---- Font ---------------------------------------------------------------------------------------------------------
struct Font::Impl {
  FT_Library lib = nullptr;
  struct Face {
    FT_Face face = nullptr;
    std::string file;
    float upem = 1000;
  };
  std::vector<Face> faces;
  struct ChainEntry {
    int face;
    bool synthBold;
  };
  // Search order for each style. Entries are indices into faces, so a file used by both chains is
  // opened once.
  std::vector<ChainEntry> regular, bold;
  struct Pick {
    int face = -1;  // index into faces; -1: no font at all
    bool synthBold = false;
    FT_UInt glyph = 0;
    float advanceEm = 0;
  };
  // Mutable because the const Advance fills them. Entries are never erased, and map growth leaves
  // references to them valid, so PickGlyph can return one.
  mutable std::unordered_map<char32_t, Pick> picksRegular, picksBold;
  std::string mainFile;

  // Returns the index of an already loaded file, or -1 when FreeType did not start or cannot open
  // the file; the constructor then leaves it out of the chain.
  int AddFace(const std::string& file) {
    for (size_t i = 0; i < faces.size(); ++i)
      if (faces[i].file == file) return static_cast<int>(i);
    FT_Face f = nullptr;
    if (!lib || FT_New_Face(lib, file.c_str(), 0, &f) != 0) return -1;
    faces.push_back({f, file, static_cast<float>(f->units_per_EM ? f->units_per_EM : 1000)});
    return static_cast<int>(faces.size()) - 1;
  }

  const Pick& PickGlyph(char32_t cp, bool wantBold) const {
    auto& cache = wantBold ? picksBold : picksRegular;
    if (auto it = cache.find(cp); it != cache.end()) return it->second;
    const auto& chain = (wantBold && !bold.empty()) ? bold : regular;
    Pick p;
    for (const ChainEntry& e : chain) {
      // FreeType returns index 0 when the face has no glyph for the code point, so the search
      // moves to the next face.
      FT_UInt gi = FT_Get_Char_Index(faces[e.face].face, cp);
      if (gi != 0) {
        p.face = e.face;
        p.synthBold = wantBold && e.synthBold;
        p.glyph = gi;
        break;
      }
    }
    if (p.face < 0 && !chain.empty()) {  // no face has it: the main face's "missing glyph" box
      p.face = chain.front().face;
      p.synthBold = wantBold && chain.front().synthBold;
      p.glyph = 0;
    }
    if (p.face >= 0) {
      FT_Fixed adv = 0;
      // Unscaled advances are in font units: 1024 in a face of 2048 units per em is stored as 0.5,
      // which gives 12 at size 24.
      FT_Get_Advance(faces[p.face].face, p.glyph, FT_LOAD_NO_SCALE, &adv);
      p.advanceEm = static_cast<float>(adv) / faces[p.face].upem;
    }
    return cache.emplace(cp, p).first->second;
  }

  const Face* Main() const { return regular.empty() ? nullptr : &faces[regular.front().face]; }
};

Font::Font(const std::vector<std::string>& regularFiles, const std::vector<std::string>& boldFiles)
    : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->lib) != 0) impl_->lib = nullptr;
  for (const auto& f : regularFiles)
    if (int i = impl_->AddFace(f); i >= 0) impl_->regular.push_back({i, false});
  // A bold file equal to a regular one means "thicken that face".
  for (const auto& f : boldFiles) {
    bool synth = std::find(regularFiles.begin(), regularFiles.end(), f) != regularFiles.end();
    if (int i = impl_->AddFace(f); i >= 0) impl_->bold.push_back({i, synth});
  }
  // With no usable bold file, every regular face serves as bold by thickening, so the bold chain
  // is empty only if the regular one is too.
  if (impl_->bold.empty())
    for (auto e : impl_->regular) impl_->bold.push_back({e.face, true});
  if (const auto* m = impl_->Main()) impl_->mainFile = m->file;
}

// Faces go first, because closing the library would destroy them as well.
Font::~Font() {
  for (auto& f : impl_->faces) FT_Done_Face(f.face);
  if (impl_->lib) FT_Done_FreeType(impl_->lib);
}

// Built once on first use and never deleted, so the reference stays valid until the process ends.
Font& Font::Default() {
  static Font* font = [] {
    const std::string wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::string dejavuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::vector<std::string> regular, bold;
    bool haveWqy = FileExists(wqy), haveDejavu = FileExists(dejavu);
    if (haveWqy) {
      regular.push_back(wqy);
      bold.push_back(wqy);  // the font has no bold face: thicken it
    }
    if (haveDejavu) {
      regular.push_back(dejavu);
      bold.push_back(FileExists(dejavuBold) ? dejavuBold : dejavu);
    }
    auto* f = new Font(regular, bold);
    if (!f->available())
      Debug::LogError("font: no font found (install fonts-wqy-microhei or fonts-dejavu-core); text will not be drawn");
    else if (!haveWqy)
      Debug::LogWarning("font: " + wqy + " not found, using DejaVu Sans (" + dejavu +
                        "); Chinese text shows as boxes until fonts-wqy-microhei is installed");
    return f;
  }();
  return *font;
}

bool Font::available() const { return impl_->Main() != nullptr; }
const std::string& Font::mainFile() const { return impl_->mainFile; }

// Only a synthetic bold adds width here, since a real bold face has its own advances. Without a
// font, size 20 gives 20 for an ideograph and 11 for a Latin letter.
float Font::Advance(char32_t cp, float size, bool bold) const {
  if (!available()) {
    // Rough stand-in metrics, so layout still behaves: wide ideographs, narrow Latin.
    bool wide = cp >= 0x2E80;
    return size * (wide ? 1.0f : 0.55f) + (bold ? size * kEmbolden : 0.0f);
  }
  const Impl::Pick& p = impl_->PickGlyph(cp, bold);
  return p.advanceEm * size + (p.synthBold ? size * kEmbolden : 0.0f);
}

float Font::Ascender(float size) const {
  const auto* m = impl_->Main();
  return m ? m->face->ascender / m->upem * size : 0.8f * size;
}
// FreeType's descender is normally negative, below the baseline; the sign is flipped to return a
// positive depth.
float Font::Descender(float size) const {
  const auto* m = impl_->Main();
  return m ? -m->face->descender / m->upem * size : 0.2f * size;
}
float Font::LineHeight(float size) const {
  const auto* m = impl_->Main();
  return m ? m->face->height / m->upem * size : 1.2f * size;
}

// Face from bit 56, synthetic bold at 55, pixel size from 40, glyph index below. Sizes up to 512
// stay clear of the bold bit. Code points that share a glyph share one entry. Call it only when a
// font is available, because a face of -1 would fill the upper bits.
uint64_t Font::GlyphKey(char32_t cp, int pixelSize, bool bold) const {
  const Impl::Pick& p = impl_->PickGlyph(cp, bold);
  return (static_cast<uint64_t>(p.face) << 56) | (static_cast<uint64_t>(p.synthBold) << 55) |
         (static_cast<uint64_t>(pixelSize) << 40) | p.glyph;
}

// Recording the new generation here stops the next Glyph call from clearing the caches a second
// time.
void Font::StartAtlasOver() {
  atlas_.Reset();
  glyphs_.clear();
  outlines_.clear();
  atlasGeneration_ = atlas_.generation();
}

// The uint8_t casts keep a negative offset within its own byte: -1 becomes 0xFF instead of
// spreading over the higher bits. Equal hashes are still told apart by operator==.
size_t Font::OutlineKeyHash::operator()(const OutlineKey& k) const {
  uint64_t h = k.glyph * 0x9E3779B97F4A7C15ull ^ k.outline.alpha;
  for (int i = 0; i < GlyphOutline::kCopies; ++i)
    h = (h ^ static_cast<uint8_t>(k.outline.dx[i]) ^ (static_cast<uint64_t>(static_cast<uint8_t>(k.outline.dy[i])) << 8)) *
        0x100000001B3ull;
  return static_cast<size_t>(h);
}

const AtlasGlyph* Font::Glyph(char32_t cp, int pixelSize, bool bold) {
  if (!available()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Catches a Reset made directly through atlas(), which leaves these maps pointing at erased
  // pixels.
  if (atlasGeneration_ != atlas_.generation()) {
    glyphs_.clear();
    outlines_.clear();
    atlasGeneration_ = atlas_.generation();
  }
  const Impl::Pick& p = impl_->PickGlyph(cp, bold);
  const uint64_t key = GlyphKey(cp, pixelSize, bold);
  // An entry of width 0 records a glyph without pixels, so a space is not rendered again on each
  // call.
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.width > 0 ? &it->second : nullptr;

  AtlasGlyph g;
  FT_Face face = impl_->faces[p.face].face;
  // Outlines only (some CJK fonts carry blocky embedded bitmaps at small sizes); light hinting keeps the
  // horizontal shapes faithful to the unhinted advances used for layout.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
      FT_Load_Glyph(face, p.glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
    FT_GlyphSlot slot = face->glyph;
    // Strength is in 1/64 pixel: at pixel size 48 it is 48 / 24 * 64 = 128, or two pixels.
    if (p.synthBold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(pixelSize * kEmbolden * 64.0f));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) == 0 && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
      const FT_Bitmap& bm = slot->bitmap;
      int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
      int x = 0, y = 0;
      bool placed = atlas_.Insert(w, h, bm.buffer, bm.pitch, &x, &y);
      if (!placed) {
        // Full: start the atlas over. Glyphs of other texts are rasterised again as they are drawn.
        StartAtlasOver();
        // The slot still holds the rendered bitmap, so it is inserted again without rendering. If
        // even the empty atlas cannot take it, the width stays 0.
        placed = atlas_.Insert(w, h, bm.buffer, bm.pitch, &x, &y);
      }
      if (placed) {
        g.x = x;
        g.y = y;
        g.width = w;
        g.height = h;
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
      }
    }
  }
  auto& stored = glyphs_[key] = g;
  return stored.width > 0 ? &stored : nullptr;
}

const AtlasGlyph* Font::Outline(char32_t cp, int pixelSize, bool bold, const GlyphOutline& outline, bool mayBake) {
  const AtlasGlyph* glyph = Glyph(cp, pixelSize, bold);
  if (!glyph) return nullptr;
  // Clamped as in Glyph, so that sizes outside 1 to 512 give the key the glyph was cached under.
  const OutlineKey key{GlyphKey(cp, std::clamp(pixelSize, 1, 512), bold), outline};
  if (auto it = outlines_.find(key); it != outlines_.end()) return &it->second;
  if (!mayBake) return nullptr;
  // Copied out first: inserting may grow (move) the atlas's pixels.
  const AtlasGlyph g = *glyph;
  std::vector<uint8_t> bits(static_cast<size_t>(g.width) * g.height);
  for (int r = 0; r < g.height; ++r)
    std::memcpy(&bits[static_cast<size_t>(r) * g.width],
                &atlas_.pixels()[static_cast<size_t>(g.y + r) * atlas_.width() + g.x], g.width);
  const BakedOutline baked = BakeOutline(bits.data(), g.width, g.height, g.width, outline);
  int x = 0, y = 0;
  // Starting over also erases the base glyph just fetched, so null is returned instead of an
  // outline whose glyph is gone.
  if (!atlas_.Insert(baked.width, baked.height, baked.pixels.data(), baked.width, &x, &y)) {
    StartAtlasOver();
    return nullptr;
  }
  return &(outlines_[key] = AtlasGlyph{x, y, baked.width, baked.height, baked.left, baked.top});
}

}  // namespace engine::ui
