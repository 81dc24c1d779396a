// Hit tests and pointer event order of the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Builds small canvases, puts pointer positions, mouse state and touches into the UI, and checks
// which element takes the pointer and which events it then gets. Hit tests ask the event system
// for the topmost element at a screen point; the points follow from a canvas centred on (640, 360)
// with y growing upward. Order tests attach a recorder to their images, which appends to one list
// shared by the whole file, and compare that list with the expected sequence. Because the list
// outlives a test, the fixture empties it before each one, and table tests also empty it for each
// case.
std::vector<std::string> g_events;

/// Logs every pointer event it receives as "<object>.<event>".
class Recorder : public Component, public PointerHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Log("enter"); }
  void OnPointerExit(PointerEventData&) override { Log("exit"); }
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData&) override { Log("click"); }

 private:
  // Entries carry only the object's name, so the recorded objects of one test need different names
  // to be told apart.
  void Log(const char* what) { g_events.push_back(gameObject().name() + "." + what); }
};

/// Accepts the pointer only on the right half of its element.
class RightHalfOnly : public Component, public ICanvasRaycastFilter {
 public:
  // The && matters: local is read only once the conversion has succeeded. Zero is the element's
  // middle in these tests, so for one centred at x 640 the point 700 is accepted and 580 is
  // refused.
  bool IsRaycastLocationValid(Vector2 p) override {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(*gameObject().rectTransform(), p, &local) && local.x >= 0;
  }
};

class EventSystemTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    g_events.clear();
    canvas = MakeCanvas();
  }
  GameObject* canvas = nullptr;

  GameObject* Top(Vector2 p) { return Events().RaycastTop(p); }
  // The image gives the hit test something to find and the recorder on the same object receives
  // the events. An image made with plain MakeImage takes hits but logs nothing.
  Image* Target(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    Image* img = MakeImage(name, parent, pos, size);
    img->gameObject().AddComponent<Recorder>();
    return img;
  }
};

// Below spans x 540 to 740 and Above 590 to 790, so 700 lies in both while 560 and 545 miss Above.
// Child covers 550 to 570, which is why 560 finds it and 545 finds its parent.
TEST_F(EventSystemTest, TopMostElementTakesThePointer) {
  Image* below = MakeImage("Below", canvas, {0, 0}, {200, 200});
  Image* above = MakeImage("Above", canvas, {50, 0}, {200, 200});
  Image* child = MakeImage("Child", &below->gameObject(), {-80, 0}, {20, 20});
  EXPECT_EQ(Top({700, 360}), &above->gameObject()) << "the later sibling is drawn on top";
  EXPECT_EQ(Top({560, 360}), &child->gameObject()) << "a child is drawn over its parent";
  EXPECT_EQ(Top({545, 400}), &below->gameObject());
  EXPECT_EQ(Top({100, 100}), nullptr);

  // A canvas with a higher sorting order is on top even when it was made first.
  GameObject* overlay = MakeCanvas("Overlay", 10);
  GameObject* under = MakeCanvas("Under", -1);
  Image* cover = MakeImage("Cover", overlay, {0, 0}, {1280, 720});
  MakeImage("UnderAll", under, {0, 0}, {1280, 720});
  EXPECT_EQ(Top({700, 360}), &cover->gameObject());
  // At -5 the overlay falls behind even the Under canvas at -1, so the first canvas is in front
  // again and Above wins as before.
  overlay->GetComponent<Canvas>()->sortingOrder = -5;
  EXPECT_EQ(Top({700, 360}), &above->gameObject());
}

