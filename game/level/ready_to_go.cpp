/*
 * Keeps the player's car from driving until the run is released. Start either opens the mission
 * panel and waits, or goes straight to StartGame; during the wait Update takes control from the
 * car again every frame, and the StartGame message ends it. released_ separates the two phases
 * inside the component, while MConstants::isGameStarted tells other components.
 */
#include "game/level/ready_to_go.h"

#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_camera.h"
#include "game/host/ad_show.h"
#include "game/level/levels_manager.h"
#include "game/level/mission_description.h"
#include "game/level/player_car_spawner.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(ReadyToGO, TextArray, blackImage, drivingButtons, MissionInfo, missionTitle, missionText);

void ReadyToGO::Awake() {
  RegisterMessage("StartGame", [this](const std::string&) { StartGame(); });
}

void ReadyToGO::Start() {
  if (engine::DrivingButtons* buttons = drivingButtons.get()) {
    buttons->HideButtons();
    buttons->enabled(false);
  }
  LevelsManager* levels = LevelsManager::instance.get();
  if (levels && levels->ShowStoryCamera()) {
    MConstants::isGameStarted = false;
    if (engine::GameObject* info = MissionInfo.get()) info->SetActive(true);
    FillMission();
    HoldCar();
    // Leaving here keeps released_ false, so Update goes on holding the car until StartGame is
    // called.
    return;
  }
  StartGame();
}

void ReadyToGO::Update() {
  // The spawner may place the car after this component started; keep it held until the release.
  if (!released_) HoldCar();
}

void ReadyToGO::StartGame() {
  // Read before released_ is set: a repeated call goes through the other steps again but does not
  // hand control back a second time, which could undo a later hold on the car.
  const bool first = !released_;
  released_ = true;
  MConstants::isGameStarted = true;
  if (engine::GameObject* info = MissionInfo.get()) info->SetActive(false);
  if (LevelsManager* levels = LevelsManager::instance.get()) levels->HideStoryCamera();
  for (auto& text : TextArray)
    if (engine::GameObject* g = text.get()) g->SetActive(false);
  if (engine::DrivingButtons* buttons = drivingButtons.get()) {
    buttons->enabled(true);
    buttons->ShowButtons();
  }
  if (engine::GameObject* cover = blackImage.get()) cover->SetActive(false);
  if (first) {
    PlayerCarSpawner* spawner = PlayerCarSpawner::instance.get();
    if (engine::CarController* car = spawner ? spawner->playerCar.get() : nullptr) car->canControl = true;
  }
}

// Does nothing while the spawner or its car is missing, which is why one call from Start is not
// enough.
void ReadyToGO::HoldCar() {
  PlayerCarSpawner* spawner = PlayerCarSpawner::instance.get();
  if (engine::CarController* car = spawner ? spawner->playerCar.get() : nullptr) car->canControl = false;
}

// Goes from the current level to its story camera object and the MissionDescription on it; any of
// these may be missing, and then no text is touched.
void ReadyToGO::FillMission() {
  LevelsManager* levels = LevelsManager::instance.get();
  Level* level = levels ? levels->CurrentLevel() : nullptr;
  engine::GameObject* story = level ? level->storyCamera.get() : nullptr;
  MissionDescription* mission = story ? story->GetComponent<MissionDescription>() : nullptr;
  if (!mission) return;  // the panel keeps the texts it was made with
  if (engine::ui::Text* t = missionTitle.get()) t->text = AdShow::AdFanYi(mission->titleZh, mission->titleEn);
  if (engine::ui::Text* t = missionText.get()) t->text = AdShow::AdFanYi(mission->textZh, mission->textEn);
}

}  // namespace game
