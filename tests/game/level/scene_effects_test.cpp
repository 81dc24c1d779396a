// The small scene effects: zoom, culling distances, swing, precipitation following the camera, the indicator,
// developer keys, the authoring aid, the fades and the start-line ribbon.
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "game/level/collision_damage.h"
#include "game/level/create_check_point.h"
#include "game/level/field_of_view_with_time.h"
#include "game/level/indicator_controller.h"
#include "game/level/layer_culling_script.h"
#include "game/level/player_control.h"
#include "game/level/rotator.h"
#include "game/level/screen_fade.h"
#include "game/level/screen_shot_taker.h"
#include "game/level/snow_controller.h"
#include "game/level/start_hider.h"
#include "game/state/player_data_controller.h"
#include "game/track/gate_arch.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Adds nothing to the level fixture; each test builds the few objects its effect needs. Where an
// effect acts on being switched on (zoom, fade, gate arch), the object is inactive just before the
// activation under test, so the component finds its fields already set. Time is advanced with
// Frame and Run, and results are read from the objects themselves.
class SceneEffectsTest : public LevelPlayTest {};

TEST_F(SceneEffectsTest, TheZoomReachesTwentyDegreesTwoSecondsAfterEnablingAndStaysThere) {
  engine::GameObject* g = engine::GameObject::Create("ZoomCamera");
  g->SetActive(false);
  auto* cam = g->AddComponent<engine::Camera>();
  // Deliberately not 60, so the 60 read right after activation proves that the component wrote its
  // own start value.
  cam->fieldOfView = 75;
  auto* zoom = g->AddComponent<FieldOfViewWithTime>();
  g->SetActive(true);
  EXPECT_EQ(cam->fieldOfView, 60);  // the start value, at once
  Run(1.0);
  // Halfway through the two seconds the view is halfway from 60 to 20, which is 40.
  EXPECT_NEAR(cam->fieldOfView, 40, 0.5f);
  Run(1.05);
  // 2.05 s have passed in all, just beyond the end. The exact comparison shows that the zoom stops
  // on 20 and does not overshoot by a part of a frame.
  EXPECT_EQ(cam->fieldOfView, 20);
  Run(3);
  EXPECT_EQ(cam->fieldOfView, 20);
  EXPECT_EQ(zoom->currentFieldOfView, 20);
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(cam->fieldOfView, 60);  // every time it is switched on
}

TEST_F(SceneEffectsTest, CullingDistancesForTheThreeDetailLayers) {
  engine::GameObject* g = engine::GameObject::Create("Main Camera");
  auto* cam = g->AddComponent<engine::Camera>();
  cam->farClipPlane = 900;
  g->AddComponent<LayerCullingScript>();
  Frame();
  ASSERT_EQ(cam->layerCullDistances.size(), 32u);
  for (int layer = 0; layer < 32; ++layer) {
    // A distance of 0 means the layer has none of its own and is drawn up to the far plane, which
    // is why layer 0 gives 900 below while layer 16 gives 80.
    const float want = layer == 14 ? 120 : layer == 16 ? 80 : layer == 21 ? 60 : 0;
    EXPECT_EQ(cam->layerCullDistances[static_cast<size_t>(layer)], want) << layer;
  }
  EXPECT_EQ(cam->CullDistanceForLayer(16), 80);
  EXPECT_EQ(cam->CullDistanceForLayer(0), 900);
}

