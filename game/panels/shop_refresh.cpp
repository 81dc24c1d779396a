#include "game/panels/shop_refresh.h"

#include "engine/core/core.h"
#include "game/panels/car_look.h"
#include "game/panels/main_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {
/// Each shop answers these messages with its own refresh.
void Tell(const char* panel, const char* method) {
  if (BasePanel* p = UIManager::Instance().GetPanel(panel)) p->gameObject().SendMessage(method);
}
}  // namespace

void RefreshShopCoins() {
  if (auto* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeCoins();
  for (const char* shop : {"CarShopPanel", "SkinShopPanel", "ShopPanel", "GunShopPanel"}) Tell(shop, "ChangeCoins");
}

void RefreshShopBrawns() {
  if (auto* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeBrawn();
  Tell("ShopPanel", "ChangeBrawn");
}

void RefreshCarLooks() {
  for (CarLook* look : engine::Objects::FindObjectsOfType<CarLook>(true)) look->Refresh();
}

}  // namespace game
