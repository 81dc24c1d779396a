// The level-play prefabs the track builder and the gameplay scene place (assets/Level): each one loads, builds,
// and is wired the way the game expects.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_buttons.h"
#include "engine/vehicle/follow_target.h"
#include "game/level/check_point.h"
#include "game/level/check_point_controller.h"
#include "game/level/explosion_controller.h"
#include "game/level/finish_line_controller.h"
#include "game/level/finish_point_mechanism.h"
#include "game/level/health_kit.h"
#include "game/level/helper.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/lights_controller.h"
#include "game/level/ramp_controller.h"
#include "game/level/ramp_trigger.h"
#include "game/level/ready_to_go.h"
#include "game/level/rotator.h"
#include "game/level/timer.h"
#include "game/level/weather_effcet_manager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Loads prefabs by path from the asset folder, places them in an engine runtime and checks the
// components, references and starting states found on the copies. SetUp silences the log's echo
// and file and sets the asset root, which has to happen before the first load. The tests then get
// their objects from Make and read singletons such as the HUD's only after the prefab that carries
// them has been placed. Some tests go further and switch menus on or blow a car up, then look at
// the result without running a frame.
class LevelPrefabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  }
  // A failed load is recorded without stopping the test and gives null, so callers assert on the
  // pointer before they use it.
  engine::GameObject* Make(const std::string& path) {
    auto prefab = engine::Resources::Load(path);
    EXPECT_TRUE(prefab) << path;
    return prefab ? engine::Instantiate(prefab) : nullptr;
  }
  // As a member it is built anew for each test, before SetUp runs, and destroyed only after the
  // test body, when the raw pointers from Make are out of use.
  engine::Runtime rt;
};

TEST_F(LevelPrefabsTest, EveryPrefabLoadsAndBuildsWithoutAnError) {
  std::vector<std::string> names;
  // The list comes from the folder itself, so a new prefab is covered without a change here. The
  // extension is dropped because load paths go without it: HUD.json becomes Level/HUD.
  for (const auto& e : fs::directory_iterator(fs::path(VAULTER_ASSET_DIR) / "Level"))
    if (e.path().extension() == ".json") names.push_back("Level/" + e.path().stem().string());
  // With no names the loop below would pass without having checked a thing.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Opened before Make and anew for each prefab, so that a logged line is charged to the prefab
    // that caused it.
    engine::Debug::Capture log;
    engine::GameObject* g = Make(name);
    ASSERT_NE(g, nullptr);
    // Leaving off the first letter lets one search match both "Error" and "error".
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
  }
}

