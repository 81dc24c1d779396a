/*
 * Shows the price on enable; EnviornmentSelectionMenu sets CurrentEnvironment first, so it belongs
 * to the environment just chosen.
 */
#include "game/menus/environment_popup_manager.h"

#include "game/menus/classic_record.h"

namespace game {

REFLECT(EnvironmentPopupManager, requiredCoins);

void EnvironmentPopupManager::OnEnable() {
  if (const PlayerEnvironment* e = classic::CurrentEnvironmentEntry())
    if (auto* t = requiredCoins.get()) t->text = std::to_string(e->UnlockPrice);
}

}  // namespace game
