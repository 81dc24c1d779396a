// Vaulter UI — the laid-out UI of one frame: every visible element in draw order, with its screen transform.
//
// Each root Canvas is sized to the screen (through its CanvasScaler), then its tree is walked depth first: a parent
// is drawn before its children and earlier siblings before later ones; canvases are drawn by sortingOrder (ties in
// the order they were enabled). Screen space is in pixels with the origin at the bottom-left, like the pointer.
// The event system hit-tests this list from the end (top-most first), the renderer draws it from the start.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace engine::ui {

class Graphic;
class Canvas;

/// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float det() const { return a * d - b * c; }
  /// False when the map squashes everything flat (an element scaled to 0).
  bool Invert(Affine2* out) const;
  /// True when the map only scales and moves (no rotation or shear): text can snap to whole pixels.
  bool axisAligned() const { return b == 0 && c == 0; }
  /// Axis-aligned, upright and scaled alike in x and y: a glyph rasterised at the text's pixel size lands one texel
  /// per screen pixel.
  bool texelAligned() const { return axisAligned() && a > 0 && d > 0 && std::fabs(a - d) <= 1e-5f * a; }
  /// The x/y part of a 3D transform seen straight on (z dropped).
  static Affine2 FromMatrix(const Matrix4x4& m);
};

struct UINode {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;  // null for an object without a RectTransform inside a canvas
  Graphic* graphic = nullptr;     // the active, enabled graphic of the object, if any
  Affine2 toScreen;               // local → screen pixels
  Rect localRect;                 // the RectTransform's rect() (empty without one)
  Rect screenBounds;              // axis-aligned bounds of localRect on screen
  float alpha = 1;                // product of the CanvasGroup alphas above and on it
  bool blocksRaycasts = true;     // false when a CanvasGroup on the way lets the pointer through
  bool interactable = true;       // false when a CanvasGroup on the way is not interactable
  bool clipped = false;           // a RectMask2D / Mask above it clips it to clipRect
  bool hiddenByMask = false;      // the node is a Mask that does not show its own graphic
  Rect clipRect;                  // screen pixels
  int parent = -1;                // index of the parent node in the same list
  int canvas = -1;                // index of the root canvas's node
  int sortingOrder = 0;
};

class UITree {
 public:
  /// Sizes the root canvases to Input::screenSize() and lays out every active element.
  void Build() {
    Layout();
    Collect();
  }
  /// The first half of Build: sizes the root canvases and runs the layout groups (element positions are final).
  static void Layout();
  /// The second half: the nodes of the UI as it is laid out now.
  void Collect();
  const std::vector<UINode>& nodes() const { return nodes_; }
  /// Node index of `obj`, or -1 when it is not laid out (inactive or outside a canvas).
  int IndexOf(const GameObject* obj) const;
  /// The top-most element under `screenPoint` that takes the pointer, or -1. An element takes it when it has an
  /// enabled Graphic with raycastTarget, the point is inside its rectangle and its clip rectangle, no CanvasGroup on
  /// the way has blocksRaycasts off, and its Graphic and every ICanvasRaycastFilter on it and its parents accept the
  /// point.
  int Raycast(Vector2 screenPoint) const;
  /// Every element under the point that takes it, top-most first.
  std::vector<int> RaycastAll(Vector2 screenPoint) const;

 private:
  void Walk(GameObject& go, int parent, const Affine2& m, float alpha, bool blocks, bool interactable, bool clipped,
            Rect clip, int canvas, int order);
  bool Hits(const UINode& n, Vector2 p) const;
  std::vector<UINode> nodes_;
};

namespace detail {
/// What UI roles a component plays, found once per component type (dynamic casts across shared libraries compare
/// type names, which a frame over hundreds of elements cannot afford).
enum KindBits : uint8_t {
  kGraphic = 1, kCanvasGroup = 2, kRectMask = 4, kMask = 8, kCanvas = 16, kRaycastFilter = 32, kLayoutGroup = 64,
  kSizeFitter = 128
};
uint8_t KindsOf(const Component& c);
}  // namespace detail

/// Local → screen map of any transform under a canvas (walks up to the root canvas; its own layout applies).
Affine2 LocalToScreen(const Transform& t);
/// The element's rectangle in screen pixels (axis-aligned bounds when it is rotated).
Rect ScreenRect(const RectTransform& rt);
/// The four corners of the element on screen: bottom-left, top-left, top-right, bottom-right.
void ScreenCorners(const RectTransform& rt, Vector2 out[4]);
/// A screen point in the element's local space (where rect() lives). False when the element is scaled flat.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint, Vector2* local);
/// True when the screen point lies inside the element's rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint);

}  // namespace engine::ui
