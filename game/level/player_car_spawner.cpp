/*
 * Chooses a car and a place for it, builds it and connects it to the controls, the camera and the
 * follow target. Start turns the saved car number into a template index and calls Spawn, which
 * settles the pose first, then removes controlled cars, then instantiates. ResetCar and
 * switchVehicle work later on the running scene: the first moves the driving camera's car to the
 * reset point, the second passes control to another car. The reset point lives in the checkpoint
 * controller when there is one, otherwise in this object.
 */
#include "game/level/player_car_spawner.h"

#include "engine/vehicle/driving_camera.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/level/car_upgrades.h"
#include "game/level/check_point_controller.h"
#include "game/level/levels_manager.h"
#include "game/panels/car_look.h"
#include "game/state/car_selection.h"
#include "game/state/m_constants.h"
#include "game/state/player_data_controller.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

REFLECT(PlayerCarSpawner, selectableVehicles, selectedCarIndex, PlayerFollower, PauseMenu, behaviorIndex);

engine::Ref<PlayerCarSpawner> PlayerCarSpawner::instance;

void PlayerCarSpawner::Awake() {
  instance = this;
  RegisterMessage("RestartScene", [this](const std::string&) { RestartScene(); });
  // The argument is a zero-based index, so "2" means the third template, unlike the save record,
  // whose car numbers start at 1. Text that is not a number reads as 0.
  RegisterMessage("SelectVehicle", [this](const std::string& a) { SelectVehicle(std::atoi(a.c_str())); });
  RegisterMessage("SelectBehavior", [this](const std::string& a) { SelectBehavior(std::atoi(a.c_str())); });
  RegisterMessage("InitBehavior", [this](const std::string&) { InitBehavior(); });
  RegisterMessage("PauseGame", [this](const std::string&) { PauseGame(); });
  RegisterMessage("ResetCar", [this](const std::string&) { ResetCar(); });
  RegisterMessage("Quit", [this](const std::string&) { Quit(); });
}

void PlayerCarSpawner::OnDestroy() {
  // A spawner that has already taken over the static reference must not lose it when the old one
  // goes.
  if (instance.get() == this) instance.reset();
}

void PlayerCarSpawner::Start() {
  // Without a save-record controller the index set in the scene stays in force.
  if (PlayerDataController::Instance.get()) {
    // A hand-edited or damaged record may select a car that does not exist (0, negative, past the last): car 1 starts.
    const int chosen = CarSelection::Current();
    if (chosen >= 1 && chosen <= static_cast<int>(selectableVehicles.size())) {
      // Car number 3 becomes index 2.
      selectedCarIndex = chosen - 1;
    } else {
      engine::Debug::LogError("PlayerCarSpawner: the save record selects car " + std::to_string(chosen) +
                              ", which does not exist (" + std::to_string(selectableVehicles.size()) +
                              " cars); car 1 starts");
      selectedCarIndex = 0;
    }
  }
  engine::VehicleSettings::SetBehavior(static_cast<int>(engine::BehaviorType::Racing));
  Spawn();
}

