// Layout of UI trees on screen: anchors, pivots, offsets, the canvas scaler, nested scales, group alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Checks where UI elements land on screen, in which order the tree lists them and how faded they
// are. Cases build small trees through the fixture's helpers, then compare ScreenRect, the canvas
// scale or the nodes of a built UITree with figures worked out by hand. Screen coordinates have
// their origin at the bottom left with y going up, and the fixture starts each test at 1280×720.
// Plain rectangle checks need no layout call, but a canvas with a scaler gets its size and scale
// only from UITree::Build or UITree::Layout, so those tests run one before measuring.
class LayoutTest : public UiFixture {};

// One row of input for MakeRect. With equal anchors `size` is the element's size; with anchors
// apart it is added to the span between them, so a negative value leaves margins.
struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, pos, size;
  Rect expected;  // on a 1280×720 screen at scale 1
};

TEST_F(LayoutTest, AnchorsPivotsAndPositionsPlaceTheElementOnScreen) {
  // In "top bar" the anchors span the full 1280 width, so a size of -40 leaves 1240, centred at x
  // 20. Its pivot is the top edge, 10 below the screen's top at 710, and a height of 60 puts the
  // bottom at 650.
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
      {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {620, 315, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1170, 650, 100, 50}},
      {"top-left with top-left pivot", {0, 1}, {0, 1}, {0, 1}, {30, -40}, {200, 100}, {30, 580, 200, 100}},
      {"pivot off-centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {100, 40}, {615, 320, 100, 40}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
      {"stretched, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}, {15, 20, 1260, 680}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 60}, {20, 650, 1240, 60}},
      {"middle half", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40}, {320, 340, 640, 40}},
  };
  // Without a scaler one canvas unit is one pixel, so the expected rectangles can be read straight
  // from the anchors. The elements pile up as siblings, which does not matter because each is
  // placed from the parent alone.
  GameObject* canvas = MakeCanvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = MakeRect(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    ExpectRectNear(ScreenRect(*go->rectTransform()), c.expected);
  }
}

TEST_F(LayoutTest, OffsetsMoveTheEdgesOfAStretchedElement) {
  struct Case {
    const char* name;
    Vector2 offsetMin, offsetMax;
    Rect expected;
  };
  // offsetMin moves the bottom-left corner from its anchor and offsetMax the top-right one. In the
  // first row the corners become (10, 20) and (1250, 680), hence 1240×660.
  const Case cases[] = {
      {"inset on every side", {10, 20}, {-30, -40}, {10, 20, 1240, 660}},
      {"only the right edge", {0, 0}, {-100, 0}, {0, 0, 1180, 720}},
      {"grown past the parent", {-10, -10}, {10, 10}, {-10, -10, 1300, 740}},
  };
  GameObject* canvas = MakeCanvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = MakeRect(c.name, canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Both setters run on the same element, so setting one corner must leave the opposite one
    // where it was.
    go->rectTransform()->offsetMin(c.offsetMin);
    go->rectTransform()->offsetMax(c.offsetMax);
    ExpectRectNear(ScreenRect(*go->rectTransform()), c.expected);
  }
}

TEST_F(LayoutTest, ScalerScaleInterpolatesTheLogarithmsOfWidthAndHeight) {
  struct Case {
    Vector2 screen, reference;
    float match, expected;
  };
  // At match 0 only the width ratio counts, at 1 only the height ratio. For 1920×720 the ratios
  // are 1.5 and 1, and halfway between their logarithms is √1.5, not the plain average of 1.25.
  const Case cases[] = {
      {{1280, 720}, {1280, 720}, 0.0f, 1.0f},
      {{1280, 720}, {1280, 720}, 1.0f, 1.0f},
      {{2560, 1440}, {1280, 720}, 0.3f, 2.0f},
      {{1920, 720}, {1280, 720}, 0.0f, 1.5f},
      {{1920, 720}, {1280, 720}, 1.0f, 1.0f},
      {{1920, 720}, {1280, 720}, 0.5f, std::sqrt(1.5f)},
      {{640, 720}, {1280, 720}, 0.0f, 0.5f},
      {{640, 720}, {1280, 720}, 0.5f, std::sqrt(0.5f)},
      {{2560, 360}, {1280, 720}, 0.5f, 1.0f},  // twice as wide, half as tall: the geometric mean stays
      {{2560, 360}, {1280, 720}, 2.0f, 0.5f},  // match is clamped to 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(CanvasScaler::ScaleFor(c.screen, c.reference, c.match), c.expected, 1e-5f);
  }
}

