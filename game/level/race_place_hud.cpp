/*
 * Refreshes the race card late in each frame: place and lap are read from RaceStandings and
 * written as text, and the card is shown or hidden by whether the run is over. Awake publishes the
 * component through a static reference, which OnDestroy takes back.
 */
#include "game/level/race_place_hud.h"

#include "game/level/race_standings.h"
#include "game/state/m_constants.h"
#include "game/ui/language_manager.h"
#include "game/ui/race_place_words.h"

namespace game {

REFLECT(RacePlaceHud, placeText, lapText, panel);

engine::Ref<RacePlaceHud> RacePlaceHud::instance;

void RacePlaceHud::Awake() { instance = this; }

void RacePlaceHud::OnDestroy() {
  // Another instance may have registered since; clearing only its own entry keeps that one
  // reachable.
  if (instance.get() == this) instance.reset();
}

void RacePlaceHud::LateUpdate() {
  RaceStandings* race = RaceStandings::instance.get();
  const bool chinese = LanguageManager::mLanguage == Language::Chinese;
  if (!race) return;
  // The two flags are equal only when the card is in the wrong state, so SetActive runs only on a
  // change.
  if (engine::GameObject* card = panel.get(); card && card->activeSelf() == MConstants::isGameOver)
    card->SetActive(!MConstants::isGameOver);
  if (MConstants::isGameOver) return;  // the opponents are put away at the end: the count would read "/ 1"
  if (engine::ui::Text* t = placeText.get()) t->text = RacePlaceWords::PlaceLine(race->place(), race->racers(), chinese);
  if (engine::ui::Text* t = lapText.get()) t->text = RacePlaceWords::LapLine(race->playerLap(), race->laps(), chinese);
}

}  // namespace game
