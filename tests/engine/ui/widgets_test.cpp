// Buttons, toggles, sliders and scroll views, driven through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Drives buttons, toggles, sliders and scroll views with simulated pointer events and checks what
// users and listeners would notice: clicks, values, tints and positions. WidgetTest makes a fresh
// canvas for each test, and ScrollTest adds a masked list of button rows on top of that set-up, so
// a derived SetUp has to call its base first. Events go in by screen position and the results are
// read back from the components. Where a change shows only as time passes, the test runs frames
// before it looks.
class WidgetTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
  }
  // Puts the Image on the same object as the Button, because the tint test looks it up there. With
  // the default size at {0, 0} the button covers x 540…740 and y 320…400 on screen.
  Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size = {200, 80}) {
    GameObject* go = MakeBox(name, parent, pos, size);
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
  }
  GameObject* canvas = nullptr;
};

TEST_F(WidgetTest, ButtonClicksOnlyWhileInteractable) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each gets the button
    // and panel of its own round as arguments.
    void (*setUp)(Button& b, GameObject& panel);
    int clicks;
  };
  const Case cases[] = {
      {"interactable", [](Button&, GameObject&) {}, 1},
      {"interactable off", [](Button& b, GameObject&) { b.interactable = false; }, 0},
      {"group not interactable", [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>()->interactable = false; }, 0},
      {"inner group ignores the parent group",
       [](Button& b, GameObject& p) {
         // The button's own group ends the walk up the hierarchy, so the panel's switched-off
         // group no longer counts and the click goes through.
         p.AddComponent<CanvasGroup>()->interactable = false;
         b.gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       1},
      {"component disabled", [](Button& b, GameObject&) { b.enabled(false); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a new panel, so a CanvasGroup added by one case cannot affect the next.
    GameObject* panel = MakeBox("Panel", canvas, {0, 0}, {400, 400});
    Button* b = MakeButton("Button", panel, {0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    c.setUp(*b, *panel);
    SimulateClick(b->gameObject());
    EXPECT_EQ(clicks, c.clicks);
    Destroy(panel);
    // A frame after the destroy lets the old panel go before the next case puts its button in the
    // same spot.
    rt->RunFrame(0.016);
  }
}

TEST_F(WidgetTest, ListenersCanBeRemovedAndChangedWhileInvoking) {
  Button* b = MakeButton("Button", canvas, {0, 0});
  std::vector<std::string> log;
  // AddListener returns the handle that RemoveListener takes further down.
  int first = b->onClick.AddListener([&] { log.push_back("first"); });
  b->onClick.AddListener([&] {
    log.push_back("second");
    b->onClick.AddListener([&] { log.push_back("added"); });  // runs from the next click on
  });
  b->onClick.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  // Each Invoke makes "second" add one more listener. The first call left one "added", which runs
  // in the second call; the one added during that second call has to wait, so the log holds
  // "added" once.
  b->onClick.RemoveListener(first);
  b->onClick.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"second", "added"}));
  b->onClick.RemoveAllListeners();
  log.clear();
  b->onClick.Invoke();
  EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, ButtonTintsItsGraphicByPointerState) {
  Button* b = MakeButton("Button", canvas, {0, 0});
  // Without a fade the tint jumps straight to its target, so the colours can be compared exactly.
  b->colors.fadeDuration = 0;
  Image* img = b->gameObject().GetComponent<Image>();
  rt->RunFrame(0.016);
  EXPECT_EQ(img->tintColor, b->colors.normalColor);
  PointerMove({640, 360});
  EXPECT_EQ(img->tintColor, b->colors.highlightedColor);
  PointerDown({640, 360});
  EXPECT_EQ(img->tintColor, b->colors.pressedColor);
  PointerUp({640, 360});
  // Letting go over the button leaves it highlighted at best; the pointer has to move off it for
  // the normal colour to return.
  PointerMove({10, 10});
  EXPECT_EQ(img->tintColor, b->colors.normalColor);
  b->interactable = false;
  rt->RunFrame(0.016);  // the state is followed every frame
  EXPECT_EQ(img->tintColor, b->colors.disabledColor);

  // With a fade the tint moves over real time, also while the game is paused.
  b->interactable = true;
  b->colors.fadeDuration = 0.1f;
  // Game time now stands still, so only real time can finish the fade. After 0.05 s of the 0.1 s
  // the tint is still on its way from the disabled colour; after 0.11 s it has arrived.
  Time::timeScale(0);
  rt->RunFrame(0.05);
  EXPECT_NE(img->tintColor, b->colors.normalColor);
  rt->RunFrame(0.06);
  rt->RunFrame(0.01);
  EXPECT_EQ(img->tintColor, b->colors.normalColor);
  // The time scale is set through a static call, so it is put back before the test ends.
  Time::timeScale(1);
}

TEST_F(WidgetTest, ToggleFlipsAndKeepsOneOnInAGroup) {
  GameObject* groupGo = MakeBox("Group", canvas, {0, 0}, {600, 200});
  auto* group = groupGo->AddComponent<ToggleGroup>();
  auto makeToggle = [&](const std::string& name, Vector2 pos) {
    GameObject* go = MakeBox(name, groupGo, pos, {80, 40});
    go->AddComponent<Image>();
    Image* check = MakeImage("Check", go, {0, 0}, {30, 30});
    // The check mark lies over the middle of the toggle, where the click lands. It must not catch
    // the pointer in place of the toggle's own Image.
    check->raycastTarget = false;
    auto* t = go->AddComponent<Toggle>();
    // The toggle shows its state through this graphic: alphaMultiplier is 1 while on and 0 while
    // off.
    t->graphic = check;
    return t;
  };
  Toggle* a = makeToggle("A", {-100, 0});
  Toggle* b = makeToggle("B", {100, 0});
  std::vector<std::string> log;
  a->onValueChanged.AddListener([&](bool on) { log.push_back(std::string("A ") + (on ? "on" : "off")); });
  b->onValueChanged.AddListener([&](bool on) { log.push_back(std::string("B ") + (on ? "on" : "off")); });
  rt->RunFrame(0.016);

  SimulateClick(a->gameObject());
  EXPECT_TRUE(a->isOn());
  EXPECT_FLOAT_EQ(a->graphic->alphaMultiplier, 1);
  EXPECT_FLOAT_EQ(b->graphic->alphaMultiplier, 0);

  // Without a group both could be on; the group switches the other off.
  a->group = group;
  b->group = group;
  // A is already on when both toggles join the group, so the next click on B has something to
  // switch off.
  group->Register(*a);
  group->Register(*b);
  SimulateClick(b->gameObject());
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  SimulateClick(b->gameObject());
  EXPECT_TRUE(b->isOn()) << "the only toggle that is on stays on";
  group->allowSwitchOff = true;
  SimulateClick(b->gameObject());
  EXPECT_FALSE(b->isOn());
  // Four clicks give four entries: A turns on; B's click first switches A off and then reports B
  // on; the refused click on B reports nothing; the last one turns B off. The order shows that the
  // other toggle is told before the clicked one.
  EXPECT_EQ(log, (std::vector<std::string>{"A on", "A off", "B on", "B off"}));

  log.clear();
  // A is off at this point, so this is a real change of state that stays silent.
  a->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(a->isOn());
  EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, SliderValueIsClampedAndRounded) {
  struct Case {
    float minValue, maxValue;
    bool whole;
    float set, expected;
  };
  const Case cases[] = {
      {0, 1, false, 0.5f, 0.5f}, {0, 1, false, 1.5f, 1},   {0, 1, false, -3, 0},
      {0, 100, true, 42.6f, 43}, {0, 100, true, 101, 100}, {10, 20, false, 5, 10},
      {20, 10, false, 25, 20},  // reversed limits still clamp into the span
  };
  // One slider serves all cases and keeps its value between them, so every assignment is judged by
  // the limits set just before it.
  GameObject* go = MakeBox("Slider", canvas, {0, 0}, {400, 40});
  Slider* s = go->AddComponent<Slider>();
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.minValue << ".." << c.maxValue << " set " << c.set);
    s->minValue = c.minValue;
    s->maxValue = c.maxValue;
    s->wholeNumbers = c.whole;
    s->value(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected);
  }
  // Setting the same value again does not notify.
  size_t n = seen.size();
  s->value(s->value());
  EXPECT_EQ(seen.size(), n);
}

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFill) {
  GameObject* go = MakeBox("Slider", canvas, {0, 0}, {400, 40});  // x 440 … 840
  Slider* s = go->AddComponent<Slider>();
  go->AddComponent<Image>();
  // Both rectangles stretch over their whole parent with no extra size, so the fill's width comes
  // entirely from what the slider does to fillRect.
  GameObject* fillArea = MakeRect("Fill Area", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* fill = MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->AddComponent<Image>()->raycastTarget = false;
  s->fillRect = fill->rectTransform();
  s->minValue = 0;
  s->maxValue = 100;
  s->wholeNumbers = true;

  // The value is the pointer's share of the width: (540 - 440) / 400 = 0.25, which is 25 on a
  // range of 0 to 100.
  PointerDown({540, 360});  // a quarter along
  EXPECT_FLOAT_EQ(s->value(), 25);
  PointerMove({740, 360});  // dragging follows at once
  EXPECT_FLOAT_EQ(s->value(), 75);
  PointerMove({2000, 360});  // past the end
  EXPECT_FLOAT_EQ(s->value(), 100);
  PointerUp({2000, 360});
  s->value(30);
  // 30 of 100 over 400 pixels makes the fill 120 wide from the left edge at 440; its height stays
  // the slider's full 40.
  ExpectRectNear(ScreenRect(*fill->rectTransform()), {440, 340, 120, 40});

  s->interactable = false;
  // On a working slider x 800 would mean 90, so an unchanged 30 shows that the press was ignored.
  PointerDown({800, 360});
  PointerUp({800, 360});
  EXPECT_FLOAT_EQ(s->value(), 30) << "a disabled slider ignores the pointer";
}

class ScrollTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // A 300×200 view at the screen centre (x 490…790, y 260…460) over a list of 10 rows of 50.
    view = MakeBox("View", canvas, {0, 0}, {300, 200});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    // Hung by its top edge from the top of the view, the list is at anchoredPosition.y 0 when
    // scrolled to the top, and y grows as it moves up. With 500 of content in a 200 view the range
    // is 0 to 300.
    content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 500});
    for (int i = 0; i < 10; ++i) {
      GameObject* row = MakeRect("Row " + std::to_string(i), content, {0, 1}, {1, 1}, {0.5f, 1},
                                 {0, -50.0f * i}, {0, 50});
      row->AddComponent<Image>();
      rows.push_back(row->AddComponent<Button>());
    }
    scroll->content = content->rectTransform();
    scroll->horizontal = false;
    // Hard stops and no coasting make offsets exact right after an event. The elastic test turns
    // both settings round.
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
  }
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Button*> rows;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromTopToBottom) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // Row 6 begins 300 below the top of the list, while the view shows only the first 200.
  EXPECT_FALSE(SimulateClick(rows[6]->gameObject())) << "rows below the view cannot be clicked";
  scroll->verticalNormalizedPosition(0);
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 300, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
  // At the bottom the view shows 300 to 500 of the list, which is rows 6 to 9.
  EXPECT_TRUE(SimulateClick(rows[9]->gameObject()));
  EXPECT_FALSE(SimulateClick(rows[0]->gameObject()));
  scroll->verticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 150, 1e-3f);
}

