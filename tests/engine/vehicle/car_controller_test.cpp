// The five player cars and their controller: how they feel, how they are driven (engine/vehicle/car_controller.*).
#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include "engine/vehicle/driving_buttons.h"
#include "engine/vehicle/steering_wheel.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace engine {
namespace {

// ---- how every car must feel ------------------------------------------------------------------------------------
class EveryCar : public VehicleFixture, public ::testing::WithParamInterface<const char*> {};

// Lets the car drop onto its springs for three seconds, takes that pose as settled, then measures
// how far it wanders in ten more. A car that jitters or rolls on its own fails the one-centimetre
// limit even if its height is right.
TEST_P(EveryCar, SettlesAtRestHeightAndDoesNotCreep) {
  Ground();
  CarController* c = Car(GetParam());
  ASSERT_NE(c, nullptr);
  Seconds(3.0);
  WheelCollider* w = c->wheels[0].collider.get();
  ASSERT_NE(w, nullptr);
  // At rest the wheel centre hangs `targetPosition` of the travel below its mount: the car's origin is that plus
  // the radius above the road.
  float rest = w->radius + w->suspensionDistance * w->suspensionSpring.targetPosition;
  Vector3 settled = c->transform().position();
  EXPECT_NEAR(settled.y, rest, 0.03f);
  for (const CarWheel& cw : c->wheels) EXPECT_TRUE(cw.collider->isGrounded());
  Seconds(10.0);
  Vector3 later = c->transform().position();
  std::printf("[ figures  ] %s rests %.3f m up (wheel rest %.3f); moved %.4f m in 10 s\n", GetParam(), later.y, rest,
              Vector3::Distance(later, settled));
  EXPECT_LT(Vector3::Distance(later, settled), 0.01f);
  // The angle to identity takes in yaw, pitch and roll together, so a car that slowly turned on
  // the spot would fail too.
  EXPECT_LT(Quaternion::Angle(c->transform().rotation(), Quaternion::identity()), 1.0f) << "level at rest";
}

// Times the sprint first, then brakes from 50 and from 100 km/h in two separate worlds, so that
// neither stop depends on the run before it.
TEST_P(EveryCar, ReachesHundredInFourToSixSecondsAndBrakesInDistanceGrowingWithSpeedSquared) {
  Ground();
  // The start lies far back on the z axis to leave enough road ahead for the sprint and the stop.
  CarController* c = Car(GetParam(), {0, 1, -1400});
  ASSERT_NE(c, nullptr);
  Seconds(1.0);
  float t100 = 0;
  ASSERT_TRUE(AccelerateTo(c, 100.0f, 10.0f, &t100));
  float brake[2];
  const float from[2] = {50.0f, 100.0f};
  for (int i = 0; i < 2; ++i) {
    // Fresh() starts over with an empty world, so the ground and the car are made again and `c` is
    // pointed at the new car.
    Fresh();
    Ground();
    c = Car(GetParam(), {0, 1, -1400});
    Seconds(1.0);
    ASSERT_TRUE(AccelerateTo(c, from[i], 10.0f));
    brake[i] = BrakeToStop(c);
    EXPECT_LT(c->speed(), 0.5f);
  }
  // Stopping distance goes with v² / 2a, so doubling the speed makes it four times as long: 10 m
  // from 50 km/h would become 40 m from 100.
  float ratio = brake[1] / brake[0];
  std::printf("[ figures  ] %s 0-100 km/h %.2f s; braking from 50: %.1f m, from 100: %.1f m (ratio %.2f, v² says 4)\n",
              GetParam(), t100, brake[0], brake[1], ratio);
  EXPECT_GE(t100, 4.0f);
  EXPECT_LE(t100, 6.0f);
  // Twice the speed, about four times the distance (air drag and the first instant of braking take a little off).
  EXPECT_GT(ratio, 3.3f);
  EXPECT_LT(ratio, 4.6f);
  EXPECT_LT(brake[1], 50.0f);
}

// Gets the car close to its top speed, lets it level out for four seconds, then watches speed,
// drift and roll over a further three.
TEST_P(EveryCar, StableAtTopSpeedOnAStraight) {
  Ground();
  CarController* c = Car(GetParam(), {0, 1, -1400});
  ASSERT_NE(c, nullptr);
  Seconds(1.0);
  // The target stays 6 km/h below maxSpeed; the four seconds after it give the car time to gain
  // the rest.
  ASSERT_TRUE(AccelerateTo(c, c->maxSpeed - 6.0f, 40.0f));
  Seconds(4.0);
  Vector3 p0 = c->transform().position();
  float slowest = 1e9f, fastest = 0;
  // 150 steps are three seconds, at 0.02 s a step.
  for (int i = 0; i < 150; ++i) {
    Step();
    slowest = std::min(slowest, c->speed());
    fastest = std::max(fastest, c->speed());
  }
  Vector3 p1 = c->transform().position();
  std::printf("[ figures  ] %s top speed %.1f km/h (set %.0f), %.1f … %.1f over 3 s, drifted %.2f m sideways\n",
              GetParam(), fastest, c->maxSpeed, slowest, fastest, std::fabs(p1.x - p0.x));
  EXPECT_GT(slowest, c->maxSpeed - 8.0f);
  EXPECT_LT(fastest, c->maxSpeed + 2.0f);
  // The car drives along z, so any change in x is sideways drift.
  EXPECT_LT(std::fabs(p1.x - p0.x), 0.5f) << "straight on, hands off";
  // Euler angles run from 0 to 360, so a slight lean to one side reads as 359°. DeltaAngle turns
  // that into -1° before the size is compared.
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, c->transform().eulerAngles().z)), 1.0f);
}

