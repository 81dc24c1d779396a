#include "game/panels/win_panel.h"

#include <algorithm>

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/run_exits.h"
#include "game/state/brawn_manager.h"
#include "game/state/level_catalog.h"
#include "game/state/m_constants.h"
#include "game/ui/bk_music.h"
#include "game/ui/language_manager.h"

namespace game {

REFLECT_DERIVED(WinPanel, BasePanel, nextBtn, restartBtn, homeBtn, subtitle, placeBadge);
REFLECT_METHODS(WinPanel, Next, Restart, GoHome);

namespace {
/// The level after `level`: there is none after the last one, so the tour starts over.
int LevelAfter(int level) { return level >= LevelCatalog::LastLevel() ? 1 : level + 1; }
}  // namespace

void WinPanel::Init() {
  wonLevel = MConstants::CurrentLevelNumber;
  BrawnManager& bm = BrawnManager::Instance();
  // A win on level k opens level k + 1, whatever was unlocked before; a replayed early level opens nothing new.
  const int unlocks = std::min(wonLevel + 1, std::max(LevelCatalog::LastLevel(), 1));
  const bool opensALevel = bm.Levels() < unlocks;
  if (opensALevel) bm.Levels(unlocks);
  MConstants::CurrentLevelNumber = LevelAfter(wonLevel);
  // A replayed early level unlocks nothing: the line under the trophy does not claim it did.
  if (!opensALevel && wonLevel < LevelCatalog::LastLevel())
    if (LanguageTextComponent* line = subtitle.get()) {
      line->ChineseText = "关卡完成！";
      line->EnglishText = "Level cleared!";
      line->ChangLanguage(LanguageManager::mLanguage);
    }
  // After the last level the tour starts over: the panel says so instead of promising a next level.
  if (wonLevel >= LevelCatalog::LastLevel()) {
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

void WinPanel::ShowRacePlace(int place, int racers) {
  if (RacePlaceBadge* badge = placeBadge.get()) badge->Show(place, racers);
}

void WinPanel::Next() {
  MConstants::CurrentLevelNumber = LevelAfter(wonLevel);
  RunExits::StartRun("WinPanel", RunExits::LoadLevelThroughLoadScene);
}

void WinPanel::Restart() {
  MConstants::CurrentLevelNumber = wonLevel;
  RunExits::StartRun("WinPanel", RunExits::LoadLevelThroughLoadScene);
}

void WinPanel::GoHome() { RunExits::GoHome("WinPanel", /*selfFirst=*/true); }

}  // namespace game
