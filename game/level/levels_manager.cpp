/*
 * Picks the one level to play from the static game mode and level number, and switches its object
 * on in Awake. The save record's mode is written before that, because Level::OnEnable reads it
 * during activation. CurrentLevel is the single place where a level number becomes a Level, and
 * the story camera methods go through it too.
 */
#include "game/level/levels_manager.h"

#include "game/state/m_constants.h"
#include "game/state/player_data_controller.h"

namespace game {

REFLECT(LevelsManager, Levels, currentLevelsNumbersOfLaps, totalVehicleReachedBeforePlayer, PlayerPosition, PlayerLaps,
        freeModeLevel);

engine::Ref<LevelsManager> LevelsManager::instance;

void LevelsManager::Awake() {
  instance = this;
  // Built only when none is set yet, so a material assigned earlier is kept.
  if (!greenCheckPointMaterial) {
    greenCheckPointMaterial = std::make_shared<engine::Material>();
    greenCheckPointMaterial->color = engine::Color::FromHex("#3ddc6a");
    greenCheckPointMaterial->emission = engine::Color{0.1f, 0.45f, 0.15f, 1};
  }
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (MConstants::CurrentGameMode == GAME_MODES::FREE) {
    if (pdc) pdc->playerData.CurrentMode = Level::kModeWithoutOpponents;
    if (auto* free = freeModeLevel.get()) free->SetActive(true);
    return;
  }
  if (Level* level = CurrentLevel()) {
    // A race level brings its opponents, any other level runs without: the record's mode says which before the
    // level turns on (Level::OnEnable switches the opponents off in the mode without them).
    if (pdc)
      pdc->playerData.CurrentMode = level->smartCarList.empty() ? Level::kModeWithoutOpponents : Level::kModeWithOpponents;
    level->gameObject().SetActive(true);
  } else {
    engine::Debug::LogError("LevelsManager: level " + std::to_string(MConstants::CurrentLevelNumber) +
                            " is not one of the " + std::to_string(Levels.size()) + " levels of this scene");
  }
}

void LevelsManager::OnDestroy() {
  // Clears the reference only while it still points here; a manager that has taken over since then
  // keeps its place.
  if (instance.get() == this) instance.reset();
}

Level* LevelsManager::CurrentLevel() const {
  const int n = MConstants::CurrentLevelNumber;
  // Numbers start at 1: with five levels, 5 gives Levels[4], while 0 and 6 give nullptr. An empty
  // entry within the range gives nullptr as well, so callers need just the one check.
  if (n < 1 || n > static_cast<int>(Levels.size())) return nullptr;
  return Levels[static_cast<size_t>(n - 1)].get();
}

// The result tells the caller whether an intro camera was really switched on; false covers both a
// missing level and a level without a camera.
bool LevelsManager::ShowStoryCamera() {
  Level* level = CurrentLevel();
  if (!level) return false;
  engine::GameObject* story = level->storyCamera.get();
  if (!story) return false;
  story->SetActive(true);
  return true;
}

void LevelsManager::HideStoryCamera() {
  if (Level* level = CurrentLevel())
    if (auto* story = level->storyCamera.get()) story->SetActive(false);
}

}  // namespace game
