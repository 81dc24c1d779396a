/*
 * Shows what a rank-up pays and applies it to the save record. Opening the popup only reads the
 * record; gold and rank change in giveReward, which the button reaches by message name.
 */
#include "game/level/level_up_menu_manager.h"

#include "engine/core/callable.h"
#include "game/state/player_data_controller.h"

namespace game {

REFLECT(LevelUpMenuManager, Reward, requiredCoins, rankText);
REFLECT_METHODS(LevelUpMenuManager, giveReward);

void LevelUpMenuManager::Awake() {
  RegisterMessage("giveReward", [this](const std::string&) { giveReward(); });
  // The popup's button pays, then closes the popup.
  RegisterMessage("Hide", [this](const std::string&) { gameObject().SetActive(false); });
}

void LevelUpMenuManager::OnEnable() {
  if (auto* t = requiredCoins.get()) t->text = std::to_string(Reward);
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  // A record at rank 4 shows 5 here, while the stored rank stays 4 until the reward is paid.
  if (auto* t = rankText.get(); t && pdc) t->text = std::to_string(pdc->playerData.Rank + 1);
}

void LevelUpMenuManager::giveReward() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (!pdc) {
    engine::Debug::LogError("LevelUpMenuManager: no save-record controller is live; nothing is paid");
    return;
  }
  pdc->playerData.PlayerGold += Reward;
  pdc->playerData.Rank += 1;
  // Saved once after both changes, so the gold and the new rank are written together.
  pdc->Save();
}

}  // namespace game