TEST_F(ScrollTest, WheelScrollsAndStopsAtTheEnds) {
  scroll->scrollSensitivity = 40;
  Scroll({640, 360}, {0, -1});  // towards the player: further down the list
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 40, 1e-3f);
  // Two notches back from 40 would lead to -40.
  Scroll({640, 360}, {0, 2});
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 0, 1e-3f) << "clamped at the top";
  // Twenty notches of 40 ask for 800, far more than the 300 there are.
  for (int i = 0; i < 20; ++i) Scroll({640, 360}, {0, -1});
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 300, 1e-3f) << "clamped at the bottom";
  Scroll({100, 100}, {0, 1});  // outside the view: nothing scrolls
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 300, 1e-3f);
}

TEST_F(ScrollTest, DraggingAListCancelsThePressOfItsRow) {
  int clicks = 0;
  rows[1]->onClick.AddListener([&] { ++clicks; });
  // Row 1 spans y 360…410 on screen. Drag it up by 60 pixels.
  PointerDown({640, 385});
  // The list ends up moved by the whole 60 pixels from 385 to 445, so no distance is lost to
  // recognising the drag.
  PointerMove({640, 405});
  PointerMove({640, 445});
  PointerUp({640, 445});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 60, 1e-3f);
  EXPECT_FALSE(rows[1]->isPointerDown());
  // A press that does not travel still clicks.
  PointerDown({640, 385});
  PointerMove({640, 390});
  PointerUp({640, 390});
  EXPECT_EQ(clicks, 0) << "row 1 moved up by 60: the pointer is now over row 2";
  // Row 1 now spans y 420…470 and is still mostly inside the view, so it can be clicked again.
  SimulateClick(rows[1]->gameObject());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ElasticEdgesStretchAndSpringBackAndFlicksCoast) {
  scroll->movementType = MovementType::Elastic;
  scroll->inertia = true;
  // Pull the top of the list down by 100 pixels: past the edge it follows less than the finger.
  PointerDown({640, 300});
  for (int i = 1; i <= 10; ++i) {
    PointerMove({640, 300.0f - 10 * i});
    // A frame after every move spreads the pull over time, as a real finger would.
    rt->RunFrame(1.0 / 60);
  }
  float stretched = content->rectTransform()->anchoredPosition.y;
  EXPECT_LT(stretched, -10);
  EXPECT_GT(stretched, -100);
  PointerUp({640, 200});
  rt->Advance(1.0);
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.y, 0, 1.0f) << "springs back to the top";

  // A quick upward flick keeps the list moving after the finger lifts, then it slows to a stop inside the range.
  PointerDown({640, 300});
  // 15 pixels per frame at 60 frames a second is a flick of about 900 pixels per second.
  for (int i = 1; i <= 4; ++i) {
    PointerMove({640, 300.0f + 15 * i});
    rt->RunFrame(1.0 / 60);
  }
  PointerUp({640, 360});
  float released = content->rectTransform()->anchoredPosition.y;
  rt->RunFrame(1.0 / 60);
  EXPECT_GT(content->rectTransform()->anchoredPosition.y, released);
  rt->Advance(6.0);
  EXPECT_NEAR(scroll->velocity().y, 0, 1e-3f);
  float y = content->rectTransform()->anchoredPosition.y;
  EXPECT_GE(y, -1.0f);
  // The range is 0 to 300, with one pixel of slack at either end.
  EXPECT_LE(y, 301.0f);
}

