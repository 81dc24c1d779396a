/*
 * Hides the panel from either button; the OK button also calls AdSideBar, before the click sound
 * and the hide. Showing the panel calls AdInGame, after the base class has done its own showing.
 */
#include "game/panels/sidebar_panel.h"

#include "game/host/ad_show.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(SidebarPanel, BasePanel, okBtm, closeBtn);

void SidebarPanel::Init() {
  WireButton(*this, okBtm.get(), "okBtm", [] {
    AdShow::AdSideBar();
    PlayButtonSound();
    UIManager::Instance().HidePanel<SidebarPanel>();
  });
  WireButton(*this, closeBtn.get(), "closeBtn", [] {
    PlayButtonSound();
    UIManager::Instance().HidePanel<SidebarPanel>();
  });
}

void SidebarPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdInGame();
}

}  // namespace game
