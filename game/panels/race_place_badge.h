// Vaulter — the finishing place on the level end of a race: a badge beside the trophy (or the retry badge) with the
// place in large type ("2nd", "第2名") and the field below it ("of 5", "共5名"). It stays hidden on other levels.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class RacePlaceBadge : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> placeText;
  engine::Ref<engine::ui::Text> fieldText;
  /// The badge's plate: gold for a win, silver and bronze for the next two, blue-grey further back.
  engine::Ref<engine::ui::Image> plate;

  /// Shows `place` among `racers` in the current language.
  void Show(int place, int racers);
  /// The plate colour for a place.
  static engine::Color PlateColor(int place);
};

}  // namespace game