TEST_F(LevelPrefabsTest, GatesAreArchesWithATriggerAcrossTheOpeningAndATarget) {
  for (const char* name : {"Level/CheckPointGate", "Level/FinishGate"}) {
    SCOPED_TRACE(name);
    engine::GameObject* g = Make(name);
    ASSERT_NE(g, nullptr);
    auto* gate = g->GetComponent<CheckPoint>();
    ASSERT_NE(gate, nullptr);
    // The loop serves both gates, so the flag has to be true for the finish gate and false for the
    // checkpoint gate.
    EXPECT_EQ(gate->isFinishPoint, std::string(name) == "Level/FinishGate");
    ASSERT_TRUE(gate->target);
    engine::Collider* trigger = CheckPoint::TriggerOf(*g);
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // This cast is not checked at run time: both gate prefabs must keep a box as their trigger for
    // the size to be readable.
    auto* box = static_cast<engine::BoxCollider*>(trigger);
    EXPECT_GT(box->size.x, 11.0f);  // spans a 12 m road's opening
    EXPECT_GT(box->size.y, 4.0f);
    ASSERT_NE(g->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_TRUE(g->GetComponent<engine::MeshFilter>()->hasCodeMesh());
    EXPECT_TRUE(g->GetComponent<engine::MeshFilter>()->sharedMesh()->Validate().empty());
    EXPECT_NE(g->GetComponent<engine::MeshRenderer>(), nullptr);  // the part that turns green
  }
}

TEST_F(LevelPrefabsTest, TheLapPiecesAreTheValidatingGateTheBarrierAndTheLine) {
  engine::GameObject* v = Make("Level/LapValidatingGate");
  ASSERT_NE(v, nullptr);
  auto* validating = v->GetComponent<FinishPointMechanism>();
  ASSERT_NE(validating, nullptr);
  EXPECT_TRUE(validating->isfinishLineCorectChecker);
  ASSERT_TRUE(validating->hurdle);  // its own boom, so that it needs no wiring
  EXPECT_TRUE(validating->hurdle->transform().IsChildOf(v->transform()));
  EXPECT_TRUE(CheckPoint::TriggerOf(*v)->isTrigger);

  engine::GameObject* b = Make("Level/LapBarrier");
  ASSERT_NE(b, nullptr);
  auto* barrier = b->GetComponent<FinishLineController>();
  ASSERT_NE(barrier, nullptr);
  // No frame has run since Make, so placing the barrier must by itself have set the static
  // instance.
  EXPECT_EQ(FinishLineController::instance.get(), barrier);
  EXPECT_TRUE(barrier->cylinder);
  EXPECT_TRUE(b->GetComponent<engine::BoxCollider>()->isTrigger);

  engine::GameObject* l = Make("Level/LapLine");
  ASSERT_NE(l, nullptr);
  auto* line = l->GetComponent<FinishPointMechanism>();
  ASSERT_NE(line, nullptr);
  // The line and the validating gate carry the same component; this flag is what differs between
  // them.
  EXPECT_FALSE(line->isfinishLineCorectChecker);
  // Barrier and line do not overlap when they stand a few metres apart (the track puts them 4 m apart).
  EXPECT_LE(b->GetComponent<engine::BoxCollider>()->size.z * 0.5f + l->GetComponent<engine::BoxCollider>()->size.z * 0.5f,
            4.0f);
}

TEST_F(LevelPrefabsTest, PickUpsRampsAndObstaclesAreWired) {
  engine::GameObject* kit = Make("Level/HealthKit");
  ASSERT_NE(kit, nullptr);
  auto* hk = kit->GetComponent<HealthKit>();
  ASSERT_NE(hk, nullptr);
  EXPECT_TRUE(hk->Inner);
  ASSERT_TRUE(hk->capCollider);
  EXPECT_TRUE(hk->capCollider->isTrigger);
  EXPECT_EQ(hk->healthToIncrease, 30);

  engine::GameObject* ramp = Make("Level/RampTrigger");
  ASSERT_NE(ramp, nullptr);
  auto* rc = ramp->GetComponent<RampController>();
  ASSERT_NE(rc, nullptr);
  ASSERT_TRUE(rc->camera);
  EXPECT_TRUE(rc->lookAt);
  // A camera left on in the prefab would be live from the moment the ramp is placed.
  EXPECT_FALSE(rc->camera->activeSelf());
  // The trigger must refer to the controller on this very copy, not merely to some RampController.
  EXPECT_EQ(ramp->GetComponent<RampTrigger>()->ramp.get(), rc);

  engine::GameObject* swing = Make("Level/Rotator");
  ASSERT_NE(swing, nullptr);
  EXPECT_NE(swing->GetComponentInChildren<Rotator>(), nullptr);
}

TEST_F(LevelPrefabsTest, TheHudHoldsTheRunsComponentsAndItsControls) {
  engine::GameObject* g = Make("Level/HUD");
  ASSERT_NE(g, nullptr);
  // These three singletons must be the components on this HUD's root as soon as Make returns; the
  // checks below reach their fields through the static instances.
  EXPECT_EQ(HudMenuManager::instance.get(), g->GetComponent<HudMenuManager>());
  EXPECT_EQ(Timer::Instance.get(), g->GetComponent<Timer>());
  EXPECT_EQ(CheckPointController::instance.get(), g->GetComponent<CheckPointController>());
  HudMenuManager* hud = HudMenuManager::instance.get();
  ASSERT_TRUE(hud->PlayerHealth);
  EXPECT_EQ(hud->PlayerHealth->imageType, engine::ui::ImageType::Filled);
  EXPECT_EQ(hud->PlayerHealth->fillAmount, 1.0f);
  // The four overlays must be wired yet hidden at the start. The null check is an assert because
  // the next line calls through the pointer.
  for (auto* obj : {hud->gameOverMenu.get(), hud->reviveMenu.get(), hud->loading.get(), hud->BlackCurtain.get()}) {
    ASSERT_NE(obj, nullptr);
    EXPECT_FALSE(obj->activeSelf()) << obj->name();
  }
  EXPECT_TRUE(Timer::Instance->timerLabel);
  EXPECT_TRUE(CheckPointController::instance->pickAudioSource);
  auto* ready = g->GetComponent<ReadyToGO>();
  ASSERT_NE(ready, nullptr);
  ASSERT_TRUE(ready->drivingButtons);
  ASSERT_TRUE(ready->MissionInfo);
  EXPECT_FALSE(ready->MissionInfo->activeSelf());
  engine::DrivingButtons* buttons = ready->drivingButtons.get();
  for (auto* b : {buttons->gasButton.get(), buttons->brakeButton.get(), buttons->leftButton.get(),
                  buttons->rightButton.get(), buttons->handbrakeButton.get()})
    EXPECT_NE(b, nullptr);
  engine::Transform* arrow = g->transform().Find("DirectionArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow->gameObject().GetComponent<Helper>(), nullptr);
  EXPECT_NE(arrow->gameObject().GetComponent<engine::FollowTarget>(), nullptr);
  EXPECT_FALSE(arrow->gameObject().GetComponentsInChildren<engine::MeshRenderer>().empty());
}

TEST_F(LevelPrefabsTest, TheReviveOfferAndTheLoadingOverlayRequestTheirPlacements) {
  engine::ScriptedHost host;
  engine::GameObject* g = Make("Level/HUD");
  ASSERT_NE(g, nullptr);
  HudMenuManager* hud = g->GetComponent<HudMenuManager>();
  // Reads the host's record afresh at each call, so a ClearCalls before a step limits the answer
  // to what that step requested.
  auto natives = [&] {
    std::vector<std::string> codes;
    for (const auto& c : host.CallsTo("ADShowNative")) codes.push_back(c.text);
    return codes;
  };
  // Drops whatever was recorded while the HUD was being built, leaving only the calls that follow
  // from showing the revive menu.
  host.ClearCalls();
  hud->reviveMenu->SetActive(true);
  EXPECT_EQ(natives(), std::vector<std::string>{"101"});
  host.ClearCalls();
  hud->loading->SetActive(true);
  // No frame runs between on and off, so both requests, 102 and then 144, must come out of the
  // switching itself.
  hud->loading->SetActive(false);
  EXPECT_EQ(natives(), (std::vector<std::string>{"102", "144"}));
}

TEST_F(LevelPrefabsTest, PlayerCarsCarryBrakeLightsAndAnExplosion) {
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* car = Make("Level/PlayerCar" + std::to_string(i));
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->GetComponent<engine::CarController>(), nullptr);
    auto* lights = car->GetComponent<LightsController>();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->Lights.size(), 1u);
    EXPECT_EQ(lights->Lights[0]->name(), "BrakeLights");
    auto* ex = car->GetComponent<ExplosionController>();
    ASSERT_NE(ex, nullptr);
    ASSERT_TRUE(ex->particle);
    EXPECT_FALSE(ex->particle->activeSelf());
    // The car comes apart: its visible parts leave it, the body stays, the lamps go dark.
    const int before = car->transform().childCount();
    // The checks that follow run in the same frame, so Explode has to detach the parts and switch
    // the lamps off before it returns.
    ex->Explode();
    EXPECT_TRUE(ex->particle->activeSelf());
    // At least six direct children must have left the car: with 10 before, no more than 4 may
    // remain.
    EXPECT_LE(car->transform().childCount(), before - 6);
    EXPECT_NE(car->transform().Find("Body"), nullptr);
    for (auto& dark : ex->partsToDeactive) EXPECT_FALSE(dark->activeSelf());
    for (engine::Transform* left : car->transform().children()) {
      // Parts that were switched off and the body may stay on the car; whatever else is left must
      // have no mesh renderer on it or below it.
      if (!left->gameObject().activeSelf() || left->name() == "Body") continue;
      EXPECT_TRUE(left->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true).empty()) << left->name();
    }
  }
}

TEST_F(LevelPrefabsTest, TheWeatherHasARainAndAClearDay) {
  engine::GameObject* g = Make("Level/Weather");
  ASSERT_NE(g, nullptr);
  auto* w = g->GetComponent<WeatherEffcetManager>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->rainEffect);
  EXPECT_TRUE(w->clearDayEffect);
  // With equal skies a change of weather would not show overhead.
  EXPECT_NE(w->clearDaySkyBox, w->rainyDaySkyBox);
}

}  // namespace
}  // namespace game
