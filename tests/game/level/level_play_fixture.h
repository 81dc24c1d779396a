// Small gameplay scenes built in code on the simulated clock: one level with its time rule, the HUD's components
// (health bar, clock label, run start, checkpoint controller), a driving camera, the spawner, and sliding test cars
// with two tagged colliders (body and cabin: more than the shipped cars' one, so triggers are shown to count a car
// once however many of its colliders arrive).
#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_camera.h"
#include "game/level/check_point_controller.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/level.h"
#include "game/level/levels_manager.h"
#include "game/level/player_car_spawner.h"
#include "game/level/timer.h"
#include "game/state/m_constants.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

class LevelPlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Physics::ResetLayerCollisionMatrix();
    engine::Physics::gravity = {0, -9.81f, 0};
    MConstants::CurrentLevelNumber = 1;
    MConstants::isGameOver = false;
    MConstants::isPlayerWin = false;
    MConstants::isGameStarted = true;
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::Physics::ResetLayerCollisionMatrix();
    engine::Time::timeScale(1);
  }

  struct LevelRule {
    float time;
    bool timed;
    bool survival;
  };

  /// Level 1 (a timed 100 s level unless told otherwise) with its start point at `start`, and the level manager
  /// (both awake).
  Level* MakeLevel() { return MakeLevel({100, true, false}); }
  Level* MakeLevel(LevelRule rule, engine::Vector3 start = {0, 0.5f, 0}) {
    engine::GameObject* root = engine::GameObject::Create("Level1");
    root->SetActive(false);
    startPoint = engine::GameObject::Create("StartPoint");
    startPoint->transform().SetParent(&root->transform());
    startPoint->transform().position(start);
    level = root->AddComponent<Level>();
    level->LastKnownPosition = startPoint;
    level->time = rule.time;
    level->isTimedMission = rule.timed;
    level->isSurvivalMission = rule.survival;
    engine::GameObject* manager = engine::GameObject::Create("LevelsManager");
    manager->SetActive(false);
    levels = manager->AddComponent<LevelsManager>();
    levels->Levels = {level};
    manager->SetActive(true);  // wakes with the level in place and switches it on
    return level;
  }

  /// The HUD's outcome side: HudMenuManager with a health bar and a level-end menu object, the clock with its
  /// label, the checkpoint controller.
  void MakeHud() {
    engine::GameObject* hudObj = engine::GameObject::Create("HUD");
    hudObj->SetActive(false);
    menu = engine::GameObject::Create("GameOverMenu");
    menu->SetActive(false);
    engine::GameObject* bar = engine::GameObject::Create("HealthFill", true);
    healthBar = bar->AddComponent<engine::ui::Image>();
    engine::GameObject* label = engine::GameObject::Create("TimerLabel", true);
    timerLabel = label->AddComponent<engine::ui::Text>();
    hud = hudObj->AddComponent<HudMenuManager>();
    hud->gameOverMenu = menu;
    hud->PlayerHealth = healthBar;
    timer = hudObj->AddComponent<Timer>();
    timer->timerLabel = timerLabel;
    checkpoints = hudObj->AddComponent<CheckPointController>();
    hudObj->SetActive(true);
  }

  /// A driving camera and the spawner. The spawner's object stays inactive so that it never spawns a car of its own
  /// (tests place their cars themselves); its reset point is the level's start point, as Spawn would leave it.
  void MakeCameraAndSpawner() {
    camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::DrivingCamera>();
    engine::GameObject* holder = engine::GameObject::Create("Spawner");
    holder->SetActive(false);
    spawner = holder->AddComponent<PlayerCarSpawner>();
    PlayerCarSpawner::instance = spawner;
    if (checkpoints && startPoint) checkpoints->resetPoint = startPoint;
  }

  /// A car without gravity sliding at `velocity`: a CarController, a rigid body tagged "Player" and two colliders
  /// tagged "PlayerCollider" (a low body and a cabin on top; the shipped cars tag only the body).
  engine::CarController* MakeCar(const std::string& name, engine::Vector3 position, engine::Vector3 velocity = {},
                                 bool gravity = false) {
    engine::GameObject* car = engine::GameObject::Create(name);
    car->tag("Player");
    car->layer(9);
    car->transform().position(position);
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->mass = 1000;
    rb->useGravity = gravity;
    rb->angularDrag = 5;
    auto* controller = car->AddComponent<engine::CarController>();
    controller->canControl = false;
    auto part = [&](const char* n, engine::Vector3 center, engine::Vector3 size) {
      engine::GameObject* g = engine::GameObject::Create(n);
      g->tag("PlayerCollider");
      g->layer(9);
      g->transform().SetParent(&car->transform(), false);
      g->transform().localPosition(center);
      g->AddComponent<engine::BoxCollider>()->size = size;
    };
    part("Body", {0, 0.4f, 0}, {1.8f, 0.6f, 4.0f});
    part("Cabin", {0, 1.0f, -0.4f}, {1.5f, 0.6f, 2.0f});
    if (velocity != engine::Vector3{}) rb->velocity(velocity);
    return controller;
  }

  /// Makes `car` the player's car: under control, followed by the driving camera, known to the spawner.
  void Drive(engine::CarController* car) {
    car->canControl = true;
    if (camera) camera->SetPlayerCar(car);
    if (spawner) spawner->playerCar = car;
  }

  /// A static trigger box (on the trigger layer) with `T` on it.
  template <class T>
  T* MakeTrigger(const std::string& name, engine::Vector3 position, engine::Vector3 size) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->layer(2);
    g->transform().position(position);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return g->AddComponent<T>();
  }

  /// Runs frames until `done` or `limit` seconds.
  bool RunFor(const std::function<bool()>& done, double limit) { return RunUntil(done, limit); }

  engine::GameObject* startPoint = nullptr;
  Level* level = nullptr;
  LevelsManager* levels = nullptr;
  HudMenuManager* hud = nullptr;
  Timer* timer = nullptr;
  CheckPointController* checkpoints = nullptr;
  engine::GameObject* menu = nullptr;
  engine::ui::Image* healthBar = nullptr;
  engine::ui::Text* timerLabel = nullptr;
  engine::DrivingCamera* camera = nullptr;
  PlayerCarSpawner* spawner = nullptr;
};

}  // namespace game::testing
