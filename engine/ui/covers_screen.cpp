#include "engine/ui/covers_screen.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

namespace {

/// The rectangle on screen that an axis-aligned map puts `local` at.
Rect OnScreen(const Affine2& m, const Rect& local) {
  Vector2 a = m.Apply({local.x, local.y}), b = m.Apply({local.xMax(), local.yMax()});
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

bool Contains(const Rect& outer, const Rect& inner) {
  // Half a pixel of slack: a layout that lands on 1279.99 still covers the last column.
  constexpr float kSlack = 0.5f;
  return outer.x <= inner.x + kSlack && outer.y <= inner.y + kSlack && outer.xMax() >= inner.xMax() - kSlack &&
         outer.yMax() >= inner.yMax() - kSlack;
}

bool HidesBeneath(const UINode& n, const Rect& screen) {
  auto* image = dynamic_cast<const Image*>(n.graphic);
  if (!image || n.hiddenByMask) return false;
  const bool solidShape = image->imageType == ImageType::Simple ||
                          (image->imageType == ImageType::Sliced && image->fillCenter);
  if (!solidShape || image->shape != ImageShape::Rect || image->preserveAspect) return false;
  // What the vertex colour keeps of the alpha: anything short of 255 lets the view through.
  if (image->drawColor().a * n.alpha < 254.5f / 255.0f) return false;
  if (image->sprite && !image->sprite->opaque()) return false;
  if (!n.toScreen.axisAligned()) return false;
  if (n.clipped && !Contains(n.clipRect, screen)) return false;
  return Contains(OnScreen(n.toScreen, image->drawRect()), screen);
}

}  // namespace

int LastNodeCoveringScreen(const UITree& tree, Vector2 screenSize) {
  if (screenSize.x <= 0 || screenSize.y <= 0) return -1;
  const Rect screen(0, 0, screenSize.x, screenSize.y);
  const auto& nodes = tree.nodes();
  for (size_t i = nodes.size(); i-- > 0;)
    if (HidesBeneath(nodes[i], screen)) return static_cast<int>(i);
  return -1;
}

bool CoversScreen(const UITree& tree, Vector2 screenSize) { return LastNodeCoveringScreen(tree, screenSize) >= 0; }

}  // namespace engine::ui