TEST_F(LayoutTest, ScaledCanvasCoversTheScreenAndScalesItsChildren) {
  struct Case {
    Vector2 screen;
    float match;
  };
  const Case cases[] = {{{1920, 1080}, 0}, {{2560, 1080}, 0.5f}, {{1024, 768}, 1}, {{800, 1280}, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    Input::SetScreenSize(c.screen);
    GameObject* canvas = MakeCanvas("Canvas", 0, true, {1280, 720}, c.match);
    float s = CanvasScaler::ScaleFor(c.screen, {1280, 720}, c.match);
    GameObject* full = MakeRect("Full", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* corner = MakeRect("Corner", canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    // Built after the children exist and before anything is measured, since the checks below rely
    // on the scale this layout gives the canvas.
    UITree tree;
    tree.Build();  // the canvas is sized to the screen as part of the layout
    ExpectRectNear(ScreenRect(*canvas->rectTransform()), {0, 0, c.screen.x, c.screen.y}, 0.01f);
    ExpectRectNear(ScreenRect(*full->rectTransform()), {0, 0, c.screen.x, c.screen.y}, 0.01f);
    // The corner element ends 10 units from the top right and is 100×50 units, so its left edge is
    // 110 units in and its bottom 60 down. At 1920×1080 the scale is 1.5, giving {1755, 990, 150,
    // 75}.
    ExpectRectNear(ScreenRect(*corner->rectTransform()),
                   {c.screen.x - 110 * s, c.screen.y - 60 * s, 100 * s, 50 * s}, 0.01f);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), s, 1e-5f);
    // The transform agrees with the UI's own walk (game code reads positions through it).
    Vector3 world = corner->transform().position();
    Vector2 expectedPivot{c.screen.x - 10 * s, c.screen.y - 10 * s};
    EXPECT_NEAR(world.x, expectedPivot.x, 0.01f);
    EXPECT_NEAR(world.y, expectedPivot.y, 0.01f);
    // Removed, with a frame run, so that the next case starts without this canvas.
    Destroy(canvas);
    rt->RunFrame(0.016);
  }
}

TEST_F(LayoutTest, ACanvasFollowsTheScreenAndItsScalersFromFrameToFrame) {
  // Laid out again every frame: a new screen size, a changed scaler, a scaler switched off or on takes effect at
  // the next layout (what is already in place is not written again).
  GameObject* canvas = MakeCanvas("Canvas", 0, true, {1280, 720}, 0);
  auto* first = canvas->GetComponent<CanvasScaler>();
  // With two scalers on one object the first enabled one decides. The second has a fixed scale of
  // 3, which no other step expects, so a switch to it is unmistakable.
  auto* second = canvas->AddComponent<CanvasScaler>();
  second->uiScaleMode = ScaleMode::ConstantPixelSize;
  second->scaleFactor = 3;
  auto* c = canvas->GetComponent<Canvas>();
  struct Step {
    const char* what;
    std::function<void()> change;
    float scale;
    Vector2 screen;
    bool untouched = false;  // nothing changed: the canvas's pose is not written again
  };
  // The steps build on each other, so their order matters: the reference of 320×180 set in the
  // fourth step still gives 640 / 320 = 2 when the first scaler comes back on.
  const Step steps[] = {
      {"as made", [] {}, 1.5f, {1920, 1080}},
      {"the same again", [] {}, 1.5f, {1920, 1080}, true},
      {"a smaller screen", [] { Input::SetScreenSize({640, 360}); }, 0.5f, {640, 360}},
      {"the first scaler for a smaller screen", [&] { first->referenceResolution = {320, 180}; }, 2.0f, {640, 360}},
      {"the first scaler off: the second one's", [&] { first->enabled(false); }, 3.0f, {640, 360}},
      {"the first one on again", [&] { first->enabled(true); }, 2.0f, {640, 360}},
      {"both off", [&] { first->enabled(false); second->enabled(false); }, 1.0f, {640, 360}},
  };
  Input::SetScreenSize({1920, 1080});
  for (const Step& step : steps) {
    // Read before the change, so that a write made by either the change or the layout would show.
    const uint64_t poseBefore = canvas->transform().poseVersion();
    step.change();
    UITree::Layout();
    if (step.untouched) EXPECT_EQ(canvas->transform().poseVersion(), poseBefore) << step.what;
    EXPECT_FLOAT_EQ(c->scaleFactor(), step.scale) << step.what;
    EXPECT_EQ(canvas->transform().localScale(), (Vector3{step.scale, step.scale, 1})) << step.what;
    // The canvas covers the screen at every scale, so its own size in units must shrink as the
    // scale grows.
    ExpectRectNear(ScreenRect(*canvas->rectTransform()), {0, 0, step.screen.x, step.screen.y}, 0.01f);
  }
}

TEST_F(LayoutTest, NestedScalesAndRotationsCompose) {
  GameObject* canvas = MakeCanvas();
  GameObject* parent = MakeBox("Parent", canvas, {0, 0}, {200, 100});
  parent->transform().localScale({2, 2, 1});
  GameObject* child = MakeBox("Child", parent, {50, 0}, {20, 20});
  GameObject* grandchild = MakeBox("Grandchild", child, {0, 10}, {10, 10});
  grandchild->transform().localScale({0.5f, 0.5f, 1});

  ExpectRectNear(ScreenRect(*parent->rectTransform()), {440, 260, 400, 200});
  // 50 units right of the parent's centre at scale 2 is 100 pixels; 20 units are 40 pixels.
  ExpectRectNear(ScreenRect(*child->rectTransform()), {720, 340, 40, 40});
  // Scale 2 × 0.5 = 1 pixel per unit; placed 10 units up in the child's space (20 pixels).
  ExpectRectNear(ScreenRect(*grandchild->rectTransform()), {735, 375, 10, 10});

  // A quarter turn swaps the sides: 100×50 about (640, 360) covers 50×100 on screen.
  GameObject* turned = MakeBox("Turned", canvas, {0, 0}, {100, 50});
  turned->transform().localEulerAngles({0, 0, 90});
  ExpectRectNear(ScreenRect(*turned->rectTransform()), {615, 310, 50, 100}, 1e-2f);
  Vector2 local;
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*turned->rectTransform(), {640, 400}, &local));
  EXPECT_NEAR(local.x, 40, 1e-3f);  // up on screen is +x of an element turned a quarter anticlockwise
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(RectangleContainsScreenPoint(*turned->rectTransform(), {640, 400}));
  // 40 pixels right of the centre is 40 units along the element's short side, past its half-height
  // of 25. The same point would lie inside if the rotation were ignored.
  EXPECT_FALSE(RectangleContainsScreenPoint(*turned->rectTransform(), {680, 360}));
}