TEST_F(SceneEffectsTest, TheSwingFollowsSineOfTimeOverPeriod) {
  auto* swing = engine::GameObject::Create("Bar")->AddComponent<Rotator>();
  swing->_Angle = 50;
  swing->_Period = 0.5f;
  swing->_Time = 0.3f;
  // Forty frames of 1/60 s take _Time from 0.3 to about 0.967. The angle climbs from about 28
  // degrees (50 · sin 0.6), passes its peak of 50 near 0.785 and is back at about 47 at the end,
  // so both directions of the swing are covered.
  for (int i = 0; i < 40; ++i) {
    Frame();
    const float want = std::sin(swing->_Time / swing->_Period) * swing->_Angle;
    // Euler angles can come back as 0 to 360; the difference from 0 turns them into a signed angle
    // that can be compared with the sine.
    const float z = engine::Mathf::DeltaAngle(0, swing->transform().localEulerAngles().z);
    ASSERT_NEAR(z, want, 0.05f) << swing->_Time;
    EXPECT_NEAR(swing->transform().localEulerAngles().x, 0, 1e-3f);
  }
  // The loop takes its expected angle from the component's own _Time, so this separate check is
  // what proves that _Time advances at the right rate.
  EXPECT_NEAR(swing->_Time, 0.3f + 40.0f / 60.0f, 1e-3f);
}

TEST_F(SceneEffectsTest, RainHangsAboveTheCameraTurnedWithItsHeadingOnly) {
  engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
  camObj->tag("MainCamera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  camObj->transform().position({10, 5, 20});
  camObj->transform().eulerAngles({20, 90, 0});
  engine::GameObject* rain = engine::GameObject::Create("Rain");
  auto* follow = rain->AddComponent<SnowController>();
  follow->RainFallParticleSystem = rain;
  Frame();  // turns it to the heading
  Frame();  // the offset now along the turned axes
  (void)cam;
  const engine::Vector3 p = rain->transform().position();
  // Heading 90: its own forward is +X, so the -7 forward offset goes towards -X.
  EXPECT_NEAR(p.x, 10 - 7, 1e-3f);
  EXPECT_NEAR(p.y, 5 + 25, 1e-3f);
  EXPECT_NEAR(p.z, 20, 1e-3f);
  const engine::Vector3 e = rain->transform().eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-2f);
  // The camera looks down by 20 degrees, and that pitch must not reach the rain, or it would fall
  // at a slant.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, e.x), 0, 1e-2f);
}

TEST_F(SceneEffectsTest, TheIndicatorHidesInTheDefaultModeOnly) {
  struct Case {
    bool saveRecord;
    int mode;
    // Without a record the indicator stays, and the mode in that first row is not used. With a
    // record, mode 1 hides it and mode 0 leaves it shown.
    bool shown;
  } cases[] = {{false, 1, true}, {true, 1, false}, {true, 0, true}};
  for (const Case& c : cases) {
    // Empties the scene first, so no record or indicator from the row before can decide this one.
    rt.Clear();
    if (c.saveRecord) {
      ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
      PlayerDataController::Instance->playerData.CurrentMode = c.mode;
    }
    engine::GameObject* g = engine::GameObject::Create("Indicator");
    // Added after the record, whose mode is therefore set before the indicator first runs.
    g->AddComponent<IndicatorController>();
    Frame();
    EXPECT_EQ(g->activeSelf(), c.shown) << c.saveRecord << " " << c.mode;
  }
}

TEST_F(SceneEffectsTest, DeveloperKeysPauseResumeAndNameScreenshotsAfterTheTime) {
  engine::GameObject::Create("DevKeys")->AddComponent<ScreenShotTaker>();
  Frame();
  engine::Input::SetKey(engine::KeyCode::P, true);
  Frame();
  engine::Input::SetKey(engine::KeyCode::P, false);
  // Nearly zero but not zero; the R key is still noticed at this speed and brings back 1.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
  engine::Input::SetKey(engine::KeyCode::R, true);
  Frame();
  engine::Input::SetKey(engine::KeyCode::R, false);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The time part is joined with dashes because a colon is not allowed in file names on every
  // platform.
  EXPECT_EQ(ScreenShotTaker::ScreenshotPath(), dataDir + "/2024-05-01_12-00-00.png");
  engine::Debug::Capture log;
  engine::Input::SetKey(engine::KeyCode::S, true);
  Frame();
  engine::Input::SetKey(engine::KeyCode::S, false);
  EXPECT_TRUE(log.Contains("no window"));  // headless: nothing to capture, and it says so
}