// Holds full lock to one side for three seconds and then throws the wheel straight over to the
// other, the swing most likely to tip a car.
TEST_P(EveryCar, TurnsWithoutTippingOverAtAnySpeed) {
  // 999 is above any car's limit, so the min() below turns it into the car's own top speed less 6.
  for (float kmh : {40.0f, 80.0f, 120.0f, 999.0f}) {
    Fresh();
    Ground();
    CarController* c = Car(GetParam(), {0, 1, -1000});
    Seconds(1.0);
    AccelerateTo(c, std::min(kmh, c->maxSpeed - 6.0f), 40.0f);
    float lowestUp = 1, maxRoll = 0;
    for (float steer : {1.0f, -1.0f}) {
      c->SetInputs(0.7f, 0, steer, 0);
      for (int i = 0; i < 150; ++i) {
        Step();
        // The y of the up vector is 1 when level and shrinks with roll and pitch alike. The limit
        // of 0.9 allows a tilt of about 25°.
        lowestUp = std::min(lowestUp, c->transform().up().y);
        maxRoll = std::max(maxRoll, std::fabs(Mathf::DeltaAngle(0, c->transform().eulerAngles().z)));
      }
    }
    EXPECT_GT(lowestUp, 0.9f) << GetParam() << " at " << kmh;
    std::printf("[ figures  ] %s full lock from %.0f km/h: body roll up to %.1f°\n", GetParam(),
                std::min(kmh, c->maxSpeed - 6.0f), maxRoll);
  }
}

