#include "engine/ui/ui_batch.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/rounded_box.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
}  // namespace

// ---- UIDrawList ---------------------------------------------------------------------------------------------------
void UIDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  for (auto& run : batchIndices_) run.clear();
  batchesOfState_.clear();
  reached_.assign(kGridCells * kGridCells, -1);
  state_ = {};
  outlineBakesLeft_ = kOutlineBakesPerList;
}

bool UIDrawList::TakeOutlineBake() {
  if (outlineBakesLeft_ <= 0) return false;
  --outlineBakesLeft_;
  return true;
}

void UIDrawList::SetState(DrawMode mode, const Sprite* sprite, bool clipped, Rect clip, bool texelAligned) {
  state_.mode = mode;
  state_.sprite = SamplesSprite(mode) ? sprite : nullptr;
  state_.texelAligned = texelAligned && (mode == DrawMode::Glyph || (mode == DrawMode::Textured && sprite));
  state_.clipped = clipped;
  state_.clipRect = clipped ? clip : Rect();
}

uint32_t UIDrawList::AddVertex(const UIVertex& v) {
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

int UIDrawList::Place(float minX, float minY, float maxX, float maxY) {
  // The screen cells the bounds reach (the edge cells stand for everything beyond them), and the latest batch that
  // reaches any of them: what is added now may not be drawn before that one.
  auto cell = [](float v) { return std::clamp(static_cast<int>(std::floor(v / kCellPixels)), 0, kGridCells - 1); };
  const int cx0 = cell(minX), cx1 = cell(maxX), cy0 = cell(minY), cy1 = cell(maxY);
  int under = -1;
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x) under = std::max(under, reached_[y * kGridCells + x]);
  // The earliest batch drawn this way that comes no sooner than that: joining early leaves later batches free for
  // what is drawn over it.
  std::vector<int>* same = nullptr;
  for (auto& [state, list] : batchesOfState_)
    if (state.mode == state_.mode && state.sprite == state_.sprite && state.clipped == state_.clipped &&
        state.clipRect == state_.clipRect && state.texelAligned == state_.texelAligned) {
      same = &list;
      break;
    }
  if (!same) same = &batchesOfState_.emplace_back(state_, std::vector<int>()).second;
  auto found = std::lower_bound(same->begin(), same->end(), under);
  int target;
  if (found != same->end()) {
    target = *found;
  } else {
    target = static_cast<int>(batches_.size());
    batches_.push_back(state_);
    batches_.back().opaqueColours = true;
    if (batchIndices_.size() <= static_cast<size_t>(target)) batchIndices_.emplace_back();
    same->push_back(target);
  }
  // What is added here later comes after this (the cells keep the latest batch that reaches them).
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x) reached_[y * kGridCells + x] = std::max(reached_[y * kGridCells + x], target);
  return target;
}

void UIDrawList::Append(int batch, uint32_t a, uint32_t b, uint32_t c) {
  if (vertices_[a].a < 255 || vertices_[b].a < 255 || vertices_[c].a < 255) batches_[batch].opaqueColours = false;
  auto& run = batchIndices_[batch];
  run.push_back(a);
  run.push_back(b);
  run.push_back(c);
}

void UIDrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const UIVertex &va = vertices_[a], &vb = vertices_[b], &vc = vertices_[c];
  Append(Place(std::min({va.x, vb.x, vc.x}), std::min({va.y, vb.y, vc.y}), std::max({va.x, vb.x, vc.x}),
               std::max({va.y, vb.y, vc.y})),
         a, b, c);
}

void UIDrawList::Finish() {
  indices_.clear();
  for (size_t k = 0; k < batches_.size(); ++k) {
    batches_[k].firstIndex = static_cast<uint32_t>(indices_.size());
    batches_[k].indexCount = static_cast<uint32_t>(batchIndices_[k].size());
    indices_.insert(indices_.end(), batchIndices_[k].begin(), batchIndices_[k].end());
  }
}

void UIDrawList::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
  uint32_t i0 = AddVertex(bl), i1 = AddVertex(tl), i2 = AddVertex(tr), i3 = AddVertex(br);
  // Both triangles go where the quad as a whole may go (placing them one by one gives the same batch).
  const int batch = Place(std::min({bl.x, tl.x, tr.x, br.x}), std::min({bl.y, tl.y, tr.y, br.y}),
                          std::max({bl.x, tl.x, tr.x, br.x}), std::max({bl.y, tl.y, tr.y, br.y}));
  Append(batch, i0, i1, i2);
  Append(batch, i0, i2, i3);
}

