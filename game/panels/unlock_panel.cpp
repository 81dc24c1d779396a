/*
 * Offers the next level in return for a video and applies the host's answer. The unlock button
 * leads through UnLockLevel to the video request, and the answer arrives in OnVideo, which goes
 * through the singletons and uses no panel instance. The other button just hides the panel.
 */
#include "game/panels/unlock_panel.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/level_panel.h"
#include "game/panels/panel_buttons.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(UnlockPanel, BasePanel, unLockBtn, closeBtn);
REFLECT_METHODS(UnlockPanel, UnLockLevel);

void UnlockPanel::Init() {
  WireButton(*this, closeBtn.get(), "closeBtn", [] {
    UIManager::Instance().HidePanel<UnlockPanel>();
    PlayButtonSound();
  });
  WireButton(*this, unLockBtn.get(), "unLockBtn", [this] {
    PlayButtonSound();
    UnLockLevel();
  });
}

void UnlockPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void UnlockPanel::UnLockLevel() { ClientIdeSystem::Control(ClientIde::Video, "unLock", true, OnVideo); }

// A refused or broken-off video changes no progress and leaves the panel open, so the player can
// press again.
void UnlockPanel::OnVideo(bool watched) {
  if (!watched) {
    AdShow::AdAlert("解锁关卡失败!", "Unlock level failed!");
    return;
  }
  // The level count goes up before SetUnLockingStatus is called, so that the level selection
  // redraws from the new count. GetPanel may give null, in which case the unlock still counts.
  BrawnManager::Instance().NextLevel();
  UIManager& ui = UIManager::Instance();
  if (auto* levels = ui.GetPanel<LevelPanel>()) levels->SetUnLockingStatus();
  ui.HidePanel<UnlockPanel>();
  AdShow::AdAlert("恭喜成功解锁下一关卡!", "Congratulations on successfully unlocking the next level!");
}

}  // namespace game
