#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/reflect.h"

namespace engine::ui {

REFLECT_DERIVED(Text, Graphic, text, fontSize, alignment, bold, lineSpacing, horizontalOverflow, verticalOverflow,
                bestFit, bestFitMinSize, bestFitMaxSize, outlineWidth, outlineColor);

namespace {
const GlyphMetrics* testMetrics = nullptr;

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
  Rect r = rt ? rt->rect() : Rect();
  Vector2 box = r.size();
  TextSettings s = Settings();
  const GlyphMetrics* m = &metrics();
  if (valid_ && cachedText_ == text && SameSettings(cachedSettings_, s) && cachedBox_ == box &&
      cachedBestFit_ == bestFit && cachedMin_ == bestFitMinSize && cachedMax_ == bestFitMaxSize && cachedMetrics_ == m)
    return layout_;
  if (!valid_ || cachedText_ != text) decoded_ = DecodeUtf8(text);
  cachedText_ = text;
  cachedSettings_ = s;
  cachedBox_ = box;
  cachedBestFit_ = bestFit;
  cachedMin_ = bestFitMinSize;
  cachedMax_ = bestFitMaxSize;
  cachedMetrics_ = m;
  valid_ = true;
  TextSettings use = s;
  if (bestFit) use.fontSize = BestFitSize(decoded_, box, s, bestFitMinSize, bestFitMaxSize, *m);
  layout_ = LayoutText(decoded_, box, use, *m);
  return layout_;
}

float Text::preferredWidth() const {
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
  float scale = std::sqrt(std::fabs(ctx.node().toScreen.det()));
  if (scale <= 1e-6f) return;
  Color c = drawColor();
  if (c.a <= 0) return;
  // Glyphs are rasterised at the size they cover on screen and drawn one texel per pixel.
  int px = std::max(1, static_cast<int>(std::lround(l.fontSize * scale)));
  float inv = 1.0f / scale;
  Rect r = ctx.node().localRect;

  auto emit = [&](Vector2 off, Color col) {
    for (const LaidGlyph& g : l.glyphs) {
      const AtlasGlyph* ag = font.Glyph(g.cp, px, bold);
      if (!ag) continue;
      AtlasGlyph a = *ag;  // the atlas may start over while this text is built; keep a copy
      float x0 = r.x + g.x + a.bearingX * inv + off.x;
      float top = r.y + g.baseline + a.bearingY * inv + off.y;
      Rect quad(x0, top - a.height * inv, a.width * inv, a.height * inv);
      ctx.Glyph(quad, Rect(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.width),
                           static_cast<float>(a.height)),
                col);
    }
  };
  if (outlineWidth > 0 && outlineColor.a > 0) {
    Color oc = outlineColor;
    oc.a *= c.a;
    const float w = outlineWidth, d = outlineWidth * 0.7071f;
    const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (Vector2 o : offsets) emit(o, oc);
  }
  emit({0, 0}, c);
}

}  // namespace engine::ui