// Canvases come in sortingOrder, not in the order they were made, and within one a parent precedes
// its children and each subtree is finished before the next sibling.
TEST_F(LayoutTest, TreeListsElementsInDrawOrderAndSkipsInactiveOnes) {
  GameObject* low = MakeCanvas("Low", 0);
  GameObject* high = MakeCanvas("High", 5);
  GameObject* mid = MakeCanvas("Mid", 2);
  MakeBox("H1", high, {0, 0}, {10, 10});
  GameObject* l1 = MakeBox("L1", low, {0, 0}, {10, 10});
  MakeBox("L1a", l1, {0, 0}, {10, 10});
  MakeBox("L2", low, {0, 0}, {10, 10});
  MakeBox("M1", mid, {0, 0}, {10, 10})->SetActive(false);
  UITree tree;
  tree.Build();
  std::vector<std::string> names;
  for (const auto& n : tree.nodes()) names.push_back(n.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Low", "L1", "L1a", "L2", "Mid", "High", "H1"}));
  high->GetComponent<Canvas>()->enabled(false);
  // The node list is a snapshot, so the disabled canvas is looked up only after another build.
  tree.Build();
  EXPECT_EQ(tree.IndexOf(high), -1);
}

TEST_F(LayoutTest, GroupAlphaMultipliesDownTheTree) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {400, 400});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* card = MakeBox("Card", panel, {0, 0}, {200, 200});
  card->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* img = card->AddComponent<Image>();
  GameObject* fresh = MakeBox("Fresh", card, {0, 0}, {50, 50});
  auto* freshGroup = fresh->AddComponent<CanvasGroup>();
  freshGroup->alpha = 0.8f;
  // Cuts the chain here: this group starts again from its own 0.8 instead of 0.25 × 0.8, and
  // elements below it inherit that.
  freshGroup->ignoreParentGroups = true;
  GameObject* deep = MakeBox("Deep", fresh, {0, 0}, {10, 10});
  GameObject* off = MakeBox("Off", card, {0, 0}, {10, 10});
  auto* offGroup = off->AddComponent<CanvasGroup>();
  offGroup->alpha = 0.1f;
  offGroup->enabled(false);  // a disabled group has no effect

  struct Case {
    GameObject* obj;
    float alpha;
  };
  const Case cases[] = {{panel, 0.5f}, {card, 0.25f}, {fresh, 0.8f}, {deep, 0.8f}, {off, 0.25f}};
  UITree tree;
  tree.Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.obj->name());
    int i = tree.IndexOf(c.obj);
    ASSERT_GE(i, 0);
    EXPECT_NEAR(tree.nodes()[i].alpha, c.alpha, 1e-6f);
    // The alpha stored by the tree walk and the one worked out for a single object must agree.
    EXPECT_NEAR(EffectiveGroupState(*c.obj).alpha, c.alpha, 1e-6f);
  }
  // The alpha reaches the drawn vertices: a white image under 0.5 × 0.5 draws at a quarter.
  img->color = {1, 1, 1, 0.8f};
  // The image's colour changed after the tree was built, so the draw list has to read it now. The
  // card's image is the only graphic in the tree, which makes vertex 0 its own: 0.8 × 0.25 × 255 =
  // 51.
  UIDrawList list;
  BuildDrawList(tree, list);
  ASSERT_FALSE(list.vertices().empty());
  EXPECT_EQ(list.vertices()[0].a, static_cast<uint8_t>(std::lround(0.8f * 0.25f * 255)));
}

}  // namespace
}  // namespace engine::ui