class MessageTarget : public Component {
 public:
  std::vector<std::string> got;
  void Awake() override {
    // Each instance registers its own handler when it wakes, so a clone records its calls in its
    // own list and not in the original's.
    RegisterMessage("OnPlay", [this](const std::string& arg) { got.push_back(arg); });
  }
};
// The template below names this component by a string, so the type has to be known by name.
REFLECT(MessageTarget);

TEST_F(WidgetTest, TemplateBoundCallsReachTheirTargets) {
  Json node = Json::parse(R"({
    "name": "Dialog", "rect": { "sizeDelta": [400, 300] },
    "components": [ { "type": "MessageTarget" } ],
    "children": [
      { "name": "Play", "rect": { "sizeDelta": [200, 80] },
        "components": [ { "type": "Image", "shape": "rounded", "color": "#ff8a00" },
                        { "type": "Button", "onClick": [ { "target": ".", "method": "OnPlay", "arg": "level 3" } ] } ] }
    ] })");
  // The receiver sits on the dialog while the call is bound on its child button, so the click has
  // to find its way from the child to the dialog.
  GameObject* dialog = InstantiateNode(node, "test dialog", &canvas->transform(), false);
  ASSERT_NE(dialog, nullptr);
  auto* target = dialog->GetComponent<MessageTarget>();
  int code = 0;
  Button* play = dialog->transform().Find("Play")->gameObject().GetComponent<Button>();
  play->onClick.AddListener([&] { ++code; });
  EXPECT_TRUE(SimulateClick(play->gameObject()));
  EXPECT_EQ(target->got, (std::vector<std::string>{"level 3"}));
  EXPECT_EQ(code, 1);
  // A clone keeps the template's calls but not the listeners added in code.
  GameObject* copy = Instantiate(*dialog, &canvas->transform());
  // The clone lies exactly over the original. Hiding the original makes sure that the click
  // reaches the clone's button.
  dialog->SetActive(false);
  Button* copyPlay = copy->transform().Find("Play")->gameObject().GetComponent<Button>();
  // The count covers only listeners added in code; the call from the template is not part of it
  // and still runs below.
  EXPECT_EQ(copyPlay->onClick.listenerCount(), 0);
  EXPECT_TRUE(SimulateClick(copyPlay->gameObject()));
  EXPECT_EQ(copy->GetComponent<MessageTarget>()->got, (std::vector<std::string>{"level 3"}));
  EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace engine::ui
