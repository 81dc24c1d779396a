/*
 * Freezes the game through the global time scale while the panel is up, and sends its buttons to
 * the ways on. Restart and home go through RunExits, which sets the scale back to 1 itself, while
 * resume depends on this panel's HidePanel for that.
 */
#include "game/panels/pause_panel.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/run_exits.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(PausePanel, BasePanel, restartBtn, homeBtn, resumeBtn);
REFLECT_METHODS(PausePanel, Restart, GoHome, Resume);

void PausePanel::Init() {
  WireButton(*this, restartBtn.get(), "restartBtn", [this] {
    Restart();
    PlayButtonSound();
  });
  WireButton(*this, homeBtn.get(), "homeBtn", [this] {
    GoHome();
    PlayButtonSound();
  });
  WireButton(*this, resumeBtn.get(), "resumeBtn", [this] {
    Resume();
    PlayButtonSound();
  });
}

void PausePanel::ShowPanel() {
  BasePanel::ShowPanel();
  engine::Time::timeScale(0);
  AdShow::AdPause();
}

void PausePanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  engine::Time::timeScale(1);
}

void PausePanel::Restart() { RunExits::StartRun("PausePanel", RunExits::ReloadActiveScene); }

// With selfFirst false the in-level panel is hidden before this one.
void PausePanel::GoHome() { RunExits::GoHome("PausePanel", /*selfFirst=*/false); }

void PausePanel::Resume() {
  AdShow::AdInGame();
  UIManager::Instance().HidePanel<PausePanel>();
}

}  // namespace game
