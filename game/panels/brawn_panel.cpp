/*
 * Pays out stamina for a watched video. The free button sends the request through GetBrawn, and
 * the host's answer arrives in OnVideo, which adds the points, refreshes the shop's display and
 * closes the panel.
 */
#include "game/panels/brawn_panel.h"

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

REFLECT_DERIVED(BrawnPanel, BasePanel, noBtn, freeBtn);
REFLECT_METHODS(BrawnPanel, GetBrawn);

void BrawnPanel::Init() {
  WireButton(*this, noBtn.get(), "noBtn", [] {
    UIManager::Instance().HidePanel<BrawnPanel>();
    PlayButtonSound();
  });
  WireButton(*this, freeBtn.get(), "freeBtn", [this] {
    GetBrawn();
    PlayButtonSound();
  });
}

void BrawnPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> cellBack) {
  // The callback is moved into the base call, so it must not be used after this line.
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

// OnVideo is static and works through the managers' instances, so the answer does not depend on
// this panel object.
void BrawnPanel::GetBrawn() { ClientIdeSystem::Control(ClientIde::Video, "Brawns", true, OnVideo); }

void BrawnPanel::OnVideo(bool watched) {
  if (!watched) {
    AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
    return;
  }
  BrawnManager& bm = BrawnManager::Instance();
  bm.Brawns(bm.Brawns() + Reward);
  RefreshShopBrawns();
  UIManager::Instance().HidePanel<BrawnPanel>();
  // The text spells out the 2, so it has to change together with Reward.
  AdShow::AdAlert("恭喜成功领取2体力!", "Congratulations on successfully get 2 brawns!");
}

}  // namespace game