TEST_F(SceneEffectsTest, TheAuthoringAidDropsACopyAtTheMarkerUnderTheParent) {
  engine::GameObject* parent = engine::GameObject::Create("Gates");
  engine::GameObject* gate = engine::GameObject::Create("Gate");
  gate->transform().eulerAngles({0, 30, 0});
  engine::GameObject* marker = engine::GameObject::Create("Marker");
  marker->transform().position({5, 1, 70});
  auto* aid = engine::GameObject::Create("Aid")->AddComponent<CreateCheckPoint>();
  // With its three references unset the call returns null instead of failing; the same call
  // further down succeeds once they are filled in.
  EXPECT_EQ(aid->createObject(), nullptr);  // nothing to copy yet
  aid->parent = &parent->transform();
  aid->clone = gate;
  aid->transformPos = &marker->transform();
  engine::GameObject* copy = aid->createObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  EXPECT_LT(engine::Vector3::Distance(copy->transform().position(), {5, 1, 70}), 1e-4f);
  // The marker is not turned, so the 30 degrees come from the copied gate: position from the
  // marker, rotation from the original.
  EXPECT_NEAR(copy->transform().eulerAngles().y, 30, 1e-2f);
}

TEST_F(SceneEffectsTest, AFadeRunsOnRealTimeEveryTimeItIsSwitchedOnThenGetsOutOfTheWay) {
  engine::GameObject* g = engine::GameObject::Create("Curtain", true);
  auto* image = g->AddComponent<engine::ui::Image>();
  auto* fade = g->AddComponent<ScreenFade>();
  fade->duration = 0.5f;
  g->SetActive(false);
  engine::Time::timeScale(0);  // even while the game is paused
  g->SetActive(true);
  EXPECT_EQ(image->color.a, 1.0f);
  Run(0.25);
  // A quarter of a second into a fade of half a second: 1 - 0.25 / 0.5 = 0.5. Scaled time stands
  // still here, so only real time can have moved it.
  EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
  Run(0.3);
  EXPECT_FALSE(g->activeSelf());
  g->SetActive(true);
  // Switching it on again starts from full cover, not from the transparent end of the last fade.
  EXPECT_EQ(image->color.a, 1.0f);
}

TEST_F(SceneEffectsTest, TheStartRibbonVanishesWhenThePlayersCarDrivesThrough) {
  auto* ribbon = MakeTrigger<StartHider>("StartBanner", {0, 1, 15}, {10, 3, 1});
  auto* other = MakeTrigger<StartHider>("OtherBanner", {20, 1, 15}, {10, 3, 1});
  MakeCar("Car", {0, 0.5f, 5}, {0, 0, 20});
  engine::GameObject* ball = engine::GameObject::Create("Ball");
  ball->transform().position({20, 1, 5});
  // Without gravity the ball keeps its height of 1 and flies straight through the second banner.
  // It has to pass through, otherwise the last check would prove nothing.
  ball->AddComponent<engine::Rigidbody>()->useGravity = false;
  ball->AddComponent<engine::SphereCollider>();
  ball->GetComponent<engine::Rigidbody>()->velocity({0, 0, 20});
  Run(1);
  EXPECT_FALSE(ribbon->gameObject().activeSelf());
  EXPECT_TRUE(other->gameObject().activeSelf());  // not the player's car
}

