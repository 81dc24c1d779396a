/*
 * Stores the state of shop items in the preferences and sells them for coins; the coins are taken
 * before the item is stored as owned.
 */
#include "game/panels/item_shelf.h"

#include "game/panels/get_coins_panel.h"
#include "game/panels/main_panel.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

void ItemShelf::Store(int id, int value) const {
  engine::PlayerPrefs::SetInt(Key(id), value);
  engine::PlayerPrefs::Save();
}

// Only a 0 under item 0 is replaced, so a stored 1 or 2 survives later calls.
void ItemShelf::OwnFirstItem(int id) const {
  if (id != 0 || Stored(id) != 0) return;
  engine::PlayerPrefs::SetInt(Key(id), 2);
  engine::PlayerPrefs::SetInt(inUseKey, id);
  engine::PlayerPrefs::Save();
}

bool ItemShelf::BuyWithCoins(int id, int price) const {
  BrawnManager& bm = BrawnManager::Instance();
  UIManager& ui = UIManager::Instance();
  if (bm.Coins() < price) {
    ui.ShowPanel<GetCoinsPanel>();
    return false;
  }
  bm.DelCoins(price);
  Store(id, 1);
  if (auto* hub = ui.GetPanel<MainPanel>()) hub->ChangeCoins();
  return true;
}

}  // namespace game
