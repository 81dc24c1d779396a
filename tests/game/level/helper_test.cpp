// The direction arrow: turned towards the checkpoint controller's target, out for good once the car got close.
#include "game/level/helper.h"

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Checks a two-part arrow that takes its target from the checkpoint controller each frame. It has
// two ways to vanish: coming close switches the renderers off for good, while free drive or a
// finished run deactivates the whole object. No car is made, so the arrow's own position decides
// the distance.
class HelperTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    MakeLevel();
    MakeHud();
    arrowObj = engine::GameObject::Create("DirectionArrow");
    arrowObj->transform().position({0, 3, 0});
    for (const char* part : {"Shaft", "Head"}) {
      engine::GameObject* g = engine::GameObject::Create(part);
      g->transform().SetParent(&arrowObj->transform(), false);
      g->AddComponent<engine::MeshFilter>()->mesh = "box";
      renderers.push_back(g->AddComponent<engine::MeshRenderer>());
    }
    arrow = arrowObj->AddComponent<Helper>();
    arrow->DistanceToHide = 3;
    target = engine::GameObject::Create("Target");
    target->transform().position({30, 0, 30});
    checkpoints->targetCheckPoint = target;
  }
  bool Visible() const {
    // True only when both parts are drawn; a single hidden part makes it false.
    return std::all_of(renderers.begin(), renderers.end(), [](engine::MeshRenderer* r) { return r->enabled(); });
  }
  float Yaw() const { return arrowObj->transform().eulerAngles().y; }

  engine::GameObject* arrowObj = nullptr;
  Helper* arrow = nullptr;
  engine::GameObject* target = nullptr;
  std::vector<engine::MeshRenderer*> renderers;
};

TEST_F(HelperTest, TurnsTowardsTheTargetAboutTheVertical) {
  arrowObj->transform().eulerAngles({25, 0, 40});  // tilted by whatever carried it
  Frame();
  Frame();
  // A target at x = 30, z = 30 lies at 45 degrees from +Z; x = -30, z = 0 gives -90, read back as
  // 270.
  EXPECT_NEAR(Yaw(), 45, 0.5f);
  EXPECT_EQ(arrow->target, target);
  target->transform().position({-30, 0, 0});
  Frame();
  EXPECT_NEAR(Yaw(), 270, 0.5f);
  EXPECT_TRUE(Visible());
}

TEST_F(HelperTest, GoesOutForGoodOnceTheCarComesWithinDistanceToHide) {
  Frame();
  EXPECT_TRUE(Visible());
  // The arrow is at height 3, so the distance is the root of 2 * 2 + 1 * 1, below the
  // DistanceToHide of 3.
  target->transform().position({0, 1, 1});  // about 2.2 away
  Frame();
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(arrow->hiddenForGood());
  engine::GameObject* next = engine::GameObject::Create("NextTarget");
  // 80 ahead is far outside the limit, so only the remembered hiding can keep the arrow out.
  next->transform().position({0, 0, 80});
  checkpoints->targetCheckPoint = next;
  Run(1);
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(arrowObj->activeSelf());
}

TEST_F(HelperTest, HiddenInFreeDriveAndWhenTheRunIsOver) {
  struct Case {
    const char* what;
    GAME_MODES mode;
    bool over;
  } cases[] = {{"free drive", GAME_MODES::FREE, false}, {"run over", GAME_MODES::LEVEL, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before switched the object off, so it must be on again for this one to prove
    // anything.
    arrowObj->SetActive(true);
    MConstants::CurrentGameMode = c.mode;
    MConstants::isGameOver = c.over;
    Frame();
    EXPECT_FALSE(arrowObj->activeSelf());
  }
}

TEST_F(HelperTest, WithoutAControllerOrATargetItStaysAsItIs) {
  checkpoints->targetCheckPoint.reset();
  arrowObj->transform().eulerAngles({0, 123, 0});
  Frame();
  EXPECT_NEAR(Yaw(), 123, 0.01f);
  engine::Destroy(&checkpoints->gameObject());
  Frame();
  // With a controller this flag would deactivate the arrow, as in the test above.
  MConstants::isGameOver = true;
  Frame();
  EXPECT_TRUE(arrowObj->activeSelf());  // no controller: nothing at all
}

}  // namespace
}  // namespace game::testing
