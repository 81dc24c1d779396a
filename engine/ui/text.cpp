/*
 * Draws a UTF-8 string as glyph quads, with optional outline quads beneath. PopulateMesh takes
 * positions from layout(), which decodes, fits and lays out the text only when one of its inputs
 * differs from the cached copy. Positions are in the element's units while glyph bitmaps are made
 * in screen pixels, and one scale factor links the two. The layout is returned by reference to the
 * cache, so a later call that redoes it changes what the reference shows.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/reflect.h"

namespace engine::ui {

REFLECT_DERIVED(Text, Graphic, text, fontSize, alignment, bold, lineSpacing, horizontalOverflow, verticalOverflow,
                bestFit, bestFitMinSize, bestFitMaxSize, outlineWidth, outlineColor);

namespace {
// Null selects Font::Default(). An object set here must outlive its use, or be replaced by null
// first.
const GlyphMetrics* testMetrics = nullptr;

// Must compare each setting that affects layout: one left out could change without the cached
// layout being redone.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.bold == b.bold && a.lineSpacing == b.lineSpacing && a.alignment == b.alignment &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow;
}
}  // namespace

const GlyphMetrics& Text::metrics() { return testMetrics ? *testMetrics : Font::Default(); }
void Text::SetMetricsForTesting(const GlyphMetrics* m) { testMetrics = m; }

TextSettings Text::Settings() const {
  TextSettings s;
  s.fontSize = static_cast<float>(fontSize);
  s.bold = bold;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  return s;
}

const TextLayout& Text::layout() const {
  RectTransform* rt = gameObject().rectTransform();
  // Without a RectTransform the text is laid out in a default rectangle.
  Rect r = rt ? rt->rect() : Rect();
  Vector2 box = r.size();
  TextSettings s = Settings();
  const GlyphMetrics* m = &metrics();
  if (valid_ && cachedText_ == text && SameSettings(cachedSettings_, s) && cachedBox_ == box &&
      cachedBestFit_ == bestFit && cachedMin_ == bestFitMinSize && cachedMax_ == bestFitMaxSize && cachedMetrics_ == m)
    return layout_;
  // Decoding depends on the text alone, so a resize or a new setting reuses decoded_. The test has
  // to come before cachedText_ is overwritten.
  if (!valid_ || cachedText_ != text) decoded_ = DecodeUtf8(text);
  cachedText_ = text;
  cachedSettings_ = s;
  cachedBox_ = box;
  cachedBestFit_ = bestFit;
  cachedMin_ = bestFitMinSize;
  cachedMax_ = bestFitMaxSize;
  cachedMetrics_ = m;
  valid_ = true;
  // Best fit changes only this copy. cachedSettings_ keeps the size as configured, since storing
  // the fitted size there would make the comparison above fail on the next call.
  TextSettings use = s;
  if (bestFit) use.fontSize = BestFitSize(decoded_, box, s, bestFitMinSize, bestFitMaxSize, *m);
  layout_ = LayoutText(decoded_, box, use, *m);
  return layout_;
}

float Text::preferredWidth() const {
  // Decodes and measures afresh on each call, at fontSize even when bestFit is on.
  return MeasureWidth(DecodeUtf8(text), static_cast<float>(fontSize), bold, metrics());
}

float Text::preferredHeight() const {
  RectTransform* rt = gameObject().rectTransform();
  float w = rt ? rt->rect().width : 0;
  return MeasureHeight(DecodeUtf8(text), w, Settings(), metrics());
}

void Text::PopulateMesh(UIMeshContext& ctx) {
  const TextLayout& l = layout();
  if (l.glyphs.empty()) return;
  Font& font = Font::Default();
  if (!font.available()) return;
  // The determinant is an area factor, so its root is the average scale: 2 by 2 gives 4, hence 2.
  // fabs keeps it usable when the element is mirrored.
  float scale = std::sqrt(std::fabs(ctx.node().toScreen.det()));
  if (scale <= 1e-6f) return;
  Color c = drawColor();
  if (c.a <= 0) return;
  // Glyphs are rasterised at the size they cover on screen and drawn one texel per pixel.
  int px = std::max(1, static_cast<int>(std::lround(l.fontSize * scale)));
  // Brings bitmap sizes back to the element's units: at fontSize 20 and scale 1.5 the glyph is
  // made at 30 pixels and each pixel counts as 1/1.5 of a unit.
  float inv = 1.0f / scale;
  Rect r = ctx.node().localRect;

  // Where a glyph (or a copy of it shifted by `off`) lies, in the element's units.
  auto place = [&](const LaidGlyph& g, const AtlasGlyph& a, Vector2 off) {
    // y runs up, so bearingY is added to the baseline to reach the bitmap's top edge, and the
    // height is taken off to get the lower corner that Rect needs.
    float x0 = r.x + g.x + a.bearingX * inv + off.x;
    float top = r.y + g.baseline + a.bearingY * inv + off.y;
    return Rect(x0, top - a.height * inv, a.width * inv, a.height * inv);
  };
  auto atlasRect = [](const AtlasGlyph& a) {
    return Rect(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.width),
                static_cast<float>(a.height));
  };
  auto emitCopy = [&](const LaidGlyph& g, Vector2 off, Color col) {
    const AtlasGlyph* ag = font.Glyph(g.cp, px, bold);
    if (!ag) return;
    AtlasGlyph a = *ag;  // the atlas may start over while this text is built; keep a copy
    ctx.Glyph(place(g, a, off), atlasRect(a), col);
  };

  if (outlineWidth > 0 && outlineColor.a > 0) {
    Color oc = outlineColor;
    // The outline fades with the text: alpha 0.6 under text at 0.5 is drawn at 0.3.
    oc.a *= c.a;
    // 0.7071 is about 1/√2, which puts the diagonal copies at the same distance from the glyph as
    // the straight ones.
    const float w = outlineWidth, d = outlineWidth * 0.7071f;
    const Vector2 offsets[GlyphOutline::kCopies] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    // Every outline goes under every glyph. Snapped to whole pixels, a glyph's eight copies are one baked bitmap;
    // rotated or scaled unevenly, they are drawn one by one.
    const bool snapped = ctx.node().toScreen.texelAligned();
    // The alpha travels in outline.alpha, so the baked quad itself is drawn with alpha 1.
    const Color opaque(oc.r, oc.g, oc.b, 1);
    GlyphOutline outline;
    outline.alpha = static_cast<uint8_t>(Mathf::Clamp01(ctx.Final(oc).a) * 255.0f + 0.5f);  // as a vertex holds it
    for (const LaidGlyph& g : l.glyphs) {
      const AtlasGlyph* ag = snapped ? font.Glyph(g.cp, px, bold) : nullptr;
      const AtlasGlyph* baked = nullptr;
      AtlasGlyph a;
      Vector2 corner;
      if (ag) {
        a = *ag;
        auto cornerOf = [&](Vector2 off) {
          const Rect q = place(g, a, off);
          return ctx.SnappedCorner({q.xMin(), q.yMin()});
        };
        corner = cornerOf({});
        bool fits = true;
        for (int i = 0; i < GlyphOutline::kCopies; ++i) {
          // Offsets are taken between snapped corners, so they are the pixel steps that separately
          // drawn copies would show.
          Vector2 at = cornerOf(offsets[i]);
          float dx = at.x - corner.x, dy = at.y - corner.y;
          // The limit of 100 keeps each step inside int8_t. One step beyond it rules out the bake
          // for this glyph, and the copies are drawn singly.
          fits = fits && std::fabs(dx) <= 100 && std::fabs(dy) <= 100;
          outline.dx[i] = static_cast<int8_t>(fits ? dx : 0);
          outline.dy[i] = static_cast<int8_t>(fits ? dy : 0);
        }
        if (fits) {
          baked = font.Outline(g.cp, px, bold, outline, false);
          // The second call is made only when the first finds nothing and the list grants a bake.
          // If neither yields a bitmap, the eight copies below stand in for it.
          if (!baked && ctx.list().TakeOutlineBake()) baked = font.Outline(g.cp, px, bold, outline, true);
        }
      }
      if (baked) {
        const AtlasGlyph o = *baked;
        // The glyph's snapped bitmap spans corner … corner + its size; the outline's top edge is bearingY above.
        ctx.GlyphInPixels(Rect(corner.x + o.bearingX, corner.y + a.height + o.bearingY - o.height, o.width, o.height),
                          atlasRect(o), opaque);
      } else {
        for (Vector2 off : offsets) emitCopy(g, off, oc);
      }
    }
  }
  for (const LaidGlyph& g : l.glyphs) emitCopy(g, {0, 0}, c);
}

}  // namespace engine::ui
