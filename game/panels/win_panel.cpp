#include "game/panels/win_panel.h"

#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/run_exits.h"
#include "game/state/brawn_manager.h"
#include "game/state/m_constants.h"
#include "game/ui/bk_music.h"
#include "game/ui/language_manager.h"

namespace game {

REFLECT_DERIVED(WinPanel, BasePanel, nextBtn, restartBtn, homeBtn, subtitle);

void WinPanel::Init() {
  BrawnManager::Instance().NextLevel();
  // There is no level after the last one: the tour starts over, and the panel says so instead of promising more.
  if (MConstants::CurrentLevelNumber > LastLevel) {
    MConstants::CurrentLevelNumber = 1;
    if (LanguageTextComponent* line = subtitle.get()) {
      line->ChineseText = "全部关卡已通关！";
      line->EnglishText = "Every level cleared!";
      line->ChangLanguage(LanguageManager::mLanguage);
    }
    if (engine::ui::Button* next = nextBtn.get())
      if (auto* caption = next->gameObject().GetComponentInChildren<LanguageTextComponent>()) {
        caption->ChineseText = "第1关";
        caption->EnglishText = "LEVEL 1";
        caption->ChangLanguage(LanguageManager::mLanguage);
      }
  }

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
