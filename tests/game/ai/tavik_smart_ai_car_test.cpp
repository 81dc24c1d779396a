// The opponent car's driving rules: rank, rays, pedals, recovery, laps, gears and brake zones.
#include "game/ai/tavik_smart_ai_car.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/render_world.h"
#include "game/ai/tavik_brake_zone.h"
#include "game/ai/tavik_waypoints_container.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::Vector3;

class TavikSmartAICarTest : public GameTest {
 protected:
  /// A car body without wheels (nothing moves it but the test) and, when asked, a loop of waypoints.
  TavikSmartAICar* Car(bool enabled = false) {
    engine::GameObject* g = engine::GameObject::Create("Opponent");
    auto* car = g->AddComponent<TavikSmartAICar>();
    car->enabled(enabled);
    return car;
  }
  /// Waypoints at the given places (already where they belong: Start, which moves them, is not run).
  TavikWaypointsContainer* Loop(std::vector<Vector3> points) {
    engine::GameObject* g = engine::GameObject::Create("Waypoints");
    auto* loop = g->AddComponent<TavikWaypointsContainer>();
    loop->enabled(false);
    for (size_t i = 0; i < points.size(); ++i) {
      engine::GameObject* w = engine::GameObject::Create("W" + std::to_string(i));
      w->transform().SetParent(&g->transform());
      w->transform().position(points[i]);
      loop->waypoints.emplace_back(&w->transform());
    }
    return loop;
  }
};

TEST_F(TavikSmartAICarTest, TheTopSpeedGrowsTenPercentPerRankUpTo200) {
  struct Case {
    float scene;
    int rank;
    float expected;
  };
  for (Case c : {Case{180, 3, 200}, Case{180, 0, 180}, Case{180, 1, 198}, Case{100, 1, 110}, Case{100, 5, 150}}) {
    SCOPED_TRACE(std::to_string(c.scene) + " rank " + std::to_string(c.rank));
    EXPECT_FLOAT_EQ(TavikSmartAICar::RankedTopSpeed(c.scene, c.rank), c.expected);
  }
}