// Drives over a ramp and follows the flight step by step: leaving the ground past the lip, the
// highest point, each return to the road and the worst tilt on the way.
TEST_P(EveryCar, RampLaunchesAClearArcAndLandsWithoutBouncing) {
  Ground();
  // A 2 m ramp over 14 m, then 40 m of nothing, then more road.
  GameObject* ramp = GameObject::Create("Ramp");
  auto* mesh = ramp->AddComponent<MeshCollider>();
  // Two triangles share the diagonal from corner 0 to corner 2. Their winding makes both face up,
  // towards the wheels.
  mesh->SetTriangles({{-5, 0, 0}, {5, 0, 0}, {5, 2, 14}, {-5, 2, 14}}, {0, 3, 2, 0, 2, 1});
  CarController* c = Car(GetParam(), {0, 1, -300});
  Seconds(1.0);
  c->SetInputs(1, 0, 0, 0);
  while (c->transform().position().z < -20) {
    Step();
    // Once the car passes 80 km/h the throttle drops to 0.3 and stays there over the ramp, because
    // inputs hold until they are set again.
    if (c->speed() > 80) c->SetInputs(0.3f, 0, 0, 0);
  }
  float launchSpeed = c->speed();
  bool flew = false;
  float peak = 0;
  int bounces = 0, touchdowns = 0;
  bool wasGrounded = true;
  float lowestUp = 1;
  for (int i = 0; i < 300; ++i) {
    Step();
    bool g = c->isGrounded();
    // The lip is at z 14. Losing contact before it, on the ramp itself, does not count as flying.
    if (!g && c->transform().position().z > 14) flew = true;
    peak = std::max(peak, c->transform().position().y);
    // A touchdown is the step from airborne to grounded. The first is the landing; every later one
    // means that the car had left the road again and counts as a bounce.
    if (flew && g && !wasGrounded) {
      ++touchdowns;
      if (touchdowns > 1) ++bounces;
    }
    wasGrounded = g;
    if (flew) lowestUp = std::min(lowestUp, c->transform().up().y);
  }
  std::printf("[ figures  ] %s off the ramp at %.0f km/h: peak %.1f m, %d touchdown(s)\n", GetParam(), launchSpeed,
              peak, touchdowns);
  EXPECT_TRUE(flew);
  EXPECT_GT(peak, 2.5f);
  EXPECT_GE(touchdowns, 1);
  EXPECT_LE(bounces, 1) << "one short hop at most after landing";
  EXPECT_GT(lowestUp, 0.85f) << "it flies level, not tumbling";
  EXPECT_TRUE(c->isGrounded());
  EXPECT_LT(Vector3::Dot(c->transform().up(), Vector3::up()), 1.01f);
}

/// Counts what a gate hears from the player's car.
class GateProbe : public Component {
 public:
  int enters = 0, exits = 0;
  // The comparison adds 1 or 0, and each tagged collider is counted by itself. The test's exact 1
  // therefore holds only while a single tagged collider of the car meets the gate.
  void OnTriggerEnter(Collider& other) override { enters += other.CompareTag("PlayerCollider"); }
  void OnTriggerExit(Collider& other) override { exits += other.CompareTag("PlayerCollider"); }
};

TEST_P(EveryCar, DrivingThroughAGateIsHeardOnceInAndOnceOut) {
  Ground();
  GameObject* gate = GameObject::Create("Gate");
  gate->transform().position({0, 2, 40});
  auto* box = gate->AddComponent<BoxCollider>();
  box->size = {10, 4, 1};
  // As a trigger the box reports the car without stopping it.
  box->isTrigger = true;
  auto* probe = gate->AddComponent<GateProbe>();
  CarController* c = Car(GetParam(), {0, 1, 0});
  Seconds(1.0);
  c->SetInputs(1, 0, 0, 0);
  Seconds(5.0);
  // The gate ends at z 40.5. The car must be well past it, or the exit might still be to come.
  ASSERT_GT(c->transform().position().z, 50.0f);
  EXPECT_EQ(probe->enters, 1);
  EXPECT_EQ(probe->exits, 1);
}

// Runs every EveryCar test once for each name in kCars, which the tests read through GetParam().
INSTANTIATE_TEST_SUITE_P(Cars, EveryCar, ::testing::ValuesIn(kCars));