// Top sits in Panel, which has no graphic of its own, and Below is an earlier sibling of Panel.
// Whatever stops Top from taking the pointer must therefore uncover Below at the centre, not yield
// null.
TEST_F(EventSystemTest, ElementsThatDoNotTakeThePointerLetItThrough) {
  struct Case {
    const char* name;
    void (*setUp)(Image& top, GameObject& panel);
    bool topHit;
  };
  const Case cases[] = {
      {"plain", [](Image&, GameObject&) {}, true},
      {"raycastTarget off", [](Image& t, GameObject&) { t.raycastTarget = false; }, false},
      {"graphic disabled", [](Image& t, GameObject&) { t.enabled(false); }, false},
      {"object inactive", [](Image& t, GameObject&) { t.gameObject().SetActive(false); }, false},
      {"group blocksRaycasts off",
       [](Image&, GameObject& p) { p.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
      {"group blocks, but disabled",
       [](Image&, GameObject& p) {
         // A disabled group has no say, so its blocksRaycasts value is ignored and Top is still
         // hit.
         auto* g = p.AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         g->enabled(false);
       },
       true},
      {"group only not interactable",
       [](Image&, GameObject& p) { p.AddComponent<CanvasGroup>()->interactable = false; }, true},
      {"inner group ignores the blocking parent",
       [](Image& t, GameObject& p) {
         // The inner group keeps its own blocksRaycasts at the default and cuts the link to the
         // panel's group, so the panel's false does not reach Top.
         p.AddComponent<CanvasGroup>()->blocksRaycasts = false;
         t.gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       true},
      {"alpha zero still blocks", [](Image& t, GameObject&) { t.color.a = 0; }, true},
      {"scaled to nothing", [](Image& t, GameObject&) { t.transform().localScale({0, 0, 0}); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = MakeBox("Root", canvas, {0, 0}, {400, 400});
    Image* below = MakeImage("Below", root, {0, 0}, {300, 300});
    GameObject* panel = MakeBox("Panel", root, {0, 0}, {300, 300});
    Image* top = MakeImage("Top", panel, {0, 0}, {100, 100});
    c.setUp(*top, *panel);
    EXPECT_EQ(Top({640, 360}), c.topHit ? &top->gameObject() : &below->gameObject());
    // Each case builds the same tree in the same place, so the old one has to be gone before the
    // next hit test, or its elements would compete with the new ones.
    Destroy(root);
    rt->RunFrame(0.016);
  }
}

TEST_F(EventSystemTest, CustomFiltersAndAlphaThresholdDecideHits) {
  Image* below = MakeImage("Below", canvas, {0, 0}, {400, 400});
  Image* half = MakeImage("Half", canvas, {0, 0}, {200, 100});
  half->gameObject().AddComponent<RightHalfOnly>();
  EXPECT_EQ(Top({700, 360}), &half->gameObject());
  EXPECT_EQ(Top({580, 360}), &below->gameObject());
  // A filter on a parent applies to its children too.
  Destroy(&half->gameObject());
  rt->RunFrame(0.016);
  GameObject* masked = MakeBox("Masked", canvas, {0, 0}, {200, 100});
  masked->AddComponent<RightHalfOnly>();
  Image* inner = MakeImage("Inner", masked, {0, 0}, {200, 100});
  EXPECT_EQ(Top({700, 360}), &inner->gameObject());
  // Inner covers 540 to 740 and has no filter itself; the refusal at 580 comes from Masked above
  // it in the hierarchy.
  EXPECT_EQ(Top({580, 360}), &below->gameObject());
  Destroy(masked);
  rt->RunFrame(0.016);

  // A 2×1 picture: left pixel alpha 128, right pixel 127. The threshold is exactly the left pixel's alpha.
  auto sprite = Sprite::Create(2, 1, {255, 255, 255, 128, 255, 255, 255, 127});
  // Stretched to 200 wide, the left pixel covers x 540 to 640 and the right one 640 to 740. The
  // probes at 590 and 690 are the middles of those halves, well away from the seam.
  Image* pic = MakeImage("Picture", canvas, {0, 0}, {200, 100});
  pic->sprite = sprite;
  pic->alphaHitTestMinimumThreshold = 128.0f / 255.0f;
  EXPECT_EQ(Top({590, 360}), &pic->gameObject()) << "alpha equal to the threshold counts as a hit";
  EXPECT_EQ(Top({690, 360}), &below->gameObject()) << "alpha just below the threshold lets the click through";
  pic->alphaHitTestMinimumThreshold = 0;
  EXPECT_EQ(Top({690, 360}), &pic->gameObject()) << "no threshold: the whole rectangle counts";

  // A round shape without a sprite hits inside the circle only.
  Image* dot = MakeImage("Dot", canvas, {0, 200}, {100, 100});
  dot->shape = ImageShape::Circle;
  dot->alphaHitTestMinimumThreshold = 0.5f;
  EXPECT_EQ(Top({640, 560}), &dot->gameObject());
  // The circle is centred on (640, 560) with radius 50. This point is 47 off on both axes, about
  // 66 from the centre, yet still inside the square that starts at (590, 510).
  EXPECT_EQ(Top({593, 513}), &below->gameObject()) << "the corner of the square lies outside the circle";
}

// The view spans y 310 to 410 and has no graphic, so a clipped point finds nothing at all.
// Straddling spans 395 to 445: 405 is in its visible strip, while 420 is inside its rectangle but
// beyond the clip edge.
TEST_F(EventSystemTest, ClipRectanglesHideChildrenFromThePointer) {
  GameObject* view = MakeBox("View", canvas, {0, 0}, {200, 100});
  view->AddComponent<RectMask2D>();
  Image* inside = MakeImage("Inside", view, {0, 0}, {50, 50});
  Image* outside = MakeImage("Outside", view, {0, 120}, {50, 50});  // above the view
  Image* straddling = MakeImage("Straddling", view, {0, 60}, {50, 50});
  EXPECT_EQ(Top({640, 360}), &inside->gameObject());
  EXPECT_EQ(Top({640, 480}), nullptr);
  EXPECT_EQ(Top({640, 405}), &straddling->gameObject()) << "the visible part of a clipped element takes clicks";
  EXPECT_EQ(Top({640, 420}), nullptr) << "its hidden part does not";
  EXPECT_FALSE(SimulateClick(outside->gameObject()));
}

struct OrderCase {
  const char* name;
  std::vector<Vector2> path;  // down at the first point, moves through the middle ones, up at the last
  std::vector<std::string> expected;
};

// The up event goes to the element that was pressed, wherever the release happens; a click follows
// only if the release is over that element again. So in the last case B gets an enter but no up,
// and in "drag out and back" leaving A midway does not cancel the click.
TEST_F(EventSystemTest, PressMoveReleaseSendsEventsInOrder) {
  // A at the centre, B to its right, both on an empty canvas.
  const Vector2 a{640, 360}, a2{650, 360}, b{840, 360}, nowhere{100, 100};
  const OrderCase cases[] = {
      {"click", {a, a}, {"A.enter", "A.down", "A.up", "A.click"}},
      {"small wobble still clicks", {a, a2, a}, {"A.enter", "A.down", "A.up", "A.click"}},
      {"drag out and release", {a, nowhere, nowhere}, {"A.enter", "A.down", "A.exit", "A.up"}},
      {"drag out and back", {a, nowhere, a}, {"A.enter", "A.down", "A.exit", "A.enter", "A.up", "A.click"}},
      {"release over another element", {a, b, b}, {"A.enter", "A.down", "A.exit", "B.enter", "A.up"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = MakeBox("Root", canvas, {0, 0}, {1, 1});
    Target("A", root, {0, 0}, {100, 100});
    Target("B", root, {200, 0}, {100, 100});
    g_events.clear();
    PointerDown(c.path.front());
    // Only the points between the first and the last are moves; a path of two points, like
    // "click", sends none.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) PointerMove(c.path[i]);
    PointerUp(c.path.back());
    EXPECT_EQ(g_events, c.expected);
    // Takes the pointer off A or B while they still exist, so the next case starts with nothing
    // hovered. Exits logged here are dropped by the clear at the start of that case.
    PointerMove(nowhere);
    Destroy(root);
    rt->RunFrame(0.016);
  }
}

// The child covers x 590 to 690 and the parent 490 to 790. The move to 760 leaves only the child,
// so P logs nothing until the pointer leaves both, and in each shared step the child's event comes
// first.
TEST_F(EventSystemTest, EnterAndExitReachParentsOnlyWhenCrossingTheirEdge) {
  Image* parent = Target("P", canvas, {0, 0}, {300, 300});
  Target("C", &parent->gameObject(), {0, 0}, {100, 100});
  PointerMove({640, 360});          // into the child (and so the parent)
  PointerMove({760, 360});          // child → parent area
  PointerMove({645, 360});          // back into the child
  PointerMove({100, 100});          // out of both
  EXPECT_EQ(g_events, (std::vector<std::string>{"C.enter", "P.enter", "C.exit", "C.enter", "C.exit", "P.exit"}));
}

// The label takes the hit but has no handler, so its parent gets the whole sequence, enter and
// click included.
TEST_F(EventSystemTest, DownGoesToTheNearestHandlerUpTheTree) {
  Image* button = Target("Button", canvas, {0, 0}, {200, 100});
  Image* label = MakeImage("Label", &button->gameObject(), {0, 0}, {100, 40});  // a graphic without handlers
  ASSERT_EQ(Top({640, 360}), &label->gameObject());
  PointerDown({640, 360});
  PointerUp({640, 360});
  EXPECT_EQ(g_events, (std::vector<std::string>{"Button.enter", "Button.down", "Button.up", "Button.click"}));
}

TEST_F(EventSystemTest, MouseFromInputIsReadOnceAFrame) {
  Target("A", canvas, {0, 0}, {100, 100});
  rt->RunFrame(0.016);  // the first frame only learns where the mouse rests
  Input::SetMousePosition({640, 360});
  rt->RunFrame(0.016);
  Input::SetMouseButton(0, true);
  rt->RunFrame(0.016);
  rt->RunFrame(0.016);  // held: no repeat
  Input::SetMouseButton(0, false);
  rt->RunFrame(0.016);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click"}));
  EXPECT_TRUE(Events().IsPointerOverUI());
}

// Unlike the mouse, which still hovers over A after its release, a lifted touch also ends with an
// exit. The frame with an empty touch list is run before checking, so the log covers the touch's
// whole life.
TEST_F(EventSystemTest, TouchesArePointersThatLeaveWhenLifted) {
  Target("A", canvas, {0, 0}, {100, 100});
  Input::SetTouches({Touch{3, {640, 360}, Touch::Phase::Began}});
  rt->RunFrame(0.016);
  Input::SetTouches({Touch{3, {640, 360}, Touch::Phase::Ended}});
  rt->RunFrame(0.016);
  Input::SetTouches({});
  rt->RunFrame(0.016);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(EventSystemTest, SimulateClickGoesThroughTheHitTest) {
  auto* btnGo = MakeBox("Button", canvas, {0, 0}, {200, 80});
  btnGo->AddComponent<Image>();
  auto* btn = btnGo->AddComponent<Button>();
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(SimulateClick(*btnGo));
  EXPECT_EQ(clicks, 1);

  // Covered by a dimming overlay: the overlay takes the click.
  Image* dim = MakeImage("Dim", canvas, {0, 0}, {1280, 720});
  // False means the click did not reach the button; the unchanged count confirms that its listener
  // did not run either.
  EXPECT_FALSE(SimulateClick(*btnGo));
  EXPECT_EQ(clicks, 1);
  // The overlay lets the pointer through once its group stops blocking.
  dim->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_TRUE(SimulateClick(*btnGo));
  EXPECT_EQ(clicks, 2);

  btnGo->SetActive(false);
  EXPECT_FALSE(SimulateClick(*btnGo));
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine::ui
