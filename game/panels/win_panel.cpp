#include "game/panels/win_panel.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/run_exits.h"
#include "game/state/brawn_manager.h"
#include "game/state/m_constants.h"
#include "game/ui/bk_music.h"

namespace game {

REFLECT_DERIVED(WinPanel, BasePanel, nextBtn, restartBtn, homeBtn);
REFLECT_METHODS(WinPanel, Next, Restart, GoHome);

void WinPanel::Init() {
  BrawnManager::Instance().NextLevel();
  // There is no level after the last one: the tour starts over.
  if (MConstants::CurrentLevelNumber > LastLevel) MConstants::CurrentLevelNumber = 1;

  WireButton(*this, nextBtn.get(), "nextBtn", [this] {
    Next();
    PlayButtonSound();
  });
  WireButton(*this, restartBtn.get(), "restartBtn", [this] {
    Restart();
    PlayButtonSound();
  });
  WireButton(*this, homeBtn.get(), "homeBtn", [this] {
    GoHome();
    PlayButtonSound();
  });
}

void WinPanel::ShowPanel() {
  BasePanel::ShowPanel();
  BKMusic::Instance().PlaySound("Sounds/Win");
  ClientIdeSystem::Control(ClientIde::ReqOperate, 3);
  AdShow::AdWin();
}

void WinPanel::Next() { RunExits::StartRun("WinPanel", RunExits::LoadLevelThroughLoadScene); }

void WinPanel::Restart() { RunExits::StartRun("WinPanel", RunExits::LoadLevelThroughLoadScene); }

void WinPanel::GoHome() { RunExits::GoHome("WinPanel", /*selfFirst=*/true); }

}  // namespace game