// ---- the garage ratings ----------------------------------------------------------------------------------------
TEST_F(VehicleFixture, HandlingFollowsTheGarageRatingsOfTheSaveDefaults) {
  // The save record's defaults give each car its Speed and Acceleration ratings: the faster-rated car must be the
  // faster one on the road.
  std::ifstream f(std::string(VAULTER_ASSET_DIR) + "/Prefabs/PlayerDataDefaults.json");
  if (!f) GTEST_SKIP() << "no save defaults yet";
  Json root = Json::parse(f);
  std::map<int, std::pair<float, float>> ratings;  // car → (Speed, Acceleration)
  // The lambda calls itself for the children, which needs a named std::function; `auto` could not
  // refer to itself here.
  std::function<void(const Json&)> walk = [&](const Json& n) {
    for (auto& c : n.value("components", Json::array()))
      if (c.value("type", "") == "DataContainerCar")
        ratings[c["ID"].get<int>()] = {c["Speed"].get<float>(), c["Acceleration"].get<float>()};
    for (auto& ch : n.value("children", Json::array())) walk(ch);
  };
  walk(root);
  // The map is keyed by car ID, so a repeated ID would overwrite an entry and show up as a smaller
  // count.
  ASSERT_EQ(ratings.size(), 5u);
  std::map<int, std::pair<float, float>> measured;  // car → (top speed, 0–100 time)
  for (int id = 1; id <= 5; ++id) {
    Fresh();
    Ground();
    CarController* c = Car("Car" + std::to_string(id), {0, 1, -1400});
    Seconds(1.0);
    float t = 0;
    ASSERT_TRUE(AccelerateTo(c, 100, 10, &t));
    // The top speed is taken from the car's setting; only the sprint is actually timed.
    measured[id] = {c->maxSpeed, t};
  }
  // Every pair is looked at in both orders. Equal ratings, and a car against itself, demand
  // nothing.
  for (int a = 1; a <= 5; ++a)
    for (int b = 1; b <= 5; ++b) {
      if (ratings[a].first > ratings[b].first) {
        EXPECT_GT(measured[a].first, measured[b].first) << "Speed rating of car " << a << " over car " << b;
      }
      if (ratings[a].second > ratings[b].second) {
        // A better Acceleration rating has to mean a shorter time, so this comparison runs the
        // other way from the one for speed.
        EXPECT_LT(measured[a].second, measured[b].second) << "Acceleration rating of car " << a << " over car " << b;
      }
    }
}

// ---- inputs ------------------------------------------------------------------------------------------------------
TEST_F(VehicleFixture, KeyboardDrivesReversesAndHandbrakes) {
  Ground();
  // The car is left to read the keys itself instead of being driven through SetInputs.
  CarController* c = Car("Car1", {0, 1, 0}, false);
  Seconds(1.0);
  Input::SetKey(KeyCode::W, true);
  Seconds(2.0);
  Input::SetKey(KeyCode::W, false);
  EXPECT_GT(c->forwardSpeed(), 5.0f);
  EXPECT_EQ(c->brakeInput, 0.0f) << "brake lights stay off while accelerating";
  Input::SetKey(KeyCode::DownArrow, true);
  Step();
  EXPECT_EQ(c->brakeInput, 1.0f);
  // Four seconds cover both the stop and the start backwards with the same key held throughout.
  Seconds(4.0);
  EXPECT_TRUE(c->reversing) << "holding the brake at a standstill engages reverse";
  EXPECT_LT(c->forwardSpeed(), -1.0f);
  EXPECT_EQ(c->brakeInput, 0.0f) << "reversing is not braking";
  Input::SetKey(KeyCode::DownArrow, false);
  Input::SetKey(KeyCode::UpArrow, true);
  Step();
  EXPECT_EQ(c->brakeInput, 1.0f) << "the throttle brakes a reversing car";
  Seconds(2.0);
  EXPECT_FALSE(c->reversing);
  Input::SetKey(KeyCode::UpArrow, false);
  // Steering: D and the right arrow steer right, A and the left arrow left.
  for (KeyCode k : {KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow}) {
    Input::SetKey(k, true);
    // Steering builds up and dies away over time, while the brake above is full after one step.
    // Half a second is enough in either direction.
    Seconds(0.5);
    float expected = (k == KeyCode::D || k == KeyCode::RightArrow) ? 1.0f : -1.0f;
    EXPECT_NEAR(c->steerInput, expected, 1e-4f) << KeyCodeName(k);
    Input::SetKey(k, false);
    Seconds(0.5);
    EXPECT_EQ(c->steerInput, 0.0f);
  }
  // Space pulls the handbrake: the rear wheels lock.
  Input::SetKey(KeyCode::W, true);
  // The car needs speed first; at a standstill the front wheels would not turn either and the
  // check would tell nothing.
  Seconds(2.0);
  Input::SetKey(KeyCode::W, false);
  Input::SetKey(KeyCode::Space, true);
  Seconds(0.3);
  EXPECT_EQ(c->handbrakeInput, 1.0f);
  EXPECT_EQ(c->wheels[2].collider->rpm(), 0.0f);
  EXPECT_NE(c->wheels[0].collider->rpm(), 0.0f) << "the front wheels still roll";
  Input::SetKey(KeyCode::Space, false);
}