TEST_F(TavikSmartAICarTest, RaysSteerAwayFromWhatTheyHitTheNearerTheHarder) {
  TavikSmartAICar* car = Car();  // ray lengths 20, 20 and 3
  using Hits = TavikSmartAICar::RayHits;
  struct Case {
    const char* what;
    Hits hits;
    float steer;
  };
  Hits tightRightHalf;
  tightRightHalf.tightRight = 10;
  Hits both = tightRightHalf;
  both.wideRight = 10;
  Hits wideLeftNear;
  wideLeftNear.wideLeft = 0;
  Hits sideRightEnd;
  sideRightEnd.sideRight = 3;
  Hits sideLeftHalf;
  sideLeftHalf.sideLeft = 1.5f;
  Hits balanced;
  balanced.tightLeft = balanced.tightRight = 5;
  const Case cases[] = {
      {"nothing hit", Hits{}, 0},
      {"right tight ray at half its length", tightRightHalf, -0.5f},
      {"and the right wide ray too", both, -0.75f},
      {"left wide ray touching", wideLeftNear, 0.5f},
      {"right side ray at its very end", sideRightEnd, 0},
      {"left side ray at half", sideLeftHalf, 0.5f},
      {"the same both sides", balanced, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(car->RaySteer(c.hits), c.steer, 1e-5f) << c.what;
}

TEST_F(TavikSmartAICarTest, AStrongCorrectionOverridesTheWayToTheTarget) {
  TavikSmartAICar* car = Car();
  const Vector3 targetLeft{-0.8f, 0, 0.6f};
  car->speed = 40;
  car->newInputSteer = -0.75f;  // both right rays hit: stronger than 0.5
  car->ignoreWaypointNow = true;
  car->DecidePedals(targetLeft);
  EXPECT_FLOAT_EQ(car->steerInput, -0.75f);  // away from the obstacle, not towards the target on the left
  car->newInputSteer = -0.3f;
  car->ignoreWaypointNow = false;
  car->DecidePedals(targetLeft);
  EXPECT_FLOAT_EQ(car->steerInput, -1.0f);  // a mild correction adds to the way (−0.8 − 0.3, clamped)
  car->reversing = true;
  car->DecidePedals(targetLeft);
  EXPECT_FLOAT_EQ(car->steerInput, 0.5f);  // backing off turns the other way (−0.3 + 0.8)
}

TEST_F(TavikSmartAICarTest, PedalsOutsideAndInsideBrakeZones) {
  TavikSmartAICar* car = Car();
  struct Case {
    const char* what;
    bool zone;
    float zoneSpeed, speed;
    Vector3 d;
    float brake, motorLow, motorHigh;
  };
  const Vector3 hardLeft{-1, 0, 0}, ahead{0, 0, 1}, halfLeft{-0.6f, 0, 0.8f};
  const Case cases[] = {
      // Below 25 outside a zone it never brakes, however hard it steers.
      {"standing, full lock", false, 0, 0, hardLeft, 0, 0.5f, 0.5f},
      {"at 24.9, full lock", false, 0, 24.9f, hardLeft, 0, 0.5f, 0.5f},
      // From 25 it brakes as hard as it steers.
      {"at 25, full lock", false, 0, 25, hardLeft, 1, 0.5f, 0.5f},
      {"at 60, half lock", false, 0, 60, halfLeft, 0.6f, 0.5f, 0.5f},
      {"at 60, straight on", false, 0, 60, ahead, 0, 1, 1},
      // In a zone: no brake below 5 (and at least half throttle), full brake at twice the zone's speed.
      {"zone, crawling", true, 50, 4, Vector3{0, 0, 0.2f}, 0, 0.5f, 0.5f},
      {"zone, at its speed", true, 50, 50, ahead, 0, 1, 1},
      {"zone, 50 % over", true, 50, 75, ahead, 0.5f, 0.5f, 0.5f},
      {"zone, twice its speed", true, 50, 100, ahead, 1, 0, 0},
      // Finished: the zone flag without a speed stops the car.
      {"finished, rolling", true, 0, 30, ahead, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car->inBrakeZone = c.zone;
    car->maximumSpeedInBrakeZone = c.zoneSpeed;
    car->speed = c.speed;
    car->DecidePedals(c.d);
    EXPECT_NEAR(car->brakeInput, c.brake, 1e-4f);
    EXPECT_GE(car->motorInput, c.motorLow - 1e-4f);
    EXPECT_LE(car->motorInput, c.motorHigh + 1e-4f);
  }
}

TEST_F(TavikSmartAICarTest, StuckForFourSecondsItBacksOffUntilSixOrUntilItIsGoing) {
  TavikSmartAICar* car = Car();
  car->speed = 0;
  struct Sample {
    float at;
    bool reversing;
  };
  float t = 0;
  auto runTo = [&](float until) {
    while (t < until - 1e-4f) {
      car->StepRecovery(0.02f, 0.0f);
      t += 0.02f;
    }
  };
  for (Sample s : {Sample{3.9f, false}, Sample{4.1f, true}, Sample{5.9f, true}, Sample{6.1f, false}}) {
    runTo(s.at);
    EXPECT_EQ(car->reversing, s.reversing) << "at " << s.at << " s";
  }
  EXPECT_LT(car->resetTime, 0.2f);  // the stuck timer started again at 6 s
  // Getting going (speed 25) ends the reversing at once.
  runTo(10.5f);
  ASSERT_TRUE(car->reversing);
  car->speed = 25;
  car->StepRecovery(0.02f, -3.0f);
  EXPECT_FALSE(car->reversing);
  EXPECT_EQ(car->resetTime, 0);
  // Moving forwards is not being stuck.
  car->speed = 10;
  for (int i = 0; i < 400; ++i) car->StepRecovery(0.02f, 3.0f);
  EXPECT_EQ(car->resetTime, 0);
}

TEST_F(TavikSmartAICarTest, WedgedAfterBackingOffItIsPutBackOnItsLoop) {
  TavikSmartAICar* car = Car();
  car->waypointsContainer = Loop({{0, 0, 0}, {0, 0, 30}, {0, 0, 60}});
  car->currentWaypoint = 2;
  car->transform().position({7, 0, 40});  // against a rail, off the line
  car->speed = 0;
  for (int i = 0; i < 301; ++i) car->StepRecovery(0.02f, 0.0f);
  EXPECT_NEAR(Vector3::Distance(car->transform().position(), Vector3{0, 1, 30}), 0, 0.01f);
  EXPECT_NEAR(car->transform().forward().z, 1, 0.01f);  // facing the waypoint it heads for
  // A car that passed a waypoint while stuck got somewhere: it keeps its place.
  car->transform().position({7, 0, 40});
  for (int i = 0; i < 100; ++i) car->StepRecovery(0.02f, 0.0f);
  ++car->totalWaypointPassed;
  for (int i = 0; i < 201; ++i) car->StepRecovery(0.02f, 0.0f);
  EXPECT_NEAR(car->transform().position().x, 7, 0.01f);
}

TEST_F(TavikSmartAICarTest, LyingOnItsSideBelowFiveItIsSetUprightAtOnce) {
  TavikSmartAICar* car = Car();
  struct Case {
    float roll, speed;
    bool upright;
  };
  for (Case c : {Case{90, 0, true}, Case{180, 4.9f, true}, Case{61, 0, true}, Case{299, 5, true}, Case{90, 6, false},
                 Case{59.5f, 0, false}, Case{300.5f, 0, false}, Case{20, 0, false}}) {
    SCOPED_TRACE("roll " + std::to_string(c.roll) + " at " + std::to_string(c.speed));
    car->transform().localEulerAngles({10, 45, c.roll});
    car->speed = c.speed;
    car->UprightIfRolledOver();
    const Vector3 e = car->transform().localEulerAngles();
    const float roll = std::fmod(e.z + 360.0f, 360.0f);
    if (c.upright) {
      EXPECT_NEAR(std::min(roll, 360 - roll), 0, 0.05f);
      EXPECT_NEAR(e.y, 45, 0.05f);  // heading kept
      EXPECT_NEAR(e.x, 10, 0.05f);  // pitch kept
    } else {
      EXPECT_NEAR(std::min(std::fabs(roll - c.roll), 360 - std::fabs(roll - c.roll)), 0, 0.05f);
    }
  }
}

TEST_F(TavikSmartAICarTest, AWaypointCountsWithinItsRadiusAtTheCarsHeightAndTheLastOneEndsALap) {
  TavikSmartAICar* car = Car();
  // Waypoint 1 hangs 40 m up: only the distance across the ground counts.
  car->waypointsContainer = Loop({{0, 0, 0}, {0, 40, 100}, {100, 0, 100}});
  struct Step {
    Vector3 at;
    int waypoint, passed, lap;
  };
  const Step steps[] = {
      {{0, 0, -20.5f}, 0, 0, 0},   // outside the 20 m radius
      {{0, 0, -19.5f}, 1, 1, 0},   // inside: on to waypoint 1
      {{0, 0, 79}, 1, 1, 0},       // 21 m short of it
      {{0, 0, 81}, 2, 2, 0},       // 19 m across the ground, 40 m below
      {{81, 0, 100}, 0, 3, 1},     // past the last waypoint: back to 0, one lap more
  };
  for (const Step& s : steps) {
    car->transform().position(s.at);
    car->CountWaypoints();
    EXPECT_EQ(car->currentWaypoint, s.waypoint) << s.at.x << "," << s.at.z;
    EXPECT_EQ(car->totalWaypointPassed, s.passed);
    EXPECT_EQ(car->lap, s.lap);
  }
}

TEST_F(TavikSmartAICarTest, GearsChangeByTheGearSpeedsAfterAQuarterSecondWithoutDrive) {
  TavikSmartAICar* car = Car(true);  // no rigid body: the test sets the speed
  car->gearSpeed = {20, 40, 60};
  car->totalGears = 3;
  car->speed = 21.9f;  // below 20 × 1.1
  Run(0.5);
  EXPECT_EQ(car->currentGear, 0);
  EXPECT_FALSE(car->changingGear);
  car->speed = 23;
  Frame();
  EXPECT_TRUE(car->changingGear);
  EXPECT_EQ(car->currentGear, 0);
  Run(0.3);
  EXPECT_FALSE(car->changingGear);
  EXPECT_EQ(car->currentGear, 1);
  car->speed = 100;  // the top gear is as far as it goes
  Run(2);
  EXPECT_EQ(car->currentGear, 2);
  car->speed = 35;  // below 40 × 0.9: one down, and no further while above 20 × 0.9
  Run(2);
  EXPECT_EQ(car->currentGear, 1);
  car->speed = 17;
  Run(1);
  EXPECT_EQ(car->currentGear, 0);
}

// The wheel meshes follow the wheels only where something draws them; headless they stay as built.
TEST_F(TavikSmartAICarTest, TheWheelMeshesAreShownWhereTheWheelsAreOnlyWhereSomethingDrawsThem) {
  TavikSmartAICar* car = Car();
  engine::GameObject* wheel = engine::GameObject::Create("WheelFL");
  wheel->transform().SetParent(&car->transform(), false);
  wheel->transform().localPosition({-0.8f, 0.5f, 1.2f});
  auto* collider = wheel->AddComponent<engine::WheelCollider>();
  collider->suspensionDistance = 0.3f;
  engine::GameObject* mesh = engine::GameObject::Create("WheelFL_Visual");
  mesh->transform().SetParent(&car->transform(), false);
  car->FrontLeftWheelCollider = collider;
  car->FrontLeftWheelTransform = &mesh->transform();
  car->enabled(true);
  engine::RenderWorld::Get().drawn = false;
  Run(0.2);
  EXPECT_EQ(mesh->transform().localPosition(), Vector3::zero());
  engine::RenderWorld::Get().drawn = true;
  Frame();
  engine::RenderWorld::Get().drawn = false;
  // In the air: at the wheel's centre, hanging at full suspension travel.
  const Vector3 at = mesh->transform().localPosition();
  EXPECT_NEAR(at.x, -0.8f, 1e-5f);
  EXPECT_NEAR(at.y, 0.2f, 1e-5f);
  EXPECT_NEAR(at.z, 1.2f, 1e-5f);
}

TEST_F(TavikSmartAICarTest, ABrakeZoneSetsItsSpeedWhileTheCarIsInside) {
  TavikSmartAICar* car = Car();
  engine::GameObject* zone = engine::GameObject::Create("Zone");
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  zone->AddComponent<TavikBrakeZone>()->targetSpeed = 42;
  engine::GameObject* other = engine::GameObject::Create("Gate");
  auto* plain = other->AddComponent<engine::BoxCollider>();

  car->OnTriggerEnter(*plain);
  EXPECT_FALSE(car->inBrakeZone);
  car->OnTriggerEnter(*box);
  EXPECT_TRUE(car->inBrakeZone);
  EXPECT_FLOAT_EQ(car->maximumSpeedInBrakeZone, 42);
  car->OnTriggerExit(*plain);
  EXPECT_TRUE(car->inBrakeZone);
  car->OnTriggerExit(*box);
  EXPECT_FALSE(car->inBrakeZone);
  EXPECT_FLOAT_EQ(car->maximumSpeedInBrakeZone, 0);
}

}  // namespace
}  // namespace game::testing
