/*
 * Watches the level clock at each physics step and switches the HUD's revive menu on, once, when
 * little enough time is left.
 */
#include "game/level/revive_offer.h"

#include "game/level/hud_menu_manager.h"
#include "game/level/levels_manager.h"
#include "game/level/timer.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(ReviveOffer, secondsLeft, offered);

bool ReviveOffer::ClockCanLoseTheRun() {
  if (MConstants::CurrentGameMode != GAME_MODES::LEVEL) return false;
  LevelsManager* levels = LevelsManager::instance.get();
  Level* level = levels ? levels->CurrentLevel() : nullptr;
  return level && level->isTimedMission && !level->isSurvivalMission && level->time > 0;
}

void ReviveOffer::FixedUpdate() {
  if (offered || MConstants::isGameOver || !MConstants::isGameStarted || !ClockCanLoseTheRun()) return;
  // The built-in driver watches no videos: its runs end when the clock does.
  if (builtInDriverPlays) return;
  Timer* timer = Timer::Instance.get();
  HudMenuManager* hud = HudMenuManager::instance.get();
  if (!timer || !hud) return;
  // Needs no null checks: ClockCanLoseTheRun has just returned true, which takes both a manager
  // and a level.
  Level* level = LevelsManager::instance->CurrentLevel();
  // With a level time of 60 and secondsLeft at 1, the offer opens once timer->time reaches 59.
  if (level->time - timer->time > secondsLeft) return;
  engine::GameObject* menu = hud->reviveMenu.get();
  if (!menu) return;
  // Set only after the menu was found, so a missing menu does not use up the offer.
  offered = true;
  menu->SetActive(true);
}

}  // namespace game