TEST_F(VehicleFixture, WithoutCanControlTheKeysDoNothingAndTheCarHoldsStill) {
  Ground();
  CarController* c = Car("Car2", {0, 1, 0}, false);
  c->canControl = false;
  Seconds(1.0);
  Vector3 p = c->transform().position();
  Input::SetKey(KeyCode::W, true);
  Seconds(2.0);
  EXPECT_LT(Vector3::Distance(p, c->transform().position()), 0.02f);
  EXPECT_EQ(c->throttleInput, 0.0f);
  // W is still down from before, so control coming back is enough to set the car off without a new
  // press.
  c->canControl = true;
  Seconds(1.0);
  EXPECT_GT(c->speed(), 5.0f);
}

TEST_F(VehicleFixture, GamepadDrives) {
  Ground();
  CarController* c = Car("Car4", {0, 1, 0}, false);
  Seconds(1.0);
  Input::SetGamepadConnected(true);
  Input::SetGamepadAxis("TriggerR", 1.0f);
  Input::SetGamepadAxis("LeftX", -1.0f);
  Seconds(1.0);
  EXPECT_EQ(c->throttleInput, 1.0f);
  EXPECT_NEAR(c->steerInput, -1.0f, 1e-4f);
  EXPECT_GT(c->speed(), 10.0f);
  Input::SetGamepadAxis("TriggerR", 0);
  // The small deflection has to give exactly zero steering, not merely little.
  Input::SetGamepadAxis("LeftX", 0.1f);  // inside the dead zone
  Input::SetGamepadAxis("TriggerL", 1.0f);
  Seconds(0.5);
  EXPECT_EQ(c->steerInput, 0.0f);
  EXPECT_EQ(c->brakeInput, 1.0f);
  Input::SetGamepadConnected(false);
}

