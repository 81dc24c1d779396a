// Vaulter UI — the font: metrics for layout and glyph bitmaps in an atlas for drawing.
//
// The font is found at run time, never shipped with the game: WenQuanYi Micro Hei (Chinese and Latin) first,
// DejaVu Sans as the fallback (Latin only: Chinese then shows empty boxes), with one log line saying which. A glyph
// missing from the first font is looked up in the other.
//
// Layout reads advances and line metrics straight from the font's design units (no hinting, no GL), so the same text
// lays out the same way headless and in a window. Drawing rasterises each glyph at the pixel size it appears on
// screen (cached by size) into one single-channel atlas that grows on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/glyph_outline.h"

namespace engine::ui {

/// What text layout needs from a font (tests give it fixed metrics).
class GlyphMetrics {
 public:
  virtual ~GlyphMetrics() = default;
  /// Horizontal advance of `cp` at `size` canvas units per em.
  virtual float Advance(char32_t cp, float size, bool bold) const = 0;
  /// Height above the baseline of the line box.
  virtual float Ascender(float size) const = 0;
  /// Depth below the baseline of the line box (positive).
  virtual float Descender(float size) const = 0;
  /// Baseline-to-baseline distance at line spacing 1.
  virtual float LineHeight(float size) const = 0;
};

/// One rasterised glyph in the atlas. Coordinates in atlas pixels; the bitmap's top-left is at
/// (pen.x + bearingX, baseline + bearingY) in screen pixels, y up.
struct AtlasGlyph {
  int x = 0, y = 0;          // top-left in the atlas (rows counted from the top)
  int width = 0, height = 0;
  int bearingX = 0, bearingY = 0;
};

/// Single-channel (R8) glyph atlas packed in shelves. Grows in height (up to 4096) and starts over when full.
class GlyphAtlas {
 public:
  GlyphAtlas();
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Copies a w×h bitmap in; false when even a grown atlas has no room.
  bool Insert(int w, int h, const uint8_t* src, int srcPitch, int* outX, int* outY);
  /// Forgets every glyph (the font then rasterises again).
  void Reset();
  /// Bumped on Reset; glyph entries of an older generation are stale.
  uint64_t generation() const { return generation_; }
  /// Bumped on any change of pixels or size, for the GPU copy.
  uint64_t version() const { return version_; }

 private:
  struct Shelf { int y, height, x; };
  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int nextY_ = 0;
  uint64_t generation_ = 1, version_ = 1;
};

class Font : public GlyphMetrics {
 public:
  /// The game's font (found on first use; see the header comment).
  static Font& Default();
  /// Loads faces from these files in order (the first is the main one). For tests and tools.
  explicit Font(const std::vector<std::string>& regularFiles, const std::vector<std::string>& boldFiles = {});
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// False when no font file could be read: text then measures with rough fixed metrics and draws nothing.
  bool available() const;
  /// File of the main face ("" when none).
  const std::string& mainFile() const;

  float Advance(char32_t cp, float size, bool bold) const override;
  float Ascender(float size) const override;
  float Descender(float size) const override;
  float LineHeight(float size) const override;

  /// The glyph rasterised at `pixelSize` (cached); nullptr when it has no pixels (a space) or no font is loaded.
  const AtlasGlyph* Glyph(char32_t cp, int pixelSize, bool bold);
  /// The outline of that glyph as `outline` describes it (glyph_outline.h), baked into the atlas on first use; null
  /// when the glyph has no pixels, when it is not baked yet and `mayBake` is false, or when the atlas had to start
  /// over to make room (the caller builds its text again). x, y, width and height are its atlas rectangle;
  /// bearingX and bearingY are BakedOutline's left and top (where it lies against the glyph's bitmap).
  const AtlasGlyph* Outline(char32_t cp, int pixelSize, bool bold, const GlyphOutline& outline, bool mayBake);
  GlyphAtlas& atlas() { return atlas_; }

  struct Impl;

 private:
  uint64_t GlyphKey(char32_t cp, int pixelSize, bool bold) const;
  void StartAtlasOver();
  struct OutlineKey {
    uint64_t glyph;
    GlyphOutline outline;
    bool operator==(const OutlineKey&) const = default;
  };
  struct OutlineKeyHash {
    size_t operator()(const OutlineKey& k) const;
  };
  std::unique_ptr<Impl> impl_;
  GlyphAtlas atlas_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;  // key: face, bold, size, glyph index; width 0: no pixels
  std::unordered_map<OutlineKey, AtlasGlyph, OutlineKeyHash> outlines_;
  uint64_t atlasGeneration_ = 0;
};

}  // namespace engine::ui
