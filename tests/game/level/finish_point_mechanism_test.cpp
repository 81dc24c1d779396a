// Lap races: the validating gate, the line that counts laps, the barrier for crossings the wrong way, opponents'
// laps.
#include "game/level/finish_point_mechanism.h"

#include "game/level/explosion_controller.h"
#include "game/level/finish_line_controller.h"
#include "tests/game/level/level_play_fixture.h"

namespace game {

/// Stands in for the opponent car: the fields the line reads and writes.
class LapTestOpponent : public engine::Component {
 public:
  // The line reaches these fields by name through reflection, so the names here and in REFLECT
  // have to match what it looks up.
  int currentLap = 0;
  bool inBrakeZone = false;
  float endTime = 0;
};
REFLECT(LapTestOpponent, currentLap, inBrakeZone, endTime);

namespace testing {
namespace {

// Lays out a short stretch of circuit: a validating gate, then a barrier, then the line. Passing
// the gate first makes the crossing valid, so the barrier lets the car by and the line counts a
// lap. Coming to the barrier without it wrecks the car or ends the run. Cross() drives one such
// pass and can be repeated for more laps.
class LapTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    // The type name is static and outlives the test, so it is kept here and put back in TearDown.
    savedOpponentType = Level::opponentComponentType;
    Level::opponentComponentType = "LapTestOpponent";
    MakeLevel({0, false, false});
    MakeHud();
    MakeCameraAndSpawner();
    // Along +Z: the validating gate at 20, the barrier at 38, the line at 42; the hurdle at the line.
    validator = MakeTrigger<FinishPointMechanism>("Validator", {0, 1, 20}, {10, 4, 2});
    // The same class plays two roles: with this flag it validates, without it, as for the line
    // further down, it counts laps.
    validator->isfinishLineCorectChecker = true;
    hurdle = engine::GameObject::Create("Hurdle");
    validator->hurdle = hurdle;
    barrier = MakeTrigger<FinishLineController>("Barrier", {0, 1, 38}, {10, 4, 2});
    cylinder = engine::GameObject::Create("Cylinder");
    barrier->cylinder = cylinder;
    line = MakeTrigger<FinishPointMechanism>("Line", {0, 1, 42}, {10, 4, 2});
  }
  void TearDown() override {
    Level::opponentComponentType = savedOpponentType;
    LevelPlayTest::TearDown();
  }
  /// The player's car through the section from z = `from` to past the line.
  engine::CarController* Cross(float from = 5) {
    // The car is made on the first pass only; later passes move the same one back to the start.
    if (!car) {
      car = MakeCar("Car", {0, 0.5f, from});
      Drive(car);
    }
    car->transform().position({0, 0.5f, from});
    car->rigidbody()->velocity({0, 0, 25});
    // From z = 5 at 25 m/s the 45 m take about 1.8 s, well inside the limit of 4.
    RunFor([&] { return car->transform().position().z > 50; }, 4);
    // Moved by position, so the car goes back without driving through the triggers in reverse.
    car->transform().position({0, 0.5f, -30});  // round the rest of the circuit
    car->rigidbody()->velocity({});
    // Gives the physics a few steps with the car clear of every trigger before the next pass.
    Run(0.1);
    return car;
  }

