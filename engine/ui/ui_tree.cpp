#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

namespace {
Rect Bounds(const Affine2& m, const Rect& r) {
  Vector2 p[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                  m.Apply({r.xMax(), r.yMin()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Affine2 LocalTRS(const Transform& t) {
  return Affine2::FromMatrix(Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale()));
}

Canvas* RootCanvasOn(const GameObject& go) {
  for (auto& c : go.components())
    if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && cv->isRootCanvas()) return cv;
  return nullptr;
}
}  // namespace

bool Affine2::Invert(Affine2* out) const {
  float dt = det();
  if (std::fabs(dt) < 1e-12f) return false;
  float id = 1.0f / dt;
  out->a = d * id;
  out->b = -b * id;
  out->c = -c * id;
  out->d = a * id;
  out->tx = -(out->a * tx + out->c * ty);
  out->ty = -(out->b * tx + out->d * ty);
  return true;
}

Affine2 Affine2::FromMatrix(const Matrix4x4& m) {
  return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
}

void UITree::Build() {
  nodes_.clear();
  for (Canvas* c : Canvas::RootCanvases()) {
    c->ApplyScreenLayout();
    Walk(c->gameObject(), -1, c->RootToScreen(), 1.0f, true, true, false, Rect(), -1, c->sortingOrder);
  }
}

void UITree::Walk(GameObject& go, int parent, const Affine2& m, float alpha, bool blocks, bool interactable,
                  bool clipped, Rect clip, int canvas, int order) {
  if (!go.activeInHierarchy() || go.destroyRequested()) return;
  const int index = static_cast<int>(nodes_.size());
  UINode n;
  n.object = &go;
  n.rect = go.rectTransform();
  n.localRect = n.rect ? n.rect->rect() : Rect();
  n.toScreen = m;
  n.parent = parent;
  n.canvas = canvas < 0 ? index : canvas;
  n.sortingOrder = order;

  bool masks = false;
  bool resetGroups = false;
  for (auto& c : go.components()) {
    if (!c->enabled()) continue;
    Component* comp = c.get();
    if (!n.graphic)
      if (auto* g = dynamic_cast<Graphic*>(comp)) n.graphic = g;
    if (auto* g = dynamic_cast<CanvasGroup*>(comp); g && g->ignoreParentGroups) resetGroups = true;
    if (dynamic_cast<RectMask2D*>(comp)) masks = true;
    if (auto* mk = dynamic_cast<Mask*>(comp)) {
      masks = true;
      if (!mk->showMaskGraphic) n.hiddenByMask = true;
    }
  }
  if (resetGroups) {
    alpha = 1;
    blocks = interactable = true;
  }
  for (auto& c : go.components()) {
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (!g || !g->enabled()) continue;
    alpha *= g->alpha;
    blocks = blocks && g->blocksRaycasts;
    interactable = interactable && g->interactable;
  }
  n.alpha = alpha;
  n.blocksRaycasts = blocks;
  n.interactable = interactable;
  n.clipped = clipped;
  n.clipRect = clip;
  n.screenBounds = Bounds(m, n.localRect);
  nodes_.push_back(n);

  if (masks) {
    clip = clipped ? Intersect(clip, n.screenBounds) : n.screenBounds;
    clipped = true;
  }
  for (Transform* child : go.transform().children())
    Walk(child->gameObject(), index, m * LocalTRS(*child), alpha, blocks, interactable, clipped, clip, n.canvas, order);
}

int UITree::IndexOf(const GameObject* obj) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].object == obj) return static_cast<int>(i);
  return -1;
}

bool UITree::Hits(const UINode& n, Vector2 p) const {
  if (!n.graphic || !n.graphic->raycastTarget || !n.blocksRaycasts) return false;
  if (n.clipped && !n.clipRect.Contains(p)) return false;
  if (!n.screenBounds.Contains(p)) return false;  // cheap reject before the exact test
  Affine2 inv;
  if (!n.toScreen.Invert(&inv)) return false;
  if (!n.localRect.Contains(inv.Apply(p))) return false;
  if (!n.graphic->IsRaycastLocationValid(p)) return false;
  for (const Transform* t = &n.object->transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c.get()); f && c->enabled() && !f->IsRaycastLocationValid(p))
        return false;
  return true;
}

int UITree::Raycast(Vector2 p) const {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i)
    if (Hits(nodes_[i], p)) return i;
  return -1;
}

std::vector<int> UITree::RaycastAll(Vector2 p) const {
  std::vector<int> out;
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i)
    if (Hits(nodes_[i], p)) out.push_back(i);
  return out;
}

// ---- Helpers on single transforms -------------------------------------------------------------------------------
Affine2 LocalToScreen(const Transform& t) {
  std::vector<const Transform*> chain;
  Canvas* root = nullptr;
  for (const Transform* p = &t; p; p = p->parent()) {
    chain.push_back(p);
    if ((root = RootCanvasOn(p->gameObject()))) break;
  }
  if (!root) return Affine2::FromMatrix(t.localToWorldMatrix());
  Affine2 m = root->RootToScreen();
  for (int i = static_cast<int>(chain.size()) - 2; i >= 0; --i) m = m * LocalTRS(*chain[i]);
  return m;
}

void ScreenCorners(const RectTransform& rt, Vector2 out[4]) {
  Affine2 m = LocalToScreen(rt);
  Rect r = rt.rect();
  out[0] = m.Apply({r.xMin(), r.yMin()});
  out[1] = m.Apply({r.xMin(), r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.yMin()});
}

Rect ScreenRect(const RectTransform& rt) { return Bounds(LocalToScreen(rt), rt.rect()); }

bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint, Vector2* local) {
  Affine2 inv;
  if (!LocalToScreen(rt).Invert(&inv)) return false;
  *local = inv.Apply(screenPoint);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint) {
  Vector2 l;
  return ScreenPointToLocalPointInRectangle(rt, screenPoint, &l) && rt.rect().Contains(l);
}

}  // namespace engine::ui
