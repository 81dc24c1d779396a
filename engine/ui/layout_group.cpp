/*
 * Places children in rows, columns or grids and sizes elements to their content. RebuildLayout
 * walks the active tree three times: Arrange from the top down, Fit from the bottom up, then
 * Arrange again. The two meet in PreferredSize, which Fit asks of an enabled group on its own
 * object. The groups compute positions with y growing downwards from their upper-left corner, and
 * Place turns them into y-up anchored positions. Groups and fitters share one counter of enabled
 * components, which AnyLayoutComponents reads.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

REFLECT(LayoutGroup, padding, childAlignment);
REFLECT_DERIVED(HorizontalOrVerticalLayoutGroup, LayoutGroup, spacing, childControlWidth, childControlHeight);
REFLECT_DERIVED(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup);
REFLECT_DERIVED(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup);
REFLECT_DERIVED(GridLayoutGroup, LayoutGroup, cellSize, spacing, constraint, constraintCount);
REFLECT(ContentSizeFitter, horizontalFit, verticalFit);

namespace {
// Stays right only while each OnEnable is paired with one OnDisable; a subclass that overrides
// either has to call the base version.
int g_enabledLayoutComponents = 0;

/// 0 for the first column or row of an anchor, 0.5 for the middle one, 1 for the last.
float AlignX(TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }
// Anchor values run row by row, three to a row. Value 5 is column 2 and row 1, so AlignX gives 1
// and AlignY 0.5; the integer division must come before the multiplication.
float AlignY(TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5f; }

// A parent is arranged before its children, because a nested group lays out inside the rectangle
// its parent has just given it. The kind bit is tested first, as static_cast checks nothing
// itself.
void ArrangeTree(Transform& t) {
  if (!t.gameObject().activeInHierarchy()) return;
  for (auto& c : t.gameObject().components())
    if ((detail::KindsOf(*c) & detail::kLayoutGroup) && c->enabled()) static_cast<LayoutGroup*>(c.get())->Arrange();
  for (Transform* child : t.children()) ArrangeTree(*child);
}

void FitTree(Transform& t) {
  if (!t.gameObject().activeInHierarchy()) return;
  for (Transform* child : t.children()) FitTree(*child);  // children first: a parent fits around their sizes
  for (auto& c : t.gameObject().components())
    if ((detail::KindsOf(*c) & detail::kSizeFitter) && c->enabled()) static_cast<ContentSizeFitter*>(c.get())->Fit();
}
}  // namespace

bool AnyLayoutComponents() { return g_enabledLayoutComponents > 0; }

void RebuildLayout(GameObject& root) {
  // Place, size to content, then place again with the new sizes (a list that grew moves its items).
  ArrangeTree(root.transform());
  FitTree(root.transform());
  ArrangeTree(root.transform());
}

// ---- LayoutGroup ------------------------------------------------------------------------------------------------
void LayoutGroup::OnEnable() { ++g_enabledLayoutComponents; }
void LayoutGroup::OnDisable() { --g_enabledLayoutComponents; }

// Arrange and PreferredSize both use this list, so they agree on which children count. Inactive
// children take no space, and children without a RectTransform are left out.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (RectTransform* rt = child->gameObject().rectTransform()) out.push_back(rt);
  return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) const {
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  child.sizeDelta = {w, h};
  // The anchored position is that of the pivot, measured upwards. A 100 × 40 child with a centred
  // pivot at x = 10, y = 20 gets (60, −40).
  child.anchoredPosition = {x + child.pivot.x * w, -(y + (1 - child.pivot.y) * h)};
}

// ---- Rows and columns ---------------------------------------------------------------------------------------------
Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, Vector2 inner, int count) const {
  Vector2 size = child.rect().size();
  // Three children in 320 with a spacing of 10 share 300, so 100 each. The count must be at least
  // 1; Arrange returns early when there are no children.
  float shared = (((vertical_ ? inner.y : inner.x) - spacing * static_cast<float>(count - 1))) / static_cast<float>(count);
  if (vertical_) {
    if (childControlWidth) size.x = inner.x;
    if (childControlHeight) size.y = shared;
  } else {
    if (childControlHeight) size.y = inner.y;
    if (childControlWidth) size.x = shared;
  }
  // Padding or spacing larger than the group makes the inner or shared size negative; such
  // children get size 0.
  return {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  std::vector<RectTransform*> children = LayoutChildren();
  float along = 0, across = 0;
  // Lengths add up along the axis, while the largest child decides across it. A column of heights
  // 50 and 70 with a spacing of 8 and a padding of 10 at both ends needs 148.
  for (RectTransform* c : children) {
    Vector2 s = c->rect().size();
    along += vertical_ ? s.y : s.x;
    across = std::max(across, vertical_ ? s.x : s.y);
  }
  // size() is unsigned, so subtracting 1 from an empty list would wrap to a huge number.
  if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
  float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
  return vertical_ ? Vector2{across + padX, along + padY} : Vector2{along + padX, across + padY};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  RectTransform* self = gameObject().rectTransform();
  if (!self) return;
  std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) return;
  Rect r = self->rect();
  Vector2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  const int n = static_cast<int>(children.size());
  std::vector<Vector2> sizes;
  float total = 0;
  // All sizes are needed before the first child is placed, because the start position depends on
  // their total.
  for (RectTransform* c : children) {
    sizes.push_back(ChildSize(*c, inner, n));
    total += vertical_ ? sizes.back().y : sizes.back().x;
  }
  total += spacing * static_cast<float>(n - 1);
  // The free space is shared out by the anchor: 300 inside with a total of 200 starts a centred
  // row 50 after the padding. When the children need more than there is, it turns negative and a
  // centred row sticks out at both ends.
  float pos = vertical_ ? padding.top + (inner.y - total) * AlignY(childAlignment)
                        : padding.left + (inner.x - total) * AlignX(childAlignment);
  for (int i = 0; i < n; ++i) {
    Vector2 s = sizes[static_cast<size_t>(i)];
    if (vertical_) {
      Place(*children[static_cast<size_t>(i)], padding.left + (inner.x - s.x) * AlignX(childAlignment), pos, s.x, s.y);
      pos += s.y + spacing;
    } else {
      Place(*children[static_cast<size_t>(i)], pos, padding.top + (inner.y - s.y) * AlignY(childAlignment), s.x, s.y);
      pos += s.x + spacing;
    }
  }
}

// ---- Grid ---------------------------------------------------------------------------------------------------------
int GridLayoutGroup::Columns(int count) const {
  // At least 1, as it serves as a divisor below.
  int k = std::max(constraintCount, 1);
  if (constraint == GridConstraint::FixedColumnCount) return k;
  // Rounds up: 7 children in 3 rows need 3 columns.
  if (constraint == GridConstraint::FixedRowCount) return std::max(1, (count + k - 1) / k);
  RectTransform* self = gameObject().rectTransform();
  float inner = self ? self->rect().width - padding.left - padding.right : 0;
  // n columns need only n − 1 gaps, hence the one spacing added to the width. Cells of 128 with a
  // spacing of 24 fit five times in 736: 760 / 152 = 5. The small extra keeps rounding from losing
  // a column that just fits.
  return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
}

Vector2 GridLayoutGroup::PreferredSize() const {
  int n = static_cast<int>(LayoutChildren().size());
  // Columns without children take no width: 3 children with 5 fixed columns need 3 cells. An empty
  // grid still asks for one cell's width, but no height beyond its padding.
  int cols = std::min(Columns(n), std::max(n, 1));
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  float w = cols * cellSize.x + std::max(cols - 1, 0) * spacing.x;
  float h = rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange() {
  RectTransform* self = gameObject().rectTransform();
  if (!self) return;
  std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const int cols = Columns(n);
  // usedCols only measures the block for alignment; wrapping below goes by cols. A short last row
  // keeps to the block's columns and is not aligned by itself.
  const int usedCols = std::min(cols, n), rows = (n + cols - 1) / cols;
  Rect r = self->rect();
  Vector2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  float x0 = padding.left + (inner.x - blockW) * AlignX(childAlignment);
  float y0 = padding.top + (inner.y - blockH) * AlignY(childAlignment);
  for (int i = 0; i < n; ++i) {
    int c = i % cols, row = i / cols;
    Place(*children[static_cast<size_t>(i)], x0 + c * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
          cellSize.x, cellSize.y);
  }
}

// ---- ContentSizeFitter --------------------------------------------------------------------------------------------
void ContentSizeFitter::OnEnable() { ++g_enabledLayoutComponents; }
void ContentSizeFitter::OnDisable() { --g_enabledLayoutComponents; }

void ContentSizeFitter::Fit() {
  RectTransform* rt = gameObject().rectTransform();
  if (!rt) return;
  auto preferred = [this]() -> Vector2 {
    // Each source must be enabled to count, so a disabled group leaves the choice to the Text and
    // then to the sprite.
    for (auto* g : gameObject().GetComponents<LayoutGroup>())
      if (g->enabled()) return g->PreferredSize();
    if (auto* t = GetComponent<Text>(); t && t->enabled()) return {t->preferredWidth(), t->preferredHeight()};
    if (auto* img = GetComponent<Image>(); img && img->enabled() && img->sprite) {
      float ppu = img->sprite->pixelsPerUnit > 0 ? img->sprite->pixelsPerUnit : 1.0f;
      return {img->sprite->textureWidth() / ppu, img->sprite->textureHeight() / ppu};
    }
    // With no source the current size is returned, which leaves the element as it is.
    return gameObject().rectTransform()->rect().size();
  };
  // Width first: a text's height depends on the width it wraps at.
  if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(true, preferred().x);
  // Measured again at the new width, which matters for a Flexible grid too: its column count, and
  // with it the number of rows, may have changed.
  if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(false, preferred().y);
}

}  // namespace engine::ui
