/*
 * Asks the player to confirm a log-out: yes passes it to the host and leaves the dialog open, no
 * hides the dialog.
 */
#include "game/panels/logout_panel.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(LogoutPanel, BasePanel, noBtn, yesBtn);
REFLECT_METHODS(LogoutPanel, LogoutGame);

void LogoutPanel::Init() {
  WireButton(*this, noBtn.get(), "noBtn", [] {
    UIManager::Instance().HidePanel<LogoutPanel>();
    PlayButtonSound();
  });
  WireButton(*this, yesBtn.get(), "yesBtn", [this] {
    LogoutGame();
    PlayButtonSound();
  });
}

void LogoutPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
}

void LogoutPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  // Runs as soon as the base call returns; it is not tied to cellBack.
  AdShow::AdHome();
}

void LogoutPanel::LogoutGame() { AdShow::AdLogout(); }

}  // namespace game
