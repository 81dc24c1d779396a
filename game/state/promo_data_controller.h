// Vaulter — keeps the promotion record for the whole run in "/Promodata.Gd", with the same behaviour as
// PlayerDataController: read once, fresh from the PromoData defaults when there is no file, written whole and
// atomically on Save(), an unreadable file kept aside.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "game/state/promo_data_srialized.h"

namespace game {

class PromoDataController : public engine::Component {
 public:
  static engine::Ref<PromoDataController> Instance;

  PromoDataSrialized playerData;
  /// The object carrying the PromoData defaults (with its tiles).
  engine::Ref<engine::GameObject> defaultPlayerDataObject;
  std::string fileName = "/Promodata.Gd";

  void Awake() override;
  void Load();
  void LoadSaveDeafultData();
  bool Save();
  std::string FilePath() const;

 private:
  /// Why Save() must not touch the file (an unreadable file that could not be moved aside, a bad file name).
  std::string noSave_;
};

}  // namespace game
