/*
 * Presents a lost run and offers two ways out. Showing the panel plays the sound and tells the
 * host; ShowRacePlace is a separate call for a lost race that fills the badge and replaces the
 * subtitle. Both buttons leave through RunExits under this panel's name.
 */
#include "game/panels/lost_panel.h"

#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/run_exits.h"
#include "game/ui/bk_music.h"
#include "game/ui/language_manager.h"

namespace game {

REFLECT_DERIVED(LostPanel, BasePanel, restartBtn, homeBtn, subtitle, placeBadge);
REFLECT_METHODS(LostPanel, Restart, GoHome);

void LostPanel::Init() {
  WireButton(*this, restartBtn.get(), "restartBtn", [this] {
    Restart();
    PlayButtonSound();
  });
  WireButton(*this, homeBtn.get(), "homeBtn", [this] {
    GoHome();
    PlayButtonSound();
  });
}

void LostPanel::ShowPanel() {
  BasePanel::ShowPanel();
  BKMusic::Instance().PlaySound("Sounds/Lost");
  ClientIdeSystem::Control(ClientIde::ReqOperate, 4);
  AdShow::AdLost();
}

void LostPanel::ShowRacePlace(int place, int racers) {
  if (RacePlaceBadge* badge = placeBadge.get()) badge->Show(place, racers);
  if (LanguageTextComponent* line = subtitle.get()) {
    // Both texts are set before ChangLanguage, so whichever language is current, the line is given
    // its new wording.
    line->ChineseText = "只有第一名才能赢得比赛，再试一次！";
    line->EnglishText = "Only first place wins the race. Try again!";
    line->ChangLanguage(LanguageManager::mLanguage);
  }
}

// The loader is passed as a function, so StartRun decides whether and when the level loads.
void LostPanel::Restart() { RunExits::StartRun("LostPanel", RunExits::LoadLevelThroughLoadScene); }

void LostPanel::GoHome() { RunExits::GoHome("LostPanel", /*selfFirst=*/false); }

}  // namespace game
