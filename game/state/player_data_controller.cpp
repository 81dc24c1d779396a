/*
 * Loads the save record once, keeps it in memory and writes it back whole on request. Awake claims
 * Instance and calls Load, which falls back to building a record from the defaults object. Both
 * that fallback and later callers go through Save, where a reason held in noSave_ blocks the
 * write.
 */
#include "game/state/player_data_controller.h"

#include "game/state/player_data.h"
#include "game/state/record_file.h"

namespace game {

REFLECT(PlayerDataController, defaultPlayerDataObject, fileName);

engine::Ref<PlayerDataController> PlayerDataController::Instance;

void PlayerDataController::Awake() {
  if (PlayerDataController* first = Instance.get(); first && first != this) {
    engine::Debug::LogWarning("PlayerDataController: a second controller on \"" + gameObject().name() +
                              "\" is removed; the record of this run is already loaded");
    // Returning before Load matters: the first controller's record may hold changes that are not
    // yet on disk.
    engine::Destroy(this);
    return;
  }
  Instance = engine::Ref<PlayerDataController>(this);
  Load();
  engine::DontDestroyOnLoad(&gameObject());
}

std::string PlayerDataController::FilePath() const { return engine::Application::persistentDataPath() + fileName; }

void PlayerDataController::Load() {
  if (!record_file::LoadOrKeepAside("PlayerDataController", "save file", fileName, playerData, noSave_)) LoadSaveDeafultData();
}

void PlayerDataController::LoadSaveDeafultData() {
  playerData = PlayerDataSerializeable();
  engine::GameObject* holder = defaultPlayerDataObject.get();
  PlayerData* defaults = holder ? holder->GetComponent<PlayerData>() : nullptr;
  if (!defaults) {
    // Without its defaults the record would be empty (no cars, no levels): nothing of it may reach the disk, in
    // this save or any later one of the run.
    noSave_ = "the defaults object with PlayerData is missing on \"" + gameObject().name() + "\"; " + FilePath() +
              " is left as it is";
    engine::Debug::LogError("PlayerDataController: " + noSave_);
    return;
  }
  playerData.PlayerCash = defaults->PlayerCash;
  playerData.PlayerGold = defaults->PlayerGold;
  playerData.CarsList.clear();
  // A negative count is raised to 0 first, since the cast would turn it into a huge size. A
  // TotalLevels of 15 gives fifteen entries of 0.
  playerData.StarsList.assign(static_cast<std::size_t>(std::max(defaults->TotalLevels, 0)), 0);
  for (const auto& ref : defaults->CarsList) {
    const DataContainerCar* c = ref.get();
    // Empty references are skipped without a gap, so later cars move down: with the second of
    // three missing, the third lands at index 1.
    if (!c) continue;
    playerData.CarsList.push_back(PlayerCar{c->ID, c->UnlockPrice, c->UpgradePrice, c->UpgradeLevel, c->Speed,
                                            c->Acceleration, c->Control, c->N2O, c->isLocked, c->isFullyUpgraded});
  }
  playerData.envioronmentList.clear();
  for (const auto& ref : defaults->envioronmentList) {
    const PlayerEnvironmentDefaultData* e = ref.get();
    if (!e) continue;
    playerData.envioronmentList.push_back(PlayerEnvironment{e->ID, e->UnlockPrice, e->isLocked});
  }
  // If noSave_ is already set, this save is refused and the fresh record lives in memory only.
  Save();
}

bool PlayerDataController::Save() {
  if (!noSave_.empty()) {
    engine::Debug::LogError("PlayerDataController: not saving: " + noSave_);
    return false;
  }
  std::string error;
  if (!record_file::Write(FilePath(), playerData, &error)) {
    engine::Debug::LogError("PlayerDataController: could not save " + FilePath() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace game
