/*
 * Shows the reward when the popup is enabled and adds it to the player's gold on a message; paying
 * and closing are separate messages, so the button has to send both.
 */
#include "game/level/congrats_popup.h"

#include "engine/core/callable.h"
#include "game/state/player_data_controller.h"

namespace game {

REFLECT(CongratsPopup, Reward, requiredCoins);
REFLECT_METHODS(CongratsPopup, giveReward);

void CongratsPopup::Awake() {
  RegisterMessage("giveReward", [this](const std::string&) { giveReward(); });
  // The popup's button pays, then closes the popup.
  RegisterMessage("Hide", [this](const std::string&) { gameObject().SetActive(false); });
}

void CongratsPopup::OnEnable() {
  // Rewritten at each enabling, so a Reward changed while the popup was hidden shows correctly.
  if (auto* t = requiredCoins.get()) t->text = std::to_string(Reward);
}

void CongratsPopup::giveReward() {
  PlayerDataController* pdc = PlayerDataController::Instance.get();
  if (!pdc) {
    engine::Debug::LogError("CongratsPopup: no save-record controller is live; nothing is paid");
    return;
  }
  pdc->playerData.PlayerGold += Reward;
  pdc->Save();
}

}  // namespace game
