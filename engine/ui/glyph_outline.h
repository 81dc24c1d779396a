// Vaulter UI — a text outline baked into one bitmap per glyph.
//
// An outlined text was drawn as eight copies of every glyph in the outline colour, shifted by the outline width
// around it, under the glyph itself. On a software renderer each copy costs as much as the glyph, so the copies are
// combined once into one coverage bitmap: drawing it once in the outline colour gives what blending the eight copies
// one over another gives, 1 − Π(1 − alpha·coverage), the darker overlap of a see-through outline included. The
// copies land on whole screen pixels, so their offsets are whole pixels too and are part of what is baked.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::ui {

/// How the copies of one glyph lie: each copy's offset from the glyph in whole screen pixels (x right, y up) and the
/// alpha (0…255) every copy is drawn with.
struct GlyphOutline {
  static constexpr int kCopies = 8;
  int8_t dx[kCopies] = {}, dy[kCopies] = {};
  uint8_t alpha = 255;
  bool operator==(const GlyphOutline&) const = default;
};

/// The baked outline of a glyph bitmap (`width` × `height`, rows from the top, `pitch` bytes apart).
struct BakedOutline {
  int width = 0, height = 0;
  int left = 0;  // screen pixels from the glyph bitmap's left edge to the outline's (≤ 0)
  int top = 0;   // screen pixels from the glyph bitmap's top edge up to the outline's (≥ 0)
  std::vector<uint8_t> pixels;  // width × height coverage, rows from the top
};

/// Combines the copies that `outline` describes into one coverage bitmap (empty for an empty glyph).
BakedOutline BakeOutline(const uint8_t* glyph, int width, int height, int pitch, const GlyphOutline& outline);

}  // namespace engine::ui