void PlayerCarSpawner::Spawn() {
  // Collected before the new car exists, so the removal loop further down cannot destroy the car
  // spawned here.
  std::vector<engine::CarController*> cars = engine::Objects::FindObjectsOfType<engine::CarController>();

  Vector3 p{};
  Quaternion q{};
  LevelsManager* levels = LevelsManager::instance.get();
  Level* level = levels ? levels->CurrentLevel() : nullptr;
  if (level) {
    if (engine::GameObject* start = level->LastKnownPosition.get()) {
      p = start->transform().position();
      q = start->transform().rotation();
      // Both holders get the start point, so ResetCar finds it whether or not a checkpoint
      // controller is present.
      resetPoint = start;
      if (CheckPointController* cpc = CheckPointController::instance.get()) cpc->resetPoint = start;
      start->SetActive(false);
    }
  } else {
    engine::Debug::LogError("PlayerCarSpawner: level " + std::to_string(MConstants::CurrentLevelNumber) +
                            " is not in this scene; the car starts where the scene puts it");
  }

  // Free drive starts at a random level's start point; falls still go back to the current level's.
  if (MConstants::CurrentGameMode == GAME_MODES::FREE && levels && !levels->Levels.empty()) {
    int r = engine::Random::Range(0, static_cast<int>(levels->Levels.size()));
    if (Level* l = levels->Levels[static_cast<size_t>(r)].get())
      if (engine::GameObject* start = l->LastKnownPosition.get()) {
        p = start->transform().position();
        q = start->transform().rotation();
      }
  }

  // A car already under player control overrides the start point chosen above, in free drive too.
  // The first one found decides.
  for (engine::CarController* car : cars)
    if (car->canControl) {
      p = car->transform().position();
      q = car->transform().rotation();
      break;
    }

  engine::DrivingCamera* camera = engine::Objects::FindObjectOfType<engine::DrivingCamera>();
  // A position of exactly zero is taken to mean that no place was found, and the driving camera's
  // pose is used instead.
  if (p == Vector3{} && camera) {
    p = camera->transform().position();
    q = camera->transform().rotation();
  }

  // Runs after the pose has been read, since the position may come from one of these very cars.
  for (engine::CarController* car : cars)
    if (car->canControl) engine::Destroy(&car->gameObject());

  // An index is usable when it lies inside the list and its entry actually refers to a template.
  auto usable = [&](int index) {
    return index >= 0 && index < static_cast<int>(selectableVehicles.size()) &&
           selectableVehicles[static_cast<size_t>(index)];
  };
  // Checked again although Start tests the range: the index may come from the scene or
  // SelectVehicle, and an entry inside the range can still be empty.
  if (!usable(selectedCarIndex)) {
    const bool fallBack = usable(0);
    // Adding 1LL makes the sum a long long, so even the largest int index cannot overflow in the
    // message.
    engine::Debug::LogError("PlayerCarSpawner: there is no car template " + std::to_string(selectedCarIndex + 1LL) +
                            " (" + std::to_string(selectableVehicles.size()) + " templates); " +
                            (fallBack ? "car 1 starts" : "no car is spawned"));
    if (!fallBack) return;
    selectedCarIndex = 0;
  }
  engine::GameObject* spawned =
      engine::Instantiate(*selectableVehicles[static_cast<size_t>(selectedCarIndex)].prefab, p + Vector3{0, 1, 0}, q);
  if (!spawned) return;
  // The controller may sit on the template's root or on a child; the root is tried first.
  auto* controller = spawned->GetComponent<engine::CarController>();
  if (!controller) controller = spawned->GetComponentInChildren<engine::CarController>(true);
  if (engine::FollowTarget* follower = PlayerFollower.get()) {
    follower->target = &spawned->transform();
    follower->enabled(true);
  }
  if (!controller) {
    engine::Debug::LogError("PlayerCarSpawner: the car template \"" +
                            selectableVehicles[static_cast<size_t>(selectedCarIndex)].path + "\" has no CarController");
    return;
  }
  controller->canControl = true;
  // A record with fewer cars than there are templates is accepted: a car without an entry keeps
  // the tuning of its template.
  if (PlayerDataController* pdc = PlayerDataController::Instance.get())
    if (selectedCarIndex < static_cast<int>(pdc->playerData.CarsList.size()))
      CarUpgrades::Apply(pdc->playerData.CarsList[static_cast<size_t>(selectedCarIndex)], *controller);
  playerCar = controller;
  if (camera) camera->SetPlayerCar(controller);
  // The skin and wear the player chose in the shops.
  CarLook::Dress(*spawned, selectedCarIndex + 1);
}

void PlayerCarSpawner::ResetCar() {
  engine::DrivingCamera* camera = engine::Objects::FindObjectOfType<engine::DrivingCamera>();
  engine::CarController* car = camera ? camera->playerCar.get() : nullptr;
  if (!car) return;
  CheckPointController* cpc = CheckPointController::instance.get();
  // A reference, not a copy: the free-drive branch below assigns through it, so the new point is
  // stored in whichever holder is in use and remains there after this call.
  engine::Ref<engine::GameObject>& point = cpc ? cpc->resetPoint : resetPoint;
  LevelsManager* levels = LevelsManager::instance.get();
  if (MConstants::CurrentGameMode == GAME_MODES::FREE && levels && !levels->Levels.empty()) {
    int r = engine::Random::Range(0, static_cast<int>(levels->Levels.size()));
    // An empty level entry leaves the previous reset point in place.
    if (Level* l = levels->Levels[static_cast<size_t>(r)].get()) point = l->LastKnownPosition;
  }
  engine::GameObject* target = point.get();
  if (!target) return;
  // The car stops sliding; a spin it had is left as it is.
  if (engine::Rigidbody* body = car->rigidbody()) body->velocity(Vector3{});
  car->transform().rotation(target->transform().rotation());
  car->transform().position(target->transform().position() + Vector3{0, 1, 0});
}

void PlayerCarSpawner::switchVehicle(engine::CarController* car) {
  if (!car) return;
  // The other cars are switched off, not destroyed as in Spawn. If the given car was itself under
  // control it goes off here too, which is why the last line of this method switches it on again.
  for (engine::CarController* other : engine::Objects::FindObjectsOfType<engine::CarController>())
    if (other->canControl) other->gameObject().SetActive(false);
  if (engine::FollowTarget* follower = PlayerFollower.get()) {
    follower->target = &car->transform();
    follower->enabled(true);
  }
  car->canControl = true;
  playerCar = car;
  if (auto* camera = engine::Objects::FindObjectOfType<engine::DrivingCamera>()) camera->SetPlayerCar(car);
  car->gameObject().SetActive(true);
}

void PlayerCarSpawner::PauseGame() {
  if (engine::GameObject* menu = PauseMenu.get()) menu->SetActive(true);
}

void PlayerCarSpawner::RestartScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

// Only stores the index; the car in play does not change until Spawn reads it.
void PlayerCarSpawner::SelectVehicle(int index) { selectedCarIndex = index; }

void PlayerCarSpawner::SelectBehavior(int index) { behaviorIndex = index; }

void PlayerCarSpawner::InitBehavior() {
  engine::VehicleSettings::SetBehavior(behaviorIndex);
  RestartScene();
}

void PlayerCarSpawner::Quit() { engine::Application::Quit(); }

}  // namespace game
