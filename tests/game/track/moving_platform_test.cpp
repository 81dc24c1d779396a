// Moving platforms: the swing and its hold before the run, and the shipped level's decks in their gap carrying a car
// that stands on them.
#include "game/track/moving_platform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/vehicle/car_controller.h"
#include "game/state/m_constants.h"
#include "game/track/track_builder.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::Vector3;

class MovingPlatformTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Physics::ResetLayerCollisionMatrix();
    engine::Physics::gravity = {0, -9.81f, 0};
    MConstants::isGameStarted = false;
  }
  void TearDown() override {
    MConstants::isGameStarted = false;
    GameTest::TearDown();
  }
  void Steps(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) rt.RunFrame(0.02);
  }
  /// Level 10 built on its own, with its two platforms.
  TrackBuilder* BuildIslandHopper() {
    std::string error;
    auto data = LoadTrackData(LevelFilePath("levels/level10"), &error);
    EXPECT_TRUE(data) << error;
    if (!data) return nullptr;
    auto* b = engine::GameObject::Create("Level10")->AddComponent<TrackBuilder>();
    EXPECT_TRUE(b->BuildFrom(*data));
    return b;
  }
  static MovingPlatform* Platform(TrackBuilder& b, int i) {
    engine::Transform* t = b.trackRoot()->Find("MovingPlatform" + std::to_string(i));
    return t ? t->gameObject().GetComponent<MovingPlatform>() : nullptr;
  }
};

TEST_F(MovingPlatformTest, ItWaitsAtItsPhaseUntilTheRunStartsThenSwingsAboutItsMiddle) {
  auto* p = engine::GameObject::Create("Deck")->AddComponent<MovingPlatform>();
  p->origin = {5, 1, 0};
  p->axis = {1, 0, 0};
  p->travel = 2;
  p->period = 4;
  p->phase = 1;  // a quarter period: starts at the far end of its swing
  Steps(1.0);
  EXPECT_NEAR(p->transform().localPosition().x, 7, 1e-3) << "held at its phase before the run";
  EXPECT_FLOAT_EQ(p->clock, 0);
  MConstants::isGameStarted = true;
  struct Case {
    double after;
    float x;
  };
  // From clock 0 (phase 1 s of 4): the far end, the middle at 1 s, the near end at 2 s, the middle at 3 s.
  double done = 0;
  for (Case c : {Case{1.0, 5.0f}, Case{2.0, 3.0f}, Case{3.0, 5.0f}, Case{4.0, 7.0f}}) {
    Steps(c.after - done);
    done = c.after;
    EXPECT_NEAR(p->transform().localPosition().x, c.x, 0.02) << "after " << c.after << " s";
    EXPECT_FLOAT_EQ(p->transform().localPosition().y, 1);
  }
}

// The shipped decks float in their gap at its line, sized by the level file; the sliding one carries a parked car
// across with it (the wheels ride the moving ground instead of the deck sliding away under them).
TEST_F(MovingPlatformTest, TheShippedDecksStandInTheirGapAndCarryACarStandingOnThem) {
  TrackBuilder* b = BuildIslandHopper();
  ASSERT_NE(b, nullptr);
  const TrackData& data = *b->data();
  ASSERT_EQ(data.platforms.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    MovingPlatform* p = Platform(*b, i);
    ASSERT_NE(p, nullptr);
    const PlatformDef& def = data.platforms[static_cast<size_t>(i)];
    TrackPlace middle = def.place;
    middle.side = 0;
    const RoadFrame f = b->path().FrameAt(middle);
    EXPECT_TRUE(f.air);
    EXPECT_LT((p->origin - f.position).magnitude(), 1e-3f);
    EXPECT_FLOAT_EQ(p->travel, def.travel);
    if (def.move == PlatformMove::Lift) EXPECT_EQ(p->axis, (Vector3{0, 1, 0}));
    else EXPECT_NEAR(Vector3::Dot(p->axis, f.forward), 0, 1e-4);
    engine::Transform* deck = p->transform().Find("Deck");
    ASSERT_NE(deck, nullptr);
    EXPECT_FLOAT_EQ(deck->localScale().x, def.width);
    EXPECT_FLOAT_EQ(deck->localScale().z, def.length);
    EXPECT_EQ(p->gameObject().layer(), engine::LayerMask::NameToLayer("Track"));
  }

  MovingPlatform* slide = Platform(*b, 0);
  ASSERT_EQ(data.platforms[0].move, PlatformMove::Side);
  auto prefab = engine::Resources::Load("Cars/Car1");
  engine::GameObject* car = engine::Instantiate(*prefab, b->WorldPoint(slide->origin + Vector3{0, 0.8f, 0}),
                                                slide->transform().rotation());
  ASSERT_NE(car, nullptr);
  Steps(1.5);  // settles on the deck, which is held
  const Vector3 carStart = car->transform().position(), deckStart = slide->transform().position();
  MConstants::isGameStarted = true;
  float carried = 0;
  for (int k = 0; k < 5; ++k) {
    Steps(0.5);
    const Vector3 moved = slide->transform().position() - deckStart;
    const Vector3 carMoved = car->transform().position() - carStart;
    carried = std::max(carried, moved.magnitude());
    EXPECT_LT((carMoved - moved).magnitude(), 0.5f) << "after " << (k + 1) * 0.5 << " s the car stays where it stood";
  }
  EXPECT_GT(carried, 1.5f) << "the deck did move";
}

}  // namespace
}  // namespace game::testing
