// Checkpoint gates taken in order, the respawn point they move, the arrow target and the finish.
#include "game/level/check_point.h"

#include "engine/render/mesh_renderer.h"
#include "game/level/lost_collider.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Builds a course of four linked gates and drives a car through it. Live, Green and Shown read
// three separate signs of a gate's state: its trigger is on, it wears the green material, its
// object is active. A passed gate is hidden, which is why the tests wait for Shown to turn false.
class CheckPointTest : public LevelPlayTest {
 protected:
  /// Gates 1…3 at z = 20, 40, 60 and the finish at z = 80, each with its target 2 m past it, facing +Z.
  void MakeGates() {
    MakeLevel();
    MakeHud();
    MakeCameraAndSpawner();
    celebration = engine::GameObject::Create("Celebration");
    celebration->SetActive(false);
    for (int i = 0; i < 4; ++i) {
      auto* gate = MakeTrigger<CheckPoint>(i < 3 ? "Gate" + std::to_string(i + 1) : "Finish",
                                           {0, 1, 20.0f * static_cast<float>(i + 1)}, {10, 4, 2});
      gate->gameObject().AddComponent<engine::MeshRenderer>();
      engine::GameObject* t = engine::GameObject::Create("Target");
      t->transform().SetParent(&gate->transform(), false);
      // Local to the gate: gate 1 at (0, 1, 20) has its target at (0, 0.5, 22).
      t->transform().localPosition({0, -0.5f, 2});
      // Each target is turned 10 degrees further than the one before, so a respawn at the wrong
      // gate also shows up in the car's rotation.
      t->transform().localEulerAngles({0, 10.0f * static_cast<float>(i), 0});
      gate->target = t;
      gates.push_back(gate);
    }
    // Links each gate to the one after it: 1 to 2, 2 to 3, 3 to the finish.
    for (int i = 0; i < 3; ++i) gates[static_cast<size_t>(i)]->nextPoint = &gates[static_cast<size_t>(i) + 1]->gameObject();
    gates[0]->isStartPoint = true;
    gates[3]->isFinishPoint = true;
    // The finish has no gate after it, so its next point is the celebration object, which the win
    // switches on.
    gates[3]->nextPoint = celebration;
    celebration->transform().SetParent(&gates[3]->transform(), false);  // placed under the finish gate
    // Has to come after all the links and flags above, as Start sees them as they stand.
    Frame();  // the gates' Start
  }
  bool Live(int i) const { return CheckPoint::TriggerOf(gates[static_cast<size_t>(i)]->gameObject())->enabled(); }
  bool Green(int i) const {
    return gates[static_cast<size_t>(i)]->GetComponent<engine::MeshRenderer>()->sharedMaterial ==
           levels->greenCheckPointMaterial;
  }
  bool Shown(int i) const { return gates[static_cast<size_t>(i)]->gameObject().activeSelf(); }

  std::vector<CheckPoint*> gates;
  engine::GameObject* celebration = nullptr;
};

TEST_F(CheckPointTest, OnlyTheFirstGateIsLiveAtTheStartAndTheArrowPointsAtIt) {
  MakeGates();
  EXPECT_EQ(std::vector<bool>({Live(0), Live(1), Live(2), Live(3)}), std::vector<bool>({true, false, false, false}));
  EXPECT_TRUE(Green(0));
  EXPECT_FALSE(Green(1));
  EXPECT_EQ(checkpoints->targetCheckPoint, gates[0]->target);
}

TEST_F(CheckPointTest, PassingAGateLightsTheNextOneAndMovesTheRespawnPoint) {
  MakeGates();
  Drive(MakeCar("Car", {0, 0.5f, 5}, {0, 0, 15}));
  ASSERT_TRUE(RunFor([&] { return !Shown(0); }, 3));
  EXPECT_TRUE(Live(1));
  EXPECT_TRUE(Green(1));
  EXPECT_FALSE(Live(2));
  EXPECT_EQ(checkpoints->targetCheckPoint, gates[1]->target);
  // The two pointers part here: the car respawns at the gate just passed while the arrow moves on
  // to the next.
  EXPECT_EQ(checkpoints->resetPoint, gates[0]->target);
  ASSERT_TRUE(RunFor([&] { return !Shown(1); }, 3));
  EXPECT_EQ(checkpoints->resetPoint, gates[1]->target);
  EXPECT_EQ(checkpoints->targetCheckPoint, gates[2]->target);
  EXPECT_FALSE(MConstants::isGameOver);
}

TEST_F(CheckPointTest, DrivingThroughALaterGateFirstDoesNothing) {
  MakeGates();
  // Starts between gates 2 and 3 while gate 1 is the one waiting.
  Drive(MakeCar("Car", {0, 0.5f, 48}, {0, 0, 15}));
  // 1.2 s at 15 m/s is 18 m, which takes the car from z = 48 to about 66.
  Run(1.2);  // through gate 3 at z = 60
  // Proves the car really got past gate 3, whose trigger ends at z = 61; without this the checks
  // below would also pass for a car that never arrived.
  ASSERT_GT(spawner->playerCar->transform().position().z, 63);
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Live(2));
  EXPECT_EQ(checkpoints->resetPoint.get(), startPoint);
  EXPECT_EQ(checkpoints->targetCheckPoint, gates[0]->target);
}

