// Catch zones: the player's car falling in is put back on the road by the spawner; an opponent's car (any part of
// it) is put back on its own loop instead and never moves the player's car.
#include "game/level/lost_collider.h"

#include "engine/physics/collider.h"
#include "game/ai/tavik_smart_ai_car.h"
#include "game/ai/tavik_waypoints_container.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class LostColliderTest : public GameTest {};

TEST_F(LostColliderTest, AnyPartOfAFallingOpponentPutsTheOpponentBackAndLeavesThePlayerAlone) {
  engine::GameObject* zone = engine::GameObject::Create("CatchZone");
  auto* lost = zone->AddComponent<LostCollider>();

  engine::GameObject* loopObject = engine::GameObject::Create("Waypoints");
  auto* loop = loopObject->AddComponent<TavikWaypointsContainer>();
  loop->enabled(false);
  for (float z : {0.0f, 30.0f}) {
    engine::GameObject* w = engine::GameObject::Create("W");
    w->transform().position({0, 0, z});
    loop->waypoints.emplace_back(&w->transform());
  }
  engine::GameObject* car = engine::GameObject::Create("Opponent");
  auto* ai = car->AddComponent<TavikSmartAICar>();
  ai->enabled(false);
  ai->waypointsContainer = loop;
  ai->currentWaypoint = 1;
  // An untagged part (a seat) and the tagged body.
  for (const char* part : {"Seat", "Body"}) {
    car->transform().position({40, -30, 12});
    engine::GameObject* p = engine::GameObject::Create(part);
    p->transform().SetParent(&car->transform(), false);
    if (std::string(part) == "Body") p->tag("AICarCollider");
    auto* box = p->AddComponent<engine::BoxCollider>();
    SCOPED_TRACE(part);
    engine::Debug::Capture log;
    lost->OnTriggerEnter(*box);
    lost->OnTriggerExit(*box);
    EXPECT_FALSE(log.Contains("有物体进入触发区")) << "the player's car is not reset";
    EXPECT_NEAR(engine::Vector3::Distance(car->transform().position(), {0, 1, 0}), 0, 0.01f);
  }
}

}  // namespace
}  // namespace game::testing
