/*
 * Pays coins for a watched video. The free button asks the host for the video, and the host's
 * answer comes back to OnVideo, which either reports the failure or pays, refreshes the counters
 * and closes the offer.
 */
#include "game/panels/get_coins_panel.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/shop_refresh.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(GetCoinsPanel, BasePanel, noBtn, freeBtn);
REFLECT_METHODS(GetCoinsPanel, GetCoins);

void GetCoinsPanel::Init() {
  WireButton(*this, noBtn.get(), "noBtn", [] {
    UIManager::Instance().HidePanel<GetCoinsPanel>();
    PlayButtonSound();
  });
  WireButton(*this, freeBtn.get(), "freeBtn", [this] {
    GetCoins();
    PlayButtonSound();
  });
}

void GetCoinsPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void GetCoinsPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

// OnVideo is static and works through the managers, so the host's answer needs no pointer to this
// panel.
void GetCoinsPanel::GetCoins() { ClientIdeSystem::Control(ClientIde::Video, "Coins", true, OnVideo); }

void GetCoinsPanel::OnVideo(bool watched) {
  if (!watched) {
    AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
    return;
  }
  // Paid before the refresh, which has to find the new balance. The success texts spell out 2500
  // themselves, so a new Reward needs new texts too.
  BrawnManager::Instance().AddCoins(Reward);
  // Every shop that may have sent the player here shows the new balance, and the hub too.
  RefreshShopCoins();
  UIManager::Instance().HidePanel<GetCoinsPanel>();
  AdShow::AdAlert("恭喜成功领取2500金币!", "Congratulations on successfully get 2500 coins!");
}

}  // namespace game
