#include "engine/ui/glyph_outline.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

BakedOutline BakeOutline(const uint8_t* glyph, int width, int height, int pitch, const GlyphOutline& outline) {
  BakedOutline out;
  if (width <= 0 || height <= 0) return out;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < GlyphOutline::kCopies; ++i) {
    minX = std::min<int>(minX, outline.dx[i]);
    maxX = std::max<int>(maxX, outline.dx[i]);
    minY = std::min<int>(minY, outline.dy[i]);
    maxY = std::max<int>(maxY, outline.dy[i]);
  }
  out.left = minX;
  out.top = maxY;
  out.width = width + maxX - minX;
  out.height = height + maxY - minY;
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  const float alpha = outline.alpha / 255.0f;
  for (int oy = 0; oy < out.height; ++oy)
    for (int ox = 0; ox < out.width; ++ox) {
      // What shows through all the copies: each one lets 1 − alpha·coverage of what is under it through.
      float through = 1;
      for (int i = 0; i < GlyphOutline::kCopies; ++i) {
        // A copy shifted right by dx and up by dy puts its texel (x, y) at (x + dx − minX, y − dy + maxY).
        const int x = ox + minX - outline.dx[i], y = oy - maxY + outline.dy[i];
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        through *= 1.0f - alpha * (glyph[static_cast<size_t>(y) * pitch + x] / 255.0f);
      }
      out.pixels[static_cast<size_t>(oy) * out.width + ox] = static_cast<uint8_t>(std::lround((1.0f - through) * 255.0f));
    }
  return out;
}

}  // namespace engine::ui