// The three steering schemes of the settings screen: which device steers in each.
TEST_F(VehicleFixture, SteeringSwitchesChooseButtonsTiltOrWheel) {
  GameObject* hud = GameObject::Create("Hud");
  auto* buttons = hud->AddComponent<DrivingButtons>();
  GameObject* wheelObj = GameObject::Create("Wheel", true);
  wheelObj->transform().SetParent(&hud->transform());
  auto* wheel = wheelObj->AddComponent<SteeringWheel>();
  // With a screen 1000 wide, a mouse at x 500 means no tilt and one at x 1000 full tilt to the
  // right.
  Input::SetScreenSize({1000, 600});
  Ground();
  CarController* c = Car("Car1", {0, 1, 0}, false);
  Step();
  struct Case {
    bool tilt, wheel;
    float expectButtons, expectTilt, expectWheel;  // steering that results from each device alone
  } cases[] = {
      {false, false, 1.0f, 0.0f, 0.0f},
      {true, false, 0.0f, 1.0f, 0.0f},
      {false, true, 0.0f, 0.0f, 1.0f},
  };
  for (const Case& k : cases) {
    VehicleSettings::useAccelerometerForSteering = k.tilt;
    VehicleSettings::useSteeringWheelForSteering = k.wheel;
    // Applies one device for 0.6 s, notes the steering, then lets go for as long again so that the
    // next device starts from the centre.
    auto steerWith = [&](std::function<void(bool)> device) {
      device(true);
      Seconds(0.6);
      float s = c->steerInput;
      device(false);
      Seconds(0.6);
      return s;
    };
    Input::SetMousePosition({500, 300});  // the middle: no tilt
    float b = steerWith([&](bool on) { buttons->SetButton("Right", on); });
    float t = steerWith([&](bool on) { Input::SetMousePosition({on ? 1000.0f : 500.0f, 300}); });
    float w = steerWith([&](bool on) {
      ui::PointerEventData e;
      // The pointer goes from the top over the right and the bottom to the left, 270° clockwise in
      // quarter turns. A single jump from top to left could just as well be a quarter turn the
      // other way.
      e.position = {0, 100};
      if (on) {
        wheel->OnPointerDown(e);
        e.position = {100, 0};  // a quarter turn clockwise round the wheel's centre
        wheel->OnDrag(e);
        e.position = {0, -100};
        wheel->OnDrag(e);
        e.position = {-100, 0};
        wheel->OnDrag(e);
      } else {
        wheel->OnPointerUp(e);
        // Gives the released wheel a second to turn back, so that its angle does not leak into the
        // next case.
        rt->Advance(1.0, 0.02);
      }
    });
    EXPECT_NEAR(b, k.expectButtons, 1e-3f) << "tilt " << k.tilt << " wheel " << k.wheel;
    EXPECT_NEAR(t, k.expectTilt, 1e-3f) << "tilt " << k.tilt << " wheel " << k.wheel;
    EXPECT_NEAR(w, k.expectWheel, 1e-3f) << "tilt " << k.tilt << " wheel " << k.wheel;
  }
}

// ---- behaviour presets --------------------------------------------------------------------------------------
// The list the HUD finds the player's car in: every controller once it has woken, none once destroyed.
TEST_F(VehicleFixture, LiveListsTheWokenControllersUntilTheyAreDestroyed) {
  auto listed = [](const CarController* c) {
    const auto& live = CarController::Live();
    // Counting also catches a controller listed twice. The pointer is only compared, never
    // followed, so it can still be asked about after its car is destroyed.
    return std::count(live.begin(), live.end(), c);
  };
  CarController* a = Car("Car1", {0, 1, 0});
  CarController* b = Car("Car2", {5, 1, 0});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(listed(a), 1);
  EXPECT_EQ(listed(b), 1);
  GameObject* parked = GameObject::Create("Parked");
  // The object is switched off before the controller is added, so the controller has no chance to
  // wake early.
  parked->SetActive(false);
  auto* asleep = parked->AddComponent<CarController>();
  EXPECT_EQ(listed(asleep), 0) << "not woken on an inactive object";
  parked->SetActive(true);
  EXPECT_EQ(listed(asleep), 1);
  Destroy(&a->gameObject());
  // The destroyed car leaves the list by the end of the next step.
  Step();
  EXPECT_EQ(listed(a), 0);
  EXPECT_EQ(listed(b), 1);
}

TEST_F(VehicleFixture, BehaviourPresetsAreGlobalAndClamped) {
  EXPECT_EQ(VehicleSettings::behaviorType, static_cast<int>(BehaviorType::Racing)) << "racing by default";
  // Presets run from 0 to 5; values outside go to the nearest end.
  VehicleSettings::SetBehavior(9);
  EXPECT_EQ(VehicleSettings::behaviorType, 5);
  VehicleSettings::SetBehavior(-3);
  EXPECT_EQ(VehicleSettings::behaviorType, 0);
  EXPECT_EQ(VehicleSettings::Preset(1).name, "Racing");
  EXPECT_TRUE(VehicleSettings::Preset(1).tcs);
  EXPECT_FALSE(VehicleSettings::Preset(0).tcs);
}

