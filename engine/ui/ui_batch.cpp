#include "engine/ui/ui_batch.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"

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
  sprite_ = nullptr;
  clipped_ = false;
  clip_ = {};
}

void UIDrawList::SetState(const Sprite* sprite, bool clipped, const Rect& clip) {
  if (!batches_.empty() && sprite_ == sprite && clipped_ == clipped && (!clipped || clip_ == clip)) return;
  sprite_ = sprite;
  clipped_ = clipped;
  clip_ = clip;
  if (!batches_.empty() && batches_.back().indexCount == 0) {
    batches_.back() = {sprite, clipped, clip, static_cast<uint32_t>(indices_.size()), 0};
    return;
  }
  batches_.push_back({sprite, clipped, clip, static_cast<uint32_t>(indices_.size()), 0});
}

uint32_t UIDrawList::AddVertex(const UIVertex& v) {
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void UIDrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  if (batches_.empty()) SetState(nullptr, false, {});
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  batches_.back().indexCount += 3;
}

void UIDrawList::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
  uint32_t i0 = AddVertex(bl), i1 = AddVertex(tl), i2 = AddVertex(tr), i3 = AddVertex(br);
  AddTriangle(i0, i1, i2);
  AddTriangle(i0, i2, i3);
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
  if (!textured_) mode = mode == DrawMode::Textured ? DrawMode::Solid : mode == DrawMode::Shape ? DrawMode::ShapeSolid : mode;
  v.mode = static_cast<float>(mode);
  return v;
}

void UIMeshContext::Use(const Sprite* sprite) {
  textured_ = sprite != nullptr;
  list_.SetState(sprite ? sprite : list_.currentSprite(), node_.clipped, node_.clipRect);
}

void UIMeshContext::Rectangle(const Rect& r, const Rect& uv, Color color) {
  Color c = Final(color);
  list_.AddQuad(Vertex({r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c, DrawMode::Textured),
                Vertex({r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c, DrawMode::Textured),
                Vertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c, DrawMode::Textured),
                Vertex({r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c, DrawMode::Textured));
}

void UIMeshContext::Polygon(const Vector2* local, const Vector2* uv, int count, Color color, const Rect* shapeBox,
                            float radius) {
  if (count < 3) return;
  Color c = Final(color);
  auto vert = [&](int i) {
    if (!shapeBox) return Vertex(local[i], uv[i], c, DrawMode::Textured);
    UIVertex v = Vertex(local[i], uv[i], c, DrawMode::Shape);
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

void UIMeshContext::RoundedBox(const Rect& r, float radius, float softness, const Rect& uv, Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  Color c = Final(color);
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  radius = Mathf::Clamp(radius, 0.0f, std::min(hw, hh));
  softness = std::max(0.0f, softness);
  // Grow the quad so the soft edge and a pixel of anti-aliasing fit inside it.
  float scale = std::sqrt(std::fabs(node_.toScreen.det()));
  float grow = softness + (scale > 1e-6f ? 2.0f / scale : 2.0f);
  Rect g(r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow);
  Vector2 centre = r.center();
  auto uvAt = [&](Vector2 p) {
    return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
  };
  auto vert = [&](Vector2 p) {
    UIVertex v = Vertex(p, uvAt(p), c, DrawMode::Shape);
    v.lx = p.x - centre.x;
    v.ly = p.y - centre.y;
    v.hw = hw;
    v.hh = hh;
    v.radius = radius;
    v.softness = softness;
    return v;
  };
  list_.AddQuad(vert({g.xMin(), g.yMin()}), vert({g.xMin(), g.yMax()}), vert({g.xMax(), g.yMax()}),
                vert({g.xMax(), g.yMin()}));
}

void UIMeshContext::Glyph(const Rect& r, const Rect& px, Color color) {
  list_.SetState(list_.currentSprite(), node_.clipped, node_.clipRect);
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
}

}  // namespace engine::ui