TEST_F(CheckPointTest, TheFinishWinsFreezesTheCarAndOpensTheMenuFourSecondsLater) {
  MakeGates();
  engine::CarController* car = MakeCar("Car", {0, 0.5f, 5}, {0, 0, 25});
  Drive(car);
  timer->time = 0;
  ASSERT_TRUE(RunFor([&] { return !Shown(3); }, 5));
  // All later waits are measured from this moment. Each delay is caught between two samples: 1.4
  // and 1.6 s for the freeze, 3.9 and 4.1 s for the menu.
  const float finishedAt = engine::Time::time();
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(celebration->activeSelf());
  EXPECT_FALSE(camera->enabled());  // the view stays where it is
  EXPECT_FALSE(menu->activeSelf());
  // Read just after the finish and compared at the end, to show that the timer did not run on
  // while the menu was awaited.
  const float clock = timer->time;

  RunFor([&] { return engine::Time::time() - finishedAt >= 1.4f; }, 3);
  EXPECT_FALSE(car->rigidbody()->isKinematic);
  RunFor([&] { return engine::Time::time() - finishedAt >= 1.6f; }, 3);
  EXPECT_TRUE(car->rigidbody()->isKinematic);  // stopped dead 1.5 s after the finish
  RunFor([&] { return engine::Time::time() - finishedAt >= 3.9f; }, 5);
  EXPECT_FALSE(menu->activeSelf());
  RunFor([&] { return engine::Time::time() - finishedAt >= 4.1f; }, 5);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(timer->time, clock);  // the clock stopped at the finish
}

TEST_F(CheckPointTest, AFallGoesBackToTheLastGatePassedOrTheStart) {
  struct Case {
    const char* what;
    int gatesPassed;
  } cases[] = {{"before any gate", 0}, {"after gate 2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt.Clear();
    // Clearing the runtime leaves this vector with pointers into the old scene. MakeGates appends,
    // so without this gates[0] to gates[3] would still be the old ones.
    gates.clear();
    // A static flag, which clearing the scene does not reset.
    MConstants::isGameOver = false;
    MakeGates();
    // Centred at y = -20 and 10 high, so it spans -25 to -15, well below the road.
    auto* lost = MakeTrigger<LostCollider>("CatchZone", {0, -20, 50}, {200, 10, 200});
    (void)lost;
    engine::CarController* car = MakeCar("Car", {0, 0.5f, 5}, {0, 0, 20});
    Drive(car);
    if (c.gatesPassed > 0) {
      ASSERT_TRUE(RunFor([&] { return !Shown(c.gatesPassed - 1); }, 5));
    }
    // Off the edge: the car drops into the catch zone, moving and spinning.
    car->rigidbody()->useGravity = true;
    // 30 m to the side is clear of the gates, which are 10 wide. From y = -5 the car falls about
    // 10 m into the zone.
    car->transform().position({30, -5, car->transform().position().z});
    car->rigidbody()->velocity({8, -12, 6});
    // Starts before the fall, so that the count below covers the whole entry.
    engine::Debug::Capture log;
    engine::GameObject* expected = c.gatesPassed > 0 ? gates[static_cast<size_t>(c.gatesPassed - 1)]->target.get()
                                                     : startPoint;
    ASSERT_TRUE(RunFor([&] { return log.Contains("有物体进入触发区,名字是: "); }, 3));
    const engine::Vector3 p = car->transform().position();
    // A respawn puts the car 1 m above the target. After gate 2 that is (0, 1.5, 42), turned by 10
    // degrees.
    const engine::Vector3 want = expected->transform().position() + engine::Vector3{0, 1, 0};
    EXPECT_LT(engine::Vector3::Distance(p, want), 0.05f) << p.x << " " << p.y << " " << p.z;
    EXPECT_LT(engine::Quaternion::Angle(car->transform().rotation(), expected->transform().rotation()), 0.5f);
    EXPECT_LT(car->rigidbody()->velocity().magnitude(), 0.5f);  // at a standstill (gravity has had one step)
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("有物体进入触发区") != std::string::npos; }),
              1);  // the car falls in once, though two of its colliders enter
    // And it can fall again later.
    Run(0.5);
    car->transform().position({-30, -5, 10});
    car->rigidbody()->velocity({0, -12, 0});
    // The car was just set to y = -5 and is falling, so it can rise above -1 only by being put
    // back.
    ASSERT_TRUE(RunFor([&] { return car->transform().position().y > -1; }, 3));
    EXPECT_LT(engine::Vector3::Distance(car->transform().position(), want), 0.3f);
  }
}

// No gate is passed here, and the car is put far off the course first, so landing on the start
// point must come from ResetCar itself.
TEST_F(CheckPointTest, ResettingInFreeDriveUsesARandomLevelsStartPoint) {
  MConstants::CurrentGameMode = GAME_MODES::FREE;
  MakeGates();
  engine::CarController* car = MakeCar("Car", {40, 10, 40});
  Drive(car);
  spawner->ResetCar();
  EXPECT_EQ(checkpoints->resetPoint.get(), startPoint);  // the only level
  EXPECT_LT(engine::Vector3::Distance(car->transform().position(), startPoint->transform().position() +
                                                                        engine::Vector3{0, 1, 0}),
            1e-3f);
}

// The two needs are taken away one at a time. The reset point is restored before the camera loses
// its car, so the second call fails for that reason alone. No frame runs in between, which allows
// the exact position compare.
TEST_F(CheckPointTest, AResetWithoutAResetPointOrCameraDoesNothing) {
  MakeGates();
  engine::CarController* car = MakeCar("Car", {40, 10, 40});
  Drive(car);
  checkpoints->resetPoint.reset();
  spawner->ResetCar();
  EXPECT_EQ(car->transform().position(), engine::Vector3(40, 10, 40));
  checkpoints->resetPoint = startPoint;
  camera->playerCar.reset();
  spawner->ResetCar();
  EXPECT_EQ(car->transform().position(), engine::Vector3(40, 10, 40));
}

}  // namespace
}  // namespace game::testing