// ---- UIMeshContext ------------------------------------------------------------------------------------------------
UIVertex UIMeshContext::Vertex(Vector2 local, Vector2 uv, Color c, DrawMode mode) const {
  Vector2 s = ToScreen(local);
  UIVertex v{};
  v.x = s.x;
  v.y = s.y;
  v.u = uv.x;
  v.v = uv.y;
  v.r = ToByte(c.r);
  v.g = ToByte(c.g);
  v.b = ToByte(c.b);
  v.a = ToByte(c.a);
  v.mode = static_cast<float>(mode);
  return v;
}

void UIMeshContext::Use(const Sprite* sprite) { sprite_ = sprite; }

DrawMode UIMeshContext::Begin(DrawMode mode) {
  if (!sprite_) mode = mode == DrawMode::Textured ? DrawMode::Solid : mode == DrawMode::Shape ? DrawMode::ShapeSolid : mode;
  list_.SetState(mode, sprite_, node_.clipped, node_.clipRect);
  return mode;
}

void UIMeshContext::Rectangle(const Rect& r, const Rect& uv, Color color) {
  Color c = Final(color);
  DrawMode m = Begin(DrawMode::Textured);
  if (m == DrawMode::Textured && node_.toScreen.axisAligned()) {
    // One texel per pixel, texel centres on pixel centres, along both axes.
    const Vector2 s0 = ToScreen({r.xMin(), r.yMin()}), s1 = ToScreen({r.xMax(), r.yMax()});
    auto aligned = [](float p0, float p1, float t0, float t1) {
      const float on = std::fabs(p1 - p0) - std::fabs(t1 - t0);
      const float shift = (p1 - p0) * (t1 - t0) > 0 ? p0 - t0 : p0 + t0;
      return std::fabs(on) < 1e-3f && std::fabs(shift - std::round(shift)) < 1e-3f;
    };
    const float tw = static_cast<float>(sprite_->textureWidth()), th = static_cast<float>(sprite_->textureHeight());
    const bool texelAligned = aligned(s0.x, s1.x, uv.xMin() * tw, uv.xMax() * tw) &&
                              aligned(s0.y, s1.y, uv.yMin() * th, uv.yMax() * th);
    list_.SetState(m, sprite_, node_.clipped, node_.clipRect, texelAligned);
  }
  list_.AddQuad(Vertex({r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c, m),
                Vertex({r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c, m),
                Vertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c, m),
                Vertex({r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c, m));
}

void UIMeshContext::Polygon(const Vector2* local, const Vector2* uv, int count, Color color, const Rect* shapeBox,
                            float radius) {
  if (count < 3) return;
  Color c = Final(color);
  const DrawMode m = Begin(shapeBox ? DrawMode::Shape : DrawMode::Textured);
  auto vert = [&](int i) {
    if (!shapeBox) return Vertex(local[i], uv[i], c, m);
    UIVertex v = Vertex(local[i], uv[i], c, m);
    Vector2 centre = shapeBox->center();
    v.lx = local[i].x - centre.x;
    v.ly = local[i].y - centre.y;
    v.hw = shapeBox->width * 0.5f;
    v.hh = shapeBox->height * 0.5f;
    v.radius = Mathf::Clamp(radius, 0.0f, std::min(v.hw, v.hh));
    v.softness = 0;
    return v;
  };
  uint32_t first = list_.AddVertex(vert(0));
  uint32_t prev = list_.AddVertex(vert(1));
  for (int i = 2; i < count; ++i) {
    uint32_t cur = list_.AddVertex(vert(i));
    list_.AddTriangle(first, prev, cur);
    prev = cur;
  }
}

void UIMeshContext::RoundedBox(const Rect& r, float radius, float softness, const Rect& uv, Color color,
                               bool interiorFirst) {
  if (r.width <= 0 || r.height <= 0) return;
  Color c = Final(color);
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  radius = Mathf::Clamp(radius, 0.0f, std::min(hw, hh));
  softness = std::max(0.0f, softness);
  // Grow the quad so the edge fits inside it: a blurred edge fades to nothing exactly `softness` outside the box,
  // a crisp one needs a pixel of anti-aliasing (and one to spare).
  float scale = std::sqrt(std::fabs(node_.toScreen.det()));
  float grow = softness > 0 ? softness : scale > 1e-6f ? 2.0f / scale : 2.0f;
  const Vector2 centre = r.center();
  auto corner = [&](float x, float y, DrawMode m) {
    UIVertex v = Vertex({centre.x + x, centre.y + y},
                        {uv.x + (x + hw) / r.width * uv.width, uv.y + (y + hh) / r.height * uv.height}, c, m);
    v.lx = x;
    v.ly = y;
    v.hw = hw;
    v.hh = hh;
    v.radius = radius;
    v.softness = softness;
    return v;
  };
  auto quad = [&](const RoundedBoxCells::Cell& q, DrawMode m) {
    list_.AddQuad(corner(q.x0, q.y0, m), corner(q.x0, q.y1, m), corner(q.x1, q.y1, m), corner(q.x1, q.y0, m));
  };
  // Rotated or sheared, the cells' shared edges would no longer fall on the same pixels: one quad, all rim.
  if (!node_.toScreen.axisAligned()) {
    quad({-hw - grow, -hh - grow, hw + grow, hh + grow}, Begin(DrawMode::Shape));
    return;
  }
  // Coverage is exactly one deeper than the blur (it reaches full strength `softness` inside the edge) or than two
  // pixels of a crisp edge's anti-aliasing (the shader's edge is at most one wide).
  const float pixel = 1.0f / std::max(std::min(std::fabs(node_.toScreen.a), std::fabs(node_.toScreen.d)), 1e-6f);
  const RoundedBoxCells cells = SplitRoundedBox(hw, hh, radius, grow, softness > 0 ? softness : 2.0f * pixel);
  auto rim = [&] {
    const DrawMode m = Begin(DrawMode::Shape);
    for (int i = 0; i < cells.rimCount; ++i) quad(cells.rim[i], m);
  };
  auto interior = [&] {
    if (cells.interiorCount == 0) return;
    const DrawMode m = Begin(DrawMode::Textured);
    for (int i = 0; i < cells.interiorCount; ++i) quad(cells.interior[i], m);
  };
  if (interiorFirst) {
    interior();
    rim();
  } else {
    rim();
    interior();
  }
}

void UIMeshContext::Glyph(const Rect& r, const Rect& px, Color color) {
  // Snapped and at the size it was rasterised for (an even scale: the text's pixel size is that scale's).
  list_.SetState(DrawMode::Glyph, nullptr, node_.clipped, node_.clipRect, node_.toScreen.texelAligned());
  Color c = Final(color);
  UIVertex bl = Vertex({r.xMin(), r.yMin()}, {px.xMin(), px.yMax()}, c, DrawMode::Glyph);
  UIVertex tl = Vertex({r.xMin(), r.yMax()}, {px.xMin(), px.yMin()}, c, DrawMode::Glyph);
  UIVertex tr = Vertex({r.xMax(), r.yMax()}, {px.xMax(), px.yMin()}, c, DrawMode::Glyph);
  UIVertex br = Vertex({r.xMax(), r.yMin()}, {px.xMax(), px.yMax()}, c, DrawMode::Glyph);
  if (node_.toScreen.axisAligned()) {
    // Whole screen pixels keep glyph bitmaps sharp (one texel per pixel).
    float dx = std::round(bl.x) - bl.x, dy = std::round(bl.y) - bl.y;
    for (UIVertex* v : {&bl, &tl, &tr, &br}) {
      v->x += dx;
      v->y += dy;
    }
  }
  list_.AddQuad(bl, tl, tr, br);
}

Vector2 UIMeshContext::SnappedCorner(Vector2 local) const {
  Vector2 s = ToScreen(local);
  return {std::round(s.x), std::round(s.y)};
}

void UIMeshContext::GlyphInPixels(const Rect& r, const Rect& px, Color c) {
  list_.SetState(DrawMode::Glyph, nullptr, node_.clipped, node_.clipRect, true);
  auto vertex = [&](float x, float y, float u, float v) {
    UIVertex out{};
    out.x = x;
    out.y = y;
    out.u = u;
    out.v = v;
    out.r = ToByte(c.r);
    out.g = ToByte(c.g);
    out.b = ToByte(c.b);
    out.a = ToByte(c.a);
    out.mode = static_cast<float>(DrawMode::Glyph);
    return out;
  };
  list_.AddQuad(vertex(r.xMin(), r.yMin(), px.xMin(), px.yMax()), vertex(r.xMin(), r.yMax(), px.xMin(), px.yMin()),
                vertex(r.xMax(), r.yMax(), px.xMax(), px.yMin()), vertex(r.xMax(), r.yMin(), px.xMax(), px.yMax()));
}

// ---- Building -------------------------------------------------------------------------------------------------------
void BuildDrawList(const UITree& tree, UIDrawList& out, size_t firstNode) {
  out.Clear();
  const auto& nodes = tree.nodes();
  for (size_t i = firstNode; i < nodes.size(); ++i) {
    const UINode& n = nodes[i];
    if (!n.graphic || n.hiddenByMask || n.alpha <= 0.0f) continue;
    if (n.clipped && (n.clipRect.width <= 0 || n.clipRect.height <= 0 || !Overlaps(n.screenBounds, n.clipRect)))
      continue;  // scrolled out of its viewport
    UIMeshContext ctx(n, out);
    n.graphic->PopulateMesh(ctx);
  }
  out.Finish();
}

}  // namespace engine::ui
