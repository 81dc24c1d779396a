// Vaulter UI — automatic layout: rows, columns and grids of children, and elements sized to their content.
//
//   { "type": "GridLayoutGroup", "cellSize": [128, 136], "spacing": [24, 24], "constraint": "FixedColumnCount",
//     "constraintCount": 5, "childAlignment": "UpperCenter", "padding": { "left": 20, "right": 20, "top": 10 } }
//   { "type": "VerticalLayoutGroup", "spacing": 8, "childControlWidth": true }
//   { "type": "ContentSizeFitter", "verticalFit": "PreferredSize" }      ← a scroll view's content grows with its list
//
// A layout group places its active children (RectTransforms) inside its rectangle less the padding, in sibling
// order: a horizontal group left to right, a vertical group top to bottom, a grid row by row from the upper left.
// It sets each child's anchors to the group's upper-left corner, its anchored position and (for a grid, or with
// childControlWidth / childControlHeight) its size. The block of children is aligned in the free space by
// childAlignment. A ContentSizeFitter sizes its own RectTransform to its preferred size: that of a layout group on
// the same object (its children plus padding and spacing), else of its Text, else of its Image's sprite.
// Layout runs before each layout of the UI (every frame, and before each pointer call); RebuildLayout applies it at
// once for code that reads positions right after changing a list.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/enum_codec.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};
REFLECT_STRUCT(RectOffset, left, right, top, bottom)

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Size the children need, padding included (for a ContentSizeFitter).
  virtual Vector2 PreferredSize() const = 0;
  /// Places the children inside the current rectangle.
  virtual void Arrange() = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  /// Puts a child's upper-left corner at (x, y) below and right of the group's upper-left corner.
  void Place(RectTransform& child, float x, float y, float w, float h) const;
};

/// A row (horizontal) or a column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Stretch children across the group's inner width / height (of the cross axis), or along it to share the space.
  bool childControlWidth = false;
  bool childControlHeight = false;

  Vector2 PreferredSize() const override;
  void Arrange() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  /// The size a child takes along and across the axis.
  Vector2 ChildSize(const RectTransform& child, Vector2 inner, int count) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class GridConstraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  Vector2 PreferredSize() const override;
  void Arrange() override;
  /// Columns used for `count` children at the current width.
  int Columns(int count) const;
};

enum class FitMode : int { Unconstrained = 0, PreferredSize = 2 };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();
  void OnEnable() override;
  void OnDisable() override;
};

/// Applies every layout group and size fitter under `root` now.
void RebuildLayout(GameObject& root);
/// True while any layout component is enabled (the UI skips the layout pass otherwise).
bool AnyLayoutComponents();

}  // namespace engine::ui

namespace engine {
VLT_UI_ENUM_NAMES(ui::GridConstraint, {"Flexible", ui::GridConstraint::Flexible},
                  {"FixedColumnCount", ui::GridConstraint::FixedColumnCount},
                  {"FixedRowCount", ui::GridConstraint::FixedRowCount});
VLT_UI_ENUM_NAMES(ui::FitMode, {"Unconstrained", ui::FitMode::Unconstrained},
                  {"PreferredSize", ui::FitMode::PreferredSize}, {"MinSize", ui::FitMode::PreferredSize});
}  // namespace engine
