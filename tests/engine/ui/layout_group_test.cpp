// Layout groups and content size fitters: where children land, and how content grows with them.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Puts children into one box on the canvas, lets a layout component arrange them, and compares the
// resulting screen rectangles with hand-worked positions. Tests set up the group and its children
// first and then run the layout, through RebuildLayout or by building a UITree; positions are
// valid only after that. The two table tests reuse the same box, so each case destroys its
// children and group and runs a frame before the next one adds its own.
class LayoutGroupTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
    // A 400×300 box at the screen centre: x 440…840, y 210…510. Paddings below leave an inner area of 370×270.
    box = MakeBox("Box", canvas, {0, 0}, {400, 300});
  }
  std::vector<GameObject*> Children(int n, Vector2 size) {
    std::vector<GameObject*> out;
    for (int i = 0; i < n; ++i) out.push_back(MakeBox("Item " + std::to_string(i), box, {0, 0}, size));
    return out;
  }
  /// Upper-left corner of a child on screen, relative to the box's upper-left corner (y down).
  static Vector2 Corner(GameObject* child) {
    // Screen y grows upwards while the expected corners count downwards from the top, hence 510 -
    // yMax. The 440 and 510 are the box's left and top edges, so this holds only while the box
    // stays where SetUp put it.
    Rect r = ScreenRect(*child->rectTransform());
    return {r.xMin() - 440, 510 - r.yMax()};
  }
  GameObject* canvas = nullptr;
  GameObject* box = nullptr;
};

