/*
 * Loads the promotion record once at start, keeps it in memory and writes it back on request.
 * Awake settles which controller owns the run and then loads; a load that gives no record builds
 * one from the defaults object and saves it. A reason in noSave_ turns every later Save() into a
 * logged refusal.
 */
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
    // Returning before Load() keeps the second controller away from the file and from Instance.
    return;
  }
  Instance = engine::Ref<PromoDataController>(this);
  Load();
  engine::DontDestroyOnLoad(&gameObject());
}

// Plain concatenation: fileName brings its own leading slash.
std::string PromoDataController::FilePath() const { return engine::Application::persistentDataPath() + fileName; }

void PromoDataController::Load() {
  if (!record_file::LoadOrKeepAside("PromoDataController", "promotion file", fileName, playerData, noSave_)) LoadSaveDeafultData();
}

void PromoDataController::LoadSaveDeafultData() {
  // Starting from an empty record keeps a repeated call from appending the tiles twice.
  playerData = PromoDataSrialized();
  engine::GameObject* holder = defaultPlayerDataObject.get();
  PromoData* defaults = holder ? holder->GetComponent<PromoData>() : nullptr;
  if (!defaults) {
    // Without its defaults the record would be empty (no cars, no levels): nothing of it may reach the disk, in
    // this save or any later one of the run.
    noSave_ = "the defaults object with PromoData is missing on \"" + gameObject().name() + "\"; " + FilePath() +
              " is left as it is";
    engine::Debug::LogError("PromoDataController: " + noSave_);
    return;
  }
  for (const auto& ref : defaults->PromoListList) {
    const PromoDataScript* t = ref.get();
    if (!t) continue;
    playerData.PromoListList.push_back(PromoDataSerializeableScript{t->Id, t->gameLink, t->isPromoClicked});
  }
  // When LoadOrKeepAside has set noSave_, this is refused and the fresh record lives in memory
  // only.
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
