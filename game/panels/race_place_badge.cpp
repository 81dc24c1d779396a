/*
 * Turns a finishing place and a field size into badge texts and a plate colour, then makes the
 * badge visible.
 */
#include "game/panels/race_place_badge.h"

#include "game/ui/language_manager.h"
#include "game/ui/race_place_words.h"

namespace game {

REFLECT(RacePlaceBadge, placeText, fieldText, plate);

engine::Color RacePlaceBadge::PlateColor(int place) {
  switch (place) {
    case 1: return engine::Color::FromHex("#f2b51d");
    case 2: return engine::Color::FromHex("#9aa7bd");
    case 3: return engine::Color::FromHex("#c27a45");
    // Place 4 and beyond lands here, as would 0 or a negative number.
    default: return engine::Color::FromHex("#4a5876");
  }
}

void RacePlaceBadge::Show(int place, int racers) {
  const bool chinese = LanguageManager::mLanguage == Language::Chinese;
  if (engine::ui::Text* t = placeText.get()) t->text = RacePlaceWords::Ordinal(place, chinese);
  if (engine::ui::Text* t = fieldText.get()) t->text = RacePlaceWords::FieldLine(racers, chinese);
  if (engine::ui::Image* p = plate.get()) p->color = PlateColor(place);
  // Switched on last, so the badge appears with its texts and colour already set.
  gameObject().SetActive(true);
}

}  // namespace game