TEST_F(LayoutGroupTest, RowsAndColumnsFollowSpacingPaddingAndAlignment) {
  struct Case {
    const char* name;
    bool vertical;
    TextAnchor align;
    std::vector<Vector2> corners;  // of three 50×40 children
  };
  // Three children and two gaps make a column 3 * 40 + 2 * 10 = 140 high. Centred in the inner 270
  // it starts at 20 + (270 - 140) / 2 = 85, and x is 10 + (370 - 50) / 2 = 170. Lower right starts
  // at 300 - 10 - 140 = 150 and x is 400 - 20 - 50 = 330.
  const Case cases[] = {
      {"column, upper left", true, TextAnchor::UpperLeft, {{10, 20}, {10, 70}, {10, 120}}},
      {"column, middle centre", true, TextAnchor::MiddleCenter, {{170, 85}, {170, 135}, {170, 185}}},
      {"column, lower right", true, TextAnchor::LowerRight, {{330, 150}, {330, 200}, {330, 250}}},
      {"row, upper left", false, TextAnchor::UpperLeft, {{10, 20}, {70, 20}, {130, 20}}},
      {"row, middle centre", false, TextAnchor::MiddleCenter, {{110, 135}, {170, 135}, {230, 135}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HorizontalOrVerticalLayoutGroup* g = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                          box->AddComponent<VerticalLayoutGroup>())
                                                    : box->AddComponent<HorizontalLayoutGroup>();
    g->padding = {10, 20, 20, 10};  // left, right, top, bottom
    g->spacing = 10;
    g->childAlignment = c.align;
    auto items = Children(3, {50, 40});
    RebuildLayout(*canvas);
    for (size_t i = 0; i < items.size(); ++i) {
      Vector2 p = Corner(items[i]);
      EXPECT_NEAR(p.x, c.corners[i].x, 1e-3f) << i;
      EXPECT_NEAR(p.y, c.corners[i].y, 1e-3f) << i;
    }
    // Both the children and the group must be gone before the next case: leftover items would take
    // up room, and a second group would arrange the same box.
    for (GameObject* it : items) Destroy(it);
    Destroy(g);
    rt->RunFrame(0.016);
  }
}

TEST_F(LayoutGroupTest, ControlledChildrenStretchAndShare) {
  auto* g = box->AddComponent<VerticalLayoutGroup>();
  g->padding = {10, 10, 10, 10};
  g->spacing = 20;
  g->childControlWidth = true;
  g->childControlHeight = true;
  auto items = Children(2, {50, 40});
  items.push_back(MakeBox("Hidden", box, {0, 0}, {50, 40}));
  items.back()->SetActive(false);  // inactive children take no room
  RebuildLayout(*canvas);
  // The width is 400 - 2 * 10 = 380. Two visible children share 300 - 20 - 20 = 260, so each is
  // 130 high; counting the hidden one would leave 80. The first one's bottom is at 510 - 10 - 130
  // = 370, the second's another 150 lower.
  ExpectRectNear(ScreenRect(*items[0]->rectTransform()), {450, 370, 380, 130});
  ExpectRectNear(ScreenRect(*items[1]->rectTransform()), {450, 220, 380, 130});
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheUpperLeft) {
  struct Case {
    const char* name;
    GridConstraint constraint;
    int count, children;
    TextAnchor align;
    Vector2 last;  // corner of the last child
    Vector2 preferred;
  };
  // Cells 80×60 with 10 spacing in a 400-wide box: four fit across when flexible.
  const Case cases[] = {
      {"flexible", GridConstraint::Flexible, 0, 6, TextAnchor::UpperLeft, {90, 70}, {350, 130}},
      {"three columns", GridConstraint::FixedColumnCount, 3, 7, TextAnchor::UpperLeft, {0, 140}, {260, 200}},
      {"two rows", GridConstraint::FixedRowCount, 2, 6, TextAnchor::UpperLeft, {180, 70}, {260, 130}},
      {"centred block", GridConstraint::FixedColumnCount, 2, 4, TextAnchor::MiddleCenter, {205, 155}, {170, 130}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* g = box->AddComponent<GridLayoutGroup>();
    g->cellSize = {80, 60};
    g->spacing = {10, 10};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->childAlignment = c.align;
    auto items = Children(c.children, {10, 10});
    RebuildLayout(*canvas);
    Vector2 p = Corner(items.back());
    EXPECT_NEAR(p.x, c.last.x, 1e-3f);
    EXPECT_NEAR(p.y, c.last.y, 1e-3f);
    // The children were made 10 by 10: the grid imposes its cell size on them.
    EXPECT_EQ(ScreenRect(*items.back()->rectTransform()).size(), (Vector2{80, 60}));
    EXPECT_EQ(g->PreferredSize(), c.preferred);
    for (GameObject* it : items) Destroy(it);
    Destroy(g);
    rt->RunFrame(0.016);
  }
}

TEST_F(LayoutGroupTest, ContentGrowsWithItsListInsideAScrollView) {
  // A view with a content list pinned to its top; ten rows of 50 with 10 spacing and 5 padding.
  box->AddComponent<RectMask2D>();
  // Anchored along the view's top edge with the pivot at the top, so the list takes the view's
  // width and grows downwards as the fitter raises its height from 0.
  GameObject* content = MakeRect("Content", box, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* list = content->AddComponent<VerticalLayoutGroup>();
  list->spacing = 10;
  list->padding = {5, 5, 5, 5};
  list->childControlWidth = true;
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  auto* scroll = box->AddComponent<ScrollRect>();
  scroll->content = content->rectTransform();
  scroll->horizontal = false;
  std::vector<GameObject*> rows;
  for (int i = 0; i < 10; ++i) {
    GameObject* row = MakeBox("Row " + std::to_string(i), content, {0, 0}, {10, 50});
    row->AddComponent<Image>();
    rows.push_back(row);
  }
  UITree tree;
  tree.Build();  // the layout runs as part of every layout of the UI
  // Ten rows, nine gaps and the padding above and below: 500 + 90 + 10 = 600, twice the height of
  // the view.
  EXPECT_NEAR(content->rectTransform()->rect().height, 10 * 50 + 9 * 10 + 10, 1e-3f);
  ExpectRectNear(ScreenRect(*rows[0]->rectTransform()), {445, 455, 390, 50});
  // Each row is 50 + 10 = 60 below the one before, so the last lies at y -85, far under the view's
  // bottom edge at 210.
  ExpectRectNear(ScreenRect(*rows[9]->rectTransform()), {445, 455 - 9 * 60, 390, 50});
  // Position 0 is the end of the list. The content moves up by 600 - 300 = 300, which brings the
  // last row to y 215, inside the view, and the first to 755, above it, where a click no longer
  // reaches it.
  scroll->verticalNormalizedPosition(0);
  EXPECT_TRUE(SimulateClick(*rows[9]));
  EXPECT_FALSE(SimulateClick(*rows[0]));
}

TEST_F(LayoutGroupTest, TextSizesToItsContent) {
  // Fixed metrics make the expected width and height independent of a real font.
  Text::SetMetricsForTesting(new FixedMetrics());
  GameObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  Text* t = label->AddComponent<Text>();
  t->fontSize = 10;
  t->text = "Start Game";
  auto* fit = label->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = FitMode::PreferredSize;
  fit->verticalFit = FitMode::PreferredSize;
  RebuildLayout(*canvas);
  EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, 47.5f);
  EXPECT_FLOAT_EQ(label->rectTransform()->rect().height, 12.5f);
  // The test owns the metrics it installed and has to delete them while metrics() still returns
  // them. No text may be measured before the next line clears the pointer.
  delete &Text::metrics();
  Text::SetMetricsForTesting(nullptr);
}

}  // namespace
}  // namespace engine::ui
