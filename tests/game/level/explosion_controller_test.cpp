// The car blowing apart: the effect and the loose parts leave the car, hidden parts stay hidden, once.
#include "game/level/explosion_controller.h"

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Builds a car with two loose parts, a lamp and a hidden effect, all children of the car, and lets
// it settle. The tests then call Explode and look at three things: who is still parented to the
// car, what is active, and how the thrown parts move.
class ExplosionTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    LevelPlayTest::SetUp();
    ground = engine::GameObject::Create("Ground");
    ground->transform().position({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
    car = MakeCar("Car", {0, 0.6f, 0});
    car->rigidbody()->useGravity = true;
    // Makes a child placed relative to the car. The mesh filter and renderer matter: they make it
    // count as a visible part when no list is given.
    auto part = [&](const char* name, engine::Vector3 at) {
      engine::GameObject* g = engine::GameObject::Create(name);
      g->transform().SetParent(&car->transform(), false);
      g->transform().localPosition(at);
      g->transform().localScale({0.6f, 0.3f, 0.6f});
      g->AddComponent<engine::MeshFilter>()->mesh = "box";
      g->AddComponent<engine::MeshRenderer>();
      return g;
    };
    spoiler = part("Spoiler", {0, 1.3f, -1.8f});
    wheel = part("WheelFL_Visual", {-0.9f, 0.3f, 1.3f});
    lamp = part("Lights", {0, 0.6f, 2});
    engine::GameObject* wheelCollider = engine::GameObject::Create("WheelFL");
    wheelCollider->transform().SetParent(&car->transform(), false);
    engine::CarWheel w;
    // Ties the wheel mesh to the car's wheel entry. The blast has to cut this tie, or the car
    // would keep moving a wheel that has flown off.
    w.visual = &wheel->transform();
    car->wheels.push_back(w);
    effect = engine::GameObject::Create("Explosion");
    // Switched off before it joins the car, so that its being active later can only come from the
    // blast.
    effect->SetActive(false);
    effect->transform().SetParent(&car->transform(), false);
    explosion = car->gameObject().AddComponent<ExplosionController>();
    explosion->partsToExplode = {spoiler, wheel};
    explosion->partsToDeactive = {lamp};
    explosion->particle = effect;
    // Also keeps the drop onto the ground out of the heights measured later.
    Run(0.5);  // settle on the ground
  }
  engine::GameObject* ground = nullptr;
  engine::CarController* car = nullptr;
  engine::GameObject *spoiler = nullptr, *wheel = nullptr, *lamp = nullptr, *effect = nullptr;
  ExplosionController* explosion = nullptr;
};

TEST_F(ExplosionTest, LoosePartsAndTheEffectLeaveTheCarAndFlyUp) {
  // Taken before the blast, as the height gained is measured from here.
  const engine::Vector3 spoilerAt = spoiler->transform().position();
  explosion->Explode();
  for (engine::GameObject* g : {spoiler, wheel, effect}) {
    EXPECT_EQ(g->transform().parent(), nullptr) << g->name();
  }
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FALSE(car->wheels[0].visual);  // the car no longer puts the wheel back on its hub
  // Parts start without a body or a collider; the blast adds both, so that physics can carry them.
  ASSERT_NE(spoiler->GetComponent<engine::Rigidbody>(), nullptr);
  ASSERT_NE(spoiler->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(spoiler->layer(), ExplosionController::kDebrisLayer);
  Run(0.3);
  // A gain of 1 m in 0.3 s means an average climb of over 3.3 m/s, too much for a part that merely
  // came loose.
  EXPECT_GT(spoiler->transform().position().y, spoilerAt.y + 1.0f);
  EXPECT_GT(wheel->transform().position().y, 1.0f);
}

TEST_F(ExplosionTest, HiddenPartsStayHiddenAndASecondBlastChangesNothing) {
  explosion->Explode();
  // Gives the debris time to lose most of its speed, so that a second push would stand out.
  Run(3);
  EXPECT_FALSE(lamp->activeSelf());
  const engine::Vector3 spoilerAt = spoiler->transform().position();
  const engine::Vector3 v = spoiler->GetComponent<engine::Rigidbody>()->velocity();
  explosion->Explode();
  Frame();
  // The first blast threw the spoiler at several metres per second; a change under 1 m/s leaves
  // room for one frame of ordinary motion but not for another blast.
  EXPECT_LT((spoiler->GetComponent<engine::Rigidbody>()->velocity() - v).magnitude(), 1.0f);
  EXPECT_LT(engine::Vector3::Distance(spoiler->transform().position(), spoilerAt), 1.0f);
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(ExplosionTest, ThrownPartsAreNoLongerThePlayersCar) {
  engine::GameObject* cabin = car->transform().Find("Cabin") ? &car->transform().Find("Cabin")->gameObject() : nullptr;
  ASSERT_NE(cabin, nullptr);
  // The cabin is not in the fixture's list, so it is added for this test alone.
  explosion->partsToExplode.push_back(cabin);
  explosion->Explode();
  // Code that knows the player's car by its tag must not take a flying piece for it.
  EXPECT_EQ(cabin->tag(), "Untagged");
  EXPECT_NE(cabin->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(car->transform().Find("Cabin"), nullptr);
}

// With an empty list the parts are picked from the car's children. Body has the same mesh and
// renderer as the spoiler yet stays, the lamp is only switched off because it is on the other
// list, and Cabin stays for want of a mesh.
TEST_F(ExplosionTest, WithoutAListEveryVisiblePartButTheBodyFlies) {
  engine::GameObject* body = engine::GameObject::Create("Body");
  body->transform().SetParent(&car->transform(), false);
  body->AddComponent<engine::MeshFilter>()->mesh = "box";
  body->AddComponent<engine::MeshRenderer>();
  explosion->partsToExplode.clear();
  explosion->Explode();
  EXPECT_EQ(spoiler->transform().parent(), nullptr);
  EXPECT_EQ(wheel->transform().parent(), nullptr);
  EXPECT_EQ(body->transform().parent(), &car->transform());
  EXPECT_EQ(lamp->transform().parent(), &car->transform());  // goes dark, stays on
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(car->transform().Find("Cabin")->parent(), &car->transform());  // no mesh: not a visible part
}

}  // namespace
}  // namespace game::testing