TEST_F(SceneEffectsTest, AGateArchSpansItsWidthAndSizesItsTrigger) {
  engine::GameObject* g = engine::GameObject::Create("Gate");
  g->SetActive(false);
  g->AddComponent<engine::MeshFilter>();
  auto* box = g->AddComponent<engine::BoxCollider>();
  auto* arch = g->AddComponent<GateArch>();
  arch->width = 10;
  arch->height = 5;
  arch->thickness = 0.5f;
  g->SetActive(true);
  const auto& mesh = g->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->Validate().empty());
  // Extents are half sizes, so a width of 10 gives 5.
  EXPECT_NEAR(mesh->bounds().extents.x, 5, 1e-4f);
  EXPECT_NEAR(mesh->bounds().max().y, 5, 1e-4f);
  // Both legs are taken off the width, 10 - 2 · 0.5 = 9, but only the one beam off the height, 5 -
  // 0.5 = 4.5.
  EXPECT_NEAR(box->size.x, 9, 1e-4f);  // the opening between the legs
  EXPECT_NEAR(box->size.y, 4.5f, 1e-4f);
  // Every face points outwards: its winding agrees with its normal.
  const auto& v = mesh->vertices();
  const auto& n = mesh->normals();
  const auto& t = mesh->triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    const engine::Vector3 face =
        engine::Vector3::Cross(v[static_cast<size_t>(t[i + 1])] - v[static_cast<size_t>(t[i])],
                               v[static_cast<size_t>(t[i + 2])] - v[static_cast<size_t>(t[i])]);
    // The cross product of two edges gives the direction the winding faces. Strictly greater than
    // 0 also rejects triangles without area, whose cross product is zero. The number printed on
    // failure is the triangle's index.
    ASSERT_GT(engine::Vector3::Dot(face, n[static_cast<size_t>(t[i])]), 0) << i / 3;
  }
}

TEST_F(SceneEffectsTest, AnObstacleHitTakesOneDamageAtMostOncePerCooldown) {
  MakeLevel();
  MakeHud();
  engine::GameObject* bar = engine::GameObject::Create("Bar");
  bar->transform().position({0, 1, 20});
  bar->AddComponent<engine::BoxCollider>()->size = {10, 2, 1};
  auto* damage = bar->AddComponent<CollisionDamage>();
  damage->sound.clear();
  engine::CarController* car = MakeCar("Car", {0, 0.5f, 14}, {0, 0, 8});
  // Puts the car back 5.5 units short of the bar's near face at 8 units a second, so it strikes
  // within the half second that follows.
  auto hitAgain = [&](double seconds) {
    car->transform().position({0, 0.5f, 14});
    car->rigidbody()->velocity({0, 0, 8});
    Run(seconds);
  };
  Run(2);  // hits it and comes to rest against it
  EXPECT_EQ(hud->currentHealth, 80);
  hitAgain(0.5);  // a new hit well after the cooldown
  EXPECT_EQ(hud->currentHealth, 60);
  hitAgain(0.5);  // within the cooldown of the last one
  // This strike comes about half a second after the one that took the health from 80 to 60, so it
  // costs nothing. Changing the run lengths or the cooldown can move it out of that window.
  EXPECT_EQ(hud->currentHealth, 60);
}

TEST_F(SceneEffectsTest, TheWalkerMovesWithTheAxesAndFollowsTheGroundAhead) {
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->transform().position({0, 2, 0});
  ground->transform().eulerAngles({0, 0, 0});
  ground->AddComponent<engine::BoxCollider>()->size = {50, 1, 50};  // top at 2.5
  engine::GameObject* walker = engine::GameObject::Create("Walker");
  walker->transform().position({0, 4, 0});
  auto* control = walker->AddComponent<PlayerControl>();
  Frame();
  EXPECT_EQ(control->walk, 10);
  engine::Input::SetKey(engine::KeyCode::W, true);
  Run(1);
  engine::Input::SetKey(engine::KeyCode::W, false);
  // A loose bound: at a walk speed of 10 one second could cover far more, but the axis may need
  // time to build up. The ground reaches 25 units ahead, so the walker is still above it.
  EXPECT_GT(walker->transform().position().z, 2);
  // It started at 4, so it has been brought down onto the top of the box.
  EXPECT_NEAR(walker->transform().position().y, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace game::testing
