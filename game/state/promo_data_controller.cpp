#include "game/state/promo_data_controller.h"

#include "game/state/promo_data.h"
#include "game/state/record_file.h"

namespace game {

REFLECT(PromoDataController, defaultPlayerDataObject, fileName);

engine::Ref<PromoDataController> PromoDataController::Instance;

void PromoDataController::Awake() {
  if (PromoDataController* first = Instance.get(); first && first != this) {
    engine::Debug::LogWarning("PromoDataController: a second controller on \"" + gameObject().name() +
                              "\" is removed; the record of this run is already loaded");
    engine::Destroy(this);
    return;
  }
  Instance = engine::Ref<PromoDataController>(this);
  Load();
  engine::DontDestroyOnLoad(&gameObject());
}

std::string PromoDataController::FilePath() const { return engine::Application::persistentDataPath() + fileName; }

void PromoDataController::Load() {
  if (!record_file::IsPlainFileName(fileName)) {
    engine::Debug::LogError("PromoDataController: the file name \"" + fileName +
                            "\" is not a plain name in the data folder; the record is kept in memory only");
    noSave_ = "the file name \"" + fileName + "\" is not a plain name in the data folder";
    LoadSaveDeafultData();
    return;
  }
  const std::string path = FilePath();
  if (!engine::files::Exists(path)) {
    LoadSaveDeafultData();
    return;
  }
  engine::Debug::Log("Path " + engine::Application::persistentDataPath() + fileName);
  std::string error;
  if (record_file::Read(path, playerData, &error)) return;
  const std::string aside = engine::files::KeepAside(path);
  if (aside.empty()) {
    noSave_ = path + " could not be moved aside";
    engine::Debug::LogError("PromoDataController: the promotion file " + path + " cannot be read (" + error +
                            ") and cannot be moved aside; it is left as it is and this run's clicks are not saved");
  } else {
    engine::Debug::LogError("PromoDataController: the promotion file " + path + " cannot be read (" + error +
                            "); it is kept as " + aside + " and a fresh record is started");
  }
  LoadSaveDeafultData();
}

void PromoDataController::LoadSaveDeafultData() {
  playerData = PromoDataSrialized();
  engine::GameObject* holder = defaultPlayerDataObject.get();
  PromoData* defaults = holder ? holder->GetComponent<PromoData>() : nullptr;
  if (!defaults) {
    engine::Debug::LogError("PromoDataController: the defaults object with PromoData is missing on \"" +
                            gameObject().name() + "\"; the fresh record is not saved");
    return;
  }
  for (const auto& ref : defaults->PromoListList) {
    const PromoDataScript* t = ref.get();
    if (!t) continue;
    playerData.PromoListList.push_back(PromoDataSerializeableScript{t->Id, t->gameLink, t->isPromoClicked});
  }
  Save();
}

bool PromoDataController::Save() {
  if (!noSave_.empty()) {
    engine::Debug::LogError("PromoDataController: not saving: " + noSave_);
    return false;
  }
  std::string error;
  if (!record_file::Write(FilePath(), playerData, &error)) {
    engine::Debug::LogError("PromoDataController: could not save " + FilePath() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace game