TEST_F(VehicleFixture, TractionControlOfTheRacingPresetTamesWheelspin) {
  // The muscle car floored from a standstill: without aids its rear tyres spin, with the racing preset they grip.
  auto worstSpin = [this](int preset) {
    Fresh();
    // The preset is chosen after the world is cleared and before the car is made, so the whole
    // launch runs under it.
    VehicleSettings::SetBehavior(preset);
    Ground();
    CarController* c = Car("Car2", {0, 1, 0});
    Seconds(1.0);
    c->SetInputs(1, 0, 0, 0);
    float worst = 0;
    for (int i = 0; i < 50; ++i) {
      Step();
      WheelHit h;
      // Slip is negative when the driven wheel turns faster than the road passes, so the minimum
      // is the worst spin. Steps in which wheel 2, at the rear, has no ground contact are left
      // out.
      if (c->wheels[2].collider->GetGroundHit(h)) worst = std::min(worst, h.forwardSlip);
    }
    return worst;
  };
  float simulator = worstSpin(static_cast<int>(BehaviorType::Simulator));
  float racing = worstSpin(static_cast<int>(BehaviorType::Racing));
  std::printf("[ figures  ] muscle car launch, rear forward slip: %.2f without aids, %.2f racing\n", simulator, racing);
  EXPECT_LT(simulator, -0.5f) << "over-powered: it spins";
  EXPECT_GT(racing, -0.3f);
}

// ---- determinism --------------------------------------------------------------------------------------------
std::vector<float> DriveScripted(const char* car) {
  // Each call has a runtime of its own and builds the same scene from nothing, so two calls share
  // no world.
  Runtime rt;
  GameObject* g = GameObject::Create("Ground");
  g->transform().position({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  GameObject* bump = GameObject::Create("Bump");
  // The box is 1 high and centred at -0.3, so 0.2 m of it stands out of the road. Lying to one
  // side and turned, it upsets the car unevenly.
  bump->transform().position({3, -0.3f, 60});
  bump->transform().rotation(Quaternion::Euler(0, 30, 0));
  bump->AddComponent<BoxCollider>()->size = {6, 1, 3};
  auto* c = Instantiate(*Resources::Load(std::string("Cars/") + car), Vector3{0, 1, 0}, Quaternion::identity())
                ->GetComponent<CarController>();
  c->canControl = true;
  c->externalInput = true;
  for (int i = 0; i < 900; ++i) {
    // Time comes from the frame number, so the script gives identical inputs in every run. 900
    // frames are 18 s.
    float t = i * 0.02f;
    // Full throttle until 8 s, then 0.2; the brake between 12 and 13 s; the handbrake for half a
    // second after 15; and steering that weaves with a period of about 9 s.
    c->SetInputs(t < 8 ? 1.0f : 0.2f, t > 12 && t < 13 ? 1.0f : 0.0f, std::sin(t * 0.7f), t > 15 && t < 15.5f ? 1.0f : 0.0f);
    rt.RunFrame(0.02);
  }
  Vector3 p = c->transform().position();
  Quaternion q = c->transform().rotation();
  Vector3 v = c->rigidbody()->velocity();
  // Position, rotation, velocity and one wheel's speed: a difference anywhere along the drive
  // should still show in at least one of them.
  return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, c->wheels[0].collider->rpm()};
}

TEST_F(VehicleFixture, SameInputsSameDriveBitForBit) {
  for (const char* car : {"Car2", "Car3"}) {
    std::vector<float> a = DriveScripted(car);
    std::vector<float> b = DriveScripted(car);
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing values: even 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << car;
    // A car that never moved would repeat itself perfectly, so the drive must also end over 50 m
    // from its start, measured flat.
    EXPECT_GT(Vector3(a[0], 0, a[2]).magnitude(), 50.0f) << car << " went somewhere";
  }
}

}  // namespace
}  // namespace engine