  std::string savedOpponentType;
  FinishPointMechanism* validator = nullptr;
  FinishPointMechanism* line = nullptr;
  FinishLineController* barrier = nullptr;
  engine::GameObject* hurdle = nullptr;
  engine::GameObject* cylinder = nullptr;
  engine::CarController* car = nullptr;
};

TEST_F(LapTest, AValidCrossingCountsALapAndTheThirdOfTwoLapsEndsTheRace) {
  struct Case {
    int opponentsFirst;
    int position;
    bool won;
  } cases[] = {{0, 1, true}, {2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opponentsFirst);
    // Both cases share one scene and one car, so the lap count, flags, menu and hurdle are set
    // back by hand.
    levels->PlayerLaps = 0;
    levels->totalVehicleReachedBeforePlayer = c.opponentsFirst;
    MConstants::isGameOver = false;
    // Starts from the opposite of the expected result, so the race's end has to write the flag
    // itself.
    MConstants::isPlayerWin = !c.won;  // whatever the last run left
    menu->SetActive(false);
    hurdle->SetActive(true);
    Cross();
    EXPECT_EQ(levels->PlayerLaps, 1);
    EXPECT_FALSE(hurdle->activeSelf());
    EXPECT_FALSE(cylinder->activeSelf());
    // Each lap therefore needs its own pass through the validating gate.
    EXPECT_FALSE(barrier->isValidFinishLineCrossing);  // the line used it up
    Cross();
    EXPECT_EQ(levels->PlayerLaps, 2);
    EXPECT_FALSE(MConstants::isGameOver);
    Cross();
    EXPECT_EQ(levels->PlayerLaps, 3);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_TRUE(menu->activeSelf());
    // The place is the number of opponents already home plus one: 0 gives 1st and a win, 2 gives
    // 3rd and a loss.
    EXPECT_EQ(levels->PlayerPosition, c.position);
    EXPECT_EQ(MConstants::isPlayerWin, c.won);
  }
}

TEST_F(LapTest, CrossingTheLineWithoutTheValidatingGateCountsNothing) {
  // Left on, the barrier at z = 38 would stop this run first, and the line's own check would go
  // untested.
  barrier->gameObject().SetActive(false);  // only the line
  Cross(30);
  EXPECT_EQ(levels->PlayerLaps, 0);
}

TEST_F(LapTest, TheBarrierBlowsTheCarUpAndLosesTheRunFiveSecondsLater) {
  MConstants::isPlayerWin = true;
  // Starts at z = 30, past the validating gate at 20, so the barrier at 38 meets an unvalidated
  // car.
  engine::CarController* c = MakeCar("Car", {0, 0.5f, 30});
  Drive(c);
  auto* explosion = c->gameObject().AddComponent<ExplosionController>();
  engine::GameObject* effect = engine::GameObject::Create("Boom");
  effect->SetActive(false);
  effect->transform().SetParent(&c->transform(), false);
  explosion->particle = effect;
  c->rigidbody()->velocity({0, 0, 20});
  ASSERT_TRUE(RunFor([&] { return explosion->exploded(); }, 2));
  const float wreckedAt = engine::Time::time();
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_TRUE(effect->activeSelf());
  // Sampled on both sides of the 5 s delay: still closed at 4.9 s, open at 5.1 s.
  RunFor([&] { return engine::Time::time() - wreckedAt >= 4.9f; }, 6);
  EXPECT_FALSE(menu->activeSelf());
  RunFor([&] { return engine::Time::time() - wreckedAt >= 5.1f; }, 1);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(LapTest, WithoutAnExplosionTheRunEndsOneSecondAfterTheBarrier) {
  engine::CarController* c = MakeCar("Car", {0, 0.5f, 30}, {0, 0, 20});
  Drive(c);
  engine::Debug::Capture log;
  // The win flag may be false from the outset, so the position is asked for too; otherwise the
  // wait could end before the car reaches the barrier.
  ASSERT_TRUE(RunFor([&] { return !MConstants::isPlayerWin && c->transform().position().z > 37.5f; }, 2));
  const float at = engine::Time::time();
  RunFor([&] { return menu->activeSelf(); }, 3);
  EXPECT_NEAR(engine::Time::time() - at, 1.0f, 0.1f);
}

TEST_F(LapTest, OpponentsCountTheirLapsAtTheLineAndBrakeOnceThrough) {
  levels->currentLevelsNumbersOfLaps = 2;
  engine::GameObject* ai = engine::GameObject::Create("Opponent");
  ai->transform().position({0, 0.5f, 30});
  auto* rb = ai->AddComponent<engine::Rigidbody>();
  rb->useGravity = false;
  auto* opponent = ai->AddComponent<LapTestOpponent>();
  // Already on lap 2 of 2, so the coming crossing takes it to 3 and finishes its race.
  opponent->currentLap = 2;
  for (const char* part : {"Body", "Cabin"}) {  // two colliders: one lap
    engine::GameObject* g = engine::GameObject::Create(part);
    // The tag and the colliders sit on the children while the opponent component is on the root,
    // so the line has to get from the part it touched to the car that owns it.
    g->tag("AICarCollider");
    g->transform().SetParent(&ai->transform(), false);
    g->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.2f, 4};
  }
  // Starting at z = 30 skips the validating gate, yet the lap counts: opponents need no
  // validation.
  rb->velocity({0, 0, 20});
  RunFor([&] { return ai->transform().position().z > 50; }, 2);
  EXPECT_EQ(opponent->currentLap, 3);
  EXPECT_TRUE(opponent->inBrakeZone);
  EXPECT_GT(opponent->endTime, 0.0f);
  // One opponent home, counted once in spite of two colliders; by the rule above, a player
  // finishing now would be 2nd.
  EXPECT_EQ(levels->totalVehicleReachedBeforePlayer, 1);
  EXPECT_EQ(levels->PlayerLaps, 0);
  EXPECT_FALSE(MConstants::isGameOver);  // the barrier is the player's alone
}

}  // namespace
}  // namespace testing
}  // namespace game
