// The on-screen driving buttons and the steering wheel (engine/vehicle/driving_buttons.*, steering_wheel.*).
#include "engine/vehicle/driving_buttons.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/vehicle/steering_wheel.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace engine {
namespace {

// Checks that presses on the on-screen controls reach the car, that the visible controls follow
// the settings and the last input, and that a drag turns the steering wheel. Most tests use a
// fixture that hangs bare game objects on one DrivingButtons component and call the pointer
// handlers directly; the last builds a canvas and sends pointers through the event system. The
// steering scheme lives in static settings which the base fixture resets around each test, so
// tests change it freely and read the result after ShowButtons or a further frame.
class ButtonsTest : public VehicleFixture {
 protected:
  DrivingButtons* buttons = nullptr;
  // Keyed by the names listed in SetUp; operator[] with another name inserts and returns a null
  // pointer.
  std::map<std::string, GameObject*> objs;
  void SetUp() override {
    // Has to come first: the base creates the Runtime and resets settings and input before any
    // object is made.
    VehicleFixture::SetUp();
    GameObject* hud = GameObject::Create("Buttons");
    buttons = hud->AddComponent<DrivingButtons>();
    for (const char* n : {"Gas", "Brake", "Left", "Right", "Handbrake", "Wheel"}) {
      GameObject* g = GameObject::Create(n, true);
      g->transform().SetParent(&hud->transform());
      objs[n] = g;
      // The wheel gets no DrivingButton; the steering test adds a SteeringWheel to it, the others
      // only ask whether it is active.
      if (std::string(n) != "Wheel") g->AddComponent<DrivingButton>()->button = n;
    }
    buttons->gasButton = Ref<GameObject>(objs["Gas"]);
    buttons->brakeButton = Ref<GameObject>(objs["Brake"]);
    buttons->leftButton = Ref<GameObject>(objs["Left"]);
    buttons->rightButton = Ref<GameObject>(objs["Right"]);
    buttons->handbrakeButton = Ref<GameObject>(objs["Handbrake"]);
    buttons->steeringWheel = Ref<GameObject>(objs["Wheel"]);
    buttons->ShowButtons();
  }
  // Joins the names of the active objects in the order of this list, not the map's sorted order,
  // so tests can compare the whole string; with nothing active it is empty.
  std::string Shown() {
    std::string s;
    for (const char* n : {"Gas", "Brake", "Left", "Right", "Handbrake", "Wheel"})
      if (objs[n]->activeSelf()) s += std::string(s.empty() ? "" : " ") + n;
    return s;
  }
};

TEST_F(ButtonsTest, PressesFromPointersDriveTheCar) {
  Ground();
  // The last argument leaves externalInput false, so the car takes its input from the buttons
  // instead of SetInputs.
  CarController* c = Car("Car1", {0, 1, 0}, false);
  Seconds(1.0);
  ui::PointerEventData finger1, finger2;
  finger1.pointerId = 1;
  finger2.pointerId = 2;
  objs["Gas"]->GetComponent<DrivingButton>()->OnPointerDown(finger1);
  objs["Right"]->GetComponent<DrivingButton>()->OnPointerDown(finger2);  // two fingers at once
  Seconds(2.0);
  EXPECT_GT(c->speed(), 10.0f);
  EXPECT_NEAR(c->steerInput, 1.0f, 1e-4f);
  objs["Right"]->GetComponent<DrivingButton>()->OnPointerUp(finger2);
  objs["Gas"]->GetComponent<DrivingButton>()->OnPointerUp(finger1);
  // The release reaches the car's inputs when a frame runs, so the throttle is read after one.
  Step();
  EXPECT_EQ(c->throttleInput, 0.0f);
  buttons->SetButton("Brake", true);
  Step();
  EXPECT_EQ(c->brakeInput, 1.0f);
  buttons->SetButton("Brake", false);
  buttons->SetButton("Horn", true);  // not a button: ignored
  EXPECT_FALSE(buttons->IsPressed("Horn"));
  // No object stands for Nitro in this fixture, yet the name is accepted: a press is kept by name
  // and needs no visible button.
  buttons->SetButton("Nitro", true);
  EXPECT_TRUE(buttons->IsPressed("Nitro"));
  EXPECT_EQ(buttons->nitro(), 1.0f);
}

TEST_F(ButtonsTest, HiddenButtonsAreNotReadAndShowingFollowsTheSteeringScheme) {
  EXPECT_EQ(Shown(), "Gas Brake Left Right Handbrake");
  EXPECT_EQ(DrivingButtons::Current(), buttons);
  // Pressed before the hide, so the zero and the false below show that hiding drops a press.
  buttons->SetButton("Gas", true);
  buttons->HideButtons();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(DrivingButtons::Current(), nullptr) << "stops reading them";
  EXPECT_EQ(buttons->gas(), 0.0f);
  EXPECT_FALSE(buttons->IsPressed("Gas")) << "a finger held through the hide does not count later";
  // Either scheme takes away Left and Right; only the wheel scheme puts something in their place.
  struct Case {
    bool tilt, wheel;
    const char* shown;
  } cases[] = {
      {false, false, "Gas Brake Left Right Handbrake"},
      {true, false, "Gas Brake Handbrake"},
      {false, true, "Gas Brake Handbrake Wheel"},
  };
  for (const Case& k : cases) {
    VehicleSettings::useAccelerometerForSteering = k.tilt;
    VehicleSettings::useSteeringWheelForSteering = k.wheel;
    buttons->ShowButtons();
    EXPECT_EQ(Shown(), k.shown);
    buttons->HideButtons();
  }
  // Switching the scheme while shown updates the buttons at the next frame.
  VehicleSettings::useAccelerometerForSteering = false;
  VehicleSettings::useSteeringWheelForSteering = false;
  buttons->ShowButtons();
  // No ShowButtons call follows, so the component has to notice the change during the frame
  // itself.
  VehicleSettings::useSteeringWheelForSteering = true;
  Step();
  EXPECT_EQ(Shown(), "Gas Brake Handbrake Wheel");
}

// For desktop players: the pads show while the last input was a touch, and go away at the next key or click.
TEST_F(ButtonsTest, TouchOnlyButtonsFollowTheLastInput) {
  buttons->touchOnly = true;  // as the HUD's template sets it
  // SetUp has already shown the pads, so the empty result below means they were taken away again,
  // not merely never shown.
  buttons->ShowButtons();
  Step();
  EXPECT_EQ(Shown(), "") << "nobody has touched the screen yet";
  Input::SetTouches({Touch{}});
  Step();
  EXPECT_EQ(Shown(), "Gas Brake Left Right Handbrake");
  Input::SetTouches({});
  Step();
  EXPECT_EQ(Shown(), "Gas Brake Left Right Handbrake") << "lifting the finger is still touch play";
  Input::SetKey(KeyCode::UpArrow, true);
  Step();
  EXPECT_EQ(Shown(), "");
  Input::SetKey(KeyCode::UpArrow, false);
  // Back to touch play first, so the click has something to switch off.
  Input::SetTouches({Touch{}});
  Step();
  Input::SetMouseButton(0, true);
  Step();
  EXPECT_EQ(Shown(), "") << "a mouse click is desktop play too";
  Input::SetMouseButton(0, false);
  // Hidden by the run (before the start) stays hidden whatever the input.
  Input::SetTouches({Touch{}});
  // The touch set just above would bring the pads up; an explicit hide has to win over it.
  buttons->HideButtons();
  Step();
  EXPECT_EQ(Shown(), "");
  Input::SetTouches({});
}

TEST_F(ButtonsTest, SteeringWheelTurnsWithTheDragAndSpringsBack) {
  auto* wheel = objs["Wheel"]->AddComponent<SteeringWheel>();
  VehicleSettings::useSteeringWheelForSteering = true;
  buttons->ShowButtons();
  EXPECT_EQ(SteeringWheel::Current(), wheel);
  ui::PointerEventData e;
  e.position = {0, 100};  // straight above the centre
  wheel->OnPointerDown(e);
  e.position = {100, 0};  // a quarter turn clockwise
  wheel->OnDrag(e);
  EXPECT_NEAR(wheel->angle(), 90.0f, 1e-3f);
  EXPECT_NEAR(wheel->input(), 90.0f / wheel->maximumSteeringAngle, 1e-4f);
  // Right to bottom to left adds two quarter turns, 270 degrees in all. The stop at the bottom
  // matters: a jump from top to left would look like a quarter turn anticlockwise.
  e.position = {0, -100};
  wheel->OnDrag(e);
  e.position = {-100, 0};
  wheel->OnDrag(e);
  EXPECT_NEAR(wheel->input(), 1.0f, 1e-4f) << "no further than full lock";
  // The z angle is negative because a positive turn about z runs anticlockwise on the screen.
  EXPECT_LT(Quaternion::Angle(wheel->transform().localRotation(), Quaternion::Euler(0, 0, -wheel->maximumSteeringAngle)), 0.01f)
      << "the picture turns with it, clockwise";
  Step();
  EXPECT_NEAR(wheel->input(), 1.0f, 1e-4f) << "held";
  wheel->OnPointerUp(e);
  // After 0.2 s the wheel must be partly back, which rules out both a snap and a wheel that stays
  // put.
  rt->Advance(0.2, 0.02);
  EXPECT_LT(wheel->input(), 1.0f);
  EXPECT_GT(wheel->input(), 0.0f);
  rt->Advance(1.0, 0.02);
  // Compared exactly: the return has to land on zero, not just come close to it.
  EXPECT_EQ(wheel->input(), 0.0f);
}

// The same through the UI toolkit: fingers on on-screen images, found by the real hit test.
TEST_F(VehicleFixture, TouchesOnTheHudPressButtonsAndTurnTheWheel) {
  Input::SetScreenSize({1280, 720});
  GameObject* canvas = GameObject::Create("Canvas", true);
  canvas->AddComponent<ui::Canvas>();
  auto element = [&](const char* name, Vector2 pos, float size) {
    GameObject* g = GameObject::Create(name, true);
    // With false the local placement is kept, so the position set below counts from the canvas.
    g->transform().SetParent(&canvas->transform(), false);
    RectTransform* r = g->rectTransform();
    r->anchoredPosition = pos;
    r->sizeDelta = {size, size};
    g->AddComponent<ui::Image>();
    return g;
  };
  GameObject* gas = element("Gas", {500, -250}, 120);
  gas->AddComponent<DrivingButton>()->button = "Gas";
  GameObject* right = element("Right", {-350, -250}, 120);
  right->AddComponent<DrivingButton>()->button = "Right";
  // Overlaps the edge of Right, but Right's centre lies 130 to the side and the wheel reaches only
  // 110, so a press there misses the wheel.
  GameObject* wheelObj = element("Wheel", {-480, -180}, 220);
  auto* wheel = wheelObj->AddComponent<SteeringWheel>();
  auto* buttons = canvas->AddComponent<DrivingButtons>();
  // Brake, left and handbrake stay unset, so ShowButtons has to cope with empty references.
  buttons->gasButton = Ref<GameObject>(gas);
  buttons->rightButton = Ref<GameObject>(right);
  buttons->steeringWheel = Ref<GameObject>(wheelObj);
  buttons->ShowButtons();
  Step();
  auto centre = [](GameObject* g) { return ui::ScreenRect(*g->rectTransform()).center(); };
  ui::Events().PointerDown(centre(gas), 1);
  ui::Events().PointerDown(centre(right), 2);
  EXPECT_TRUE(buttons->IsPressed("Gas"));
  EXPECT_TRUE(buttons->IsPressed("Right"));
  ui::Events().PointerUp(centre(gas), 1);
  EXPECT_FALSE(buttons->IsPressed("Gas"));
  EXPECT_TRUE(buttons->IsPressed("Right")) << "the other finger still holds it";
  ui::Events().PointerUp(centre(right), 2);
  EXPECT_FALSE(buttons->IsPressed("Right"));

  VehicleSettings::useSteeringWheelForSteering = true;
  buttons->ShowButtons();
  Step();
  Vector2 c = centre(wheelObj);
  // The three points lie about 80 from the centre, inside the half size of 110, and 45 degrees
  // apart: 45 + 45 gives the 90 expected below.
  ui::Events().PointerDown(c + Vector2{0, 80}, 3);
  ui::Events().PointerMove(c + Vector2{56, 56}, 3);
  ui::Events().PointerMove(c + Vector2{80, 0}, 3);  // a quarter turn clockwise
  EXPECT_NEAR(wheel->angle(), 90.0f, 1.0f);
  ui::Events().PointerUp(c + Vector2{80, 0}, 3);
  EXPECT_FALSE(wheel->held());
}

}  // namespace
}  // namespace engine
