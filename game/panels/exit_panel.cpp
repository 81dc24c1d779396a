#include "game/panels/exit_panel.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(ExitPanel, BasePanel, noBtn, yesBtn);
REFLECT_METHODS(ExitPanel, ExitGame);

void ExitPanel::Init() {
  WireButton(*this, noBtn.get(), "noBtn", [] {
    UIManager::Instance().HidePanel<ExitPanel>();
    PlayButtonSound();
  });
  WireButton(*this, yesBtn.get(), "yesBtn", [this] {
    ExitGame();
    PlayButtonSound();
  });
}

void ExitPanel::ShowPanel() {
  // Nothing of the dialog shows, or catches a click, before the channel has said yes.
  if (auto* whole = panelCanvasGroup.get()) {
    whole->alpha = 0;
    whole->blocksRaycasts = false;
  }
  waitingForChannel = true;
  engine::Ref<ExitPanel> self(this);
  AdShow::AdQuitFrom(
      [self] {
        ExitPanel* panel = self.get();
        if (!panel || !panel->waitingForChannel) return;
        panel->waitingForChannel = false;
        panel->shown = true;
        AdShow::AdCom();
        if (auto* whole = panel->panelCanvasGroup.get()) whole->blocksRaycasts = true;
        panel->PanelFadeIn();
      },
      [self] {
        // The host shows its own quit dialog instead: this one goes, so that the next press asks again.
        if (ExitPanel* panel = self.get()) panel->GiveUp();
      });
}

void ExitPanel::GiveUp() {
  waitingForChannel = false;
  if (!shown) UIManager::Instance().HidePanel<ExitPanel>();
}

void ExitPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  if (shown) AdShow::AdHome();  // a dialog that never showed has no placement to leave
}

void ExitPanel::ExitGame() { AdShow::AdQuit(); }

}  // namespace game
