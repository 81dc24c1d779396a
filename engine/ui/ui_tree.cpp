/*
 * Flattens the objects under the root canvases into one list in depth-first order and answers
 * pointer queries from it. Layout has to run before Collect, because the walk reads the sizes and
 * positions that Layout settles. Walk hands the transform, group state and clip down by value, so
 * siblings cannot affect one another and a parent's index is lower than its children's. Nodes keep
 * raw pointers, so the list must be collected again once objects move or are destroyed. The free
 * functions at the end bypass the list and climb from a single transform to its root canvas.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

namespace {
// All four corners are mapped because rotation or negative scale can make any of them the extreme.
// A 10 by 2 rectangle at the origin turned 90 degrees gives {-2, 0, 2, 10}.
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
  // Disjoint rectangles give size 0, never a negative one: spans 0..10 and 20..30 start at 20 with
  // width max(0, 10 - 20) = 0, and further intersections stay empty.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Affine2 TRS(Vector3 p, Quaternion q, Vector3 s) {
  if (q == Quaternion::identity()) return {s.x, 0, 0, s.y, p.x, p.y};
  return Affine2::FromMatrix(Matrix4x4::TRS(p, q, s));
}

Affine2 LocalTRS(const Transform& t) { return TRS(t.localPosition(), t.localRotation(), t.localScale()); }

/// The layout of a RectTransform inside its parent's rectangle `pr` (an empty rectangle when the parent is not a
/// RectTransform) — the same rules as RectTransform::rect() and localPosition(), computed from the parent's
/// rectangle the walk already has instead of climbing the tree again for every element.
Rect LayoutRect(const RectTransform& rt, const Rect& pr) {
  // The anchors take a share of the parent and sizeDelta is added to it. With parent width 200,
  // anchors 0 and 1 and sizeDelta -20, the width is 180; pivot 0.5 then puts the left edge at -90,
  // since local space has its origin at the pivot.
  Vector2 size{pr.width * (rt.anchorMax.x - rt.anchorMin.x) + rt.sizeDelta.x,
               pr.height * (rt.anchorMax.y - rt.anchorMin.y) + rt.sizeDelta.y};
  return {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
}
Vector2 LayoutPosition(const RectTransform& rt, const Rect& pr) {
  float x0 = pr.x + pr.width * rt.anchorMin.x, x1 = pr.x + pr.width * rt.anchorMax.x;
  float y0 = pr.y + pr.height * rt.anchorMin.y, y1 = pr.y + pr.height * rt.anchorMax.y;
  return {x0 + (x1 - x0) * rt.pivot.x + rt.anchoredPosition.x, y0 + (y1 - y0) * rt.pivot.y + rt.anchoredPosition.y};
}

// Disabled and nested canvases are passed over, so a caller climbing the hierarchy goes on to the
// real root.
Canvas* RootCanvasOn(const GameObject& go) {
  for (auto& c : go.components())
    if (detail::KindsOf(*c) & detail::kCanvas) {
      auto* cv = static_cast<Canvas*>(c.get());
      if (cv->enabled() && cv->isRootCanvas()) return cv;
    }
  return nullptr;
}
}  // namespace

uint8_t detail::KindsOf(const Component& c) {
  static std::unordered_map<const std::type_info*, uint8_t> cache;
  const std::type_info* type = &typeid(c);
  // A result of 0 is cached as well, so components without a UI role also pay for the casts only
  // once per type.
  if (auto it = cache.find(type); it != cache.end()) return it->second;
  uint8_t k = 0;
  if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic;
  if (dynamic_cast<const CanvasGroup*>(&c)) k |= kCanvasGroup;
  if (dynamic_cast<const RectMask2D*>(&c)) k |= kRectMask;
  if (dynamic_cast<const Mask*>(&c)) k |= kMask;
  if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
  if (dynamic_cast<const ICanvasRaycastFilter*>(&c)) k |= kRaycastFilter;
  if (dynamic_cast<const LayoutGroup*>(&c)) k |= kLayoutGroup;
  if (dynamic_cast<const ContentSizeFitter*>(&c)) k |= kSizeFitter;
  cache.emplace(type, k);
  return k;
}

// On failure `out` is left untouched. It must not be this same map, because its fields are written
// while the originals are still being read.
bool Affine2::Invert(Affine2* out) const {
  float dt = det();
  if (std::fabs(dt) < 1e-12f) return false;
  float id = 1.0f / dt;
  out->a = d * id;
  out->b = -b * id;
  out->c = -c * id;
  out->d = a * id;
  // The translation uses the linear part just inverted, so it comes last. For scale 2 and offset
  // 10, a becomes 0.5 and tx -5, which takes 30 back to 10.
  out->tx = -(out->a * tx + out->c * ty);
  out->ty = -(out->b * tx + out->d * ty);
  return true;
}

Affine2 Affine2::FromMatrix(const Matrix4x4& m) {
  return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
}

void UITree::Layout() {
  for (Canvas* c : Canvas::RootCanvases()) {
    c->ApplyScreenLayout();
    // Runs after the canvas has its screen size, which the layout groups beneath it divide up.
    if (AnyLayoutComponents()) RebuildLayout(c->gameObject());
  }
}

void UITree::Collect() {
  nodes_.clear();
  for (Canvas* c : Canvas::RootCanvases())
    Walk(c->gameObject(), -1, c->RootToScreen(), 1.0f, true, true, false, Rect(), -1, c->sortingOrder);
}

void UITree::Walk(GameObject& go, int parent, const Affine2& m, float alpha, bool blocks, bool interactable,
                  bool clipped, Rect clip, int canvas, int order) {
  // Returning here drops the whole subtree, not just this object.
  if (!go.activeInHierarchy() || go.destroyRequested()) return;
  // Kept as an index because the recursion below appends to nodes_, which may move its elements.
  const int index = static_cast<int>(nodes_.size());
  UINode n;
  n.object = &go;
  n.rect = go.rectTransform();
  n.toScreen = m;
  n.parent = parent;
  n.canvas = canvas < 0 ? index : canvas;
  n.sortingOrder = order;
  if (n.rect) n.localRect = parent < 0 ? n.rect->rect() : LayoutRect(*n.rect, nodes_[parent].localRect);

  bool masks = false;
  bool resetGroups = false;
  // The first pass looks for ignoreParentGroups before any alpha is multiplied, so component order
  // does not matter. With inherited alpha 0.5 and own groups of 0.8 and 0.5, one of them ignoring
  // parents, the result is 0.4 rather than 0.2.
  for (auto& c : go.components()) {
    if (!c->enabled()) continue;
    uint8_t k = detail::KindsOf(*c);
    if (!k) continue;
    if ((k & detail::kGraphic) && !n.graphic) n.graphic = static_cast<Graphic*>(c.get());
    if ((k & detail::kCanvasGroup) && static_cast<CanvasGroup*>(c.get())->ignoreParentGroups) resetGroups = true;
    if (k & detail::kRectMask) masks = true;
    if (k & detail::kMask) {
      masks = true;
      if (!static_cast<Mask*>(c.get())->showMaskGraphic) n.hiddenByMask = true;
    }
  }
  if (resetGroups) {
    alpha = 1;
    blocks = interactable = true;
  }
  for (auto& c : go.components()) {
    if (!(detail::KindsOf(*c) & detail::kCanvasGroup) || !c->enabled()) continue;
    auto* g = static_cast<CanvasGroup*>(c.get());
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

  // Changed only after the node is stored, so a mask clips its descendants but not itself. A
  // rotated mask clips to its screen bounds, and nested masks narrow the clip further.
  if (masks) {
    clip = clipped ? Intersect(clip, n.screenBounds) : n.screenBounds;
    clipped = true;
  }
  const Rect parentRect = n.localRect;
  for (Transform* child : go.transform().children()) {
    Affine2 local;
    if (RectTransform* crt = child->gameObject().rectTransform()) {
      Vector2 p = LayoutPosition(*crt, parentRect);
      local = TRS({p.x, p.y, 0}, crt->localRotation(), crt->localScale());
    } else {
      local = LocalTRS(*child);
    }
    Walk(child->gameObject(), index, m * local, alpha, blocks, interactable, clipped, clip, n.canvas, order);
  }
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
  // The bounds are too generous for rotated elements: a square turned 45 degrees fills only half
  // of them. Mapping the point back to local space decides exactly.
  Affine2 inv;
  if (!n.toScreen.Invert(&inv)) return false;
  if (!n.localRect.Contains(inv.Apply(p))) return false;
  if (!n.graphic->IsRaycastLocationValid(p)) return false;
  // Filters are looked up on the live hierarchy, from the element itself to the topmost parent,
  // and a single refusal rejects the point.
  for (const Transform* t = &n.object->transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components()) {
      if (!(detail::KindsOf(*c) & detail::kRaycastFilter) || !c->enabled()) continue;
      if (!dynamic_cast<ICanvasRaycastFilter*>(c.get())->IsRaycastLocationValid(p)) return false;
    }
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
  // Without a root canvas the result is in world units, not screen pixels.
  if (!root) return Affine2::FromMatrix(t.localToWorldMatrix());
  Affine2 m = root->RootToScreen();
  // The chain runs from leaf to root, so it is multiplied backwards. Its last entry is the canvas,
  // already covered by RootToScreen, hence the start at size - 2; for the canvas itself the loop
  // does not run.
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

// Tests in local space, so it is exact for rotated elements, unlike ScreenRect. Masks and clips
// are not considered, and a flat element contains nothing.
bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint) {
  Vector2 l;
  return ScreenPointToLocalPointInRectangle(rt, screenPoint, &l) && rt.rect().Contains(l);
}

}  // namespace engine::ui
