// Vaulter — the lose panel, shown by the level end after a lost run. Replay starts the same level again (one
// stamina point; with none the stamina offer opens); home is free. A race finished behind a rival shows the place
// beside the retry badge and says that only first place wins.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/panels/race_place_badge.h"
#include "game/ui/base_panel.h"
#include "game/ui/language_text_component.h"

namespace game {

class LostPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> restartBtn;
  engine::Ref<engine::ui::Button> homeBtn;
  /// The line under the badge.
  engine::Ref<LanguageTextComponent> subtitle;
  /// On a race finished behind a rival: the player's place.
  engine::Ref<RacePlaceBadge> placeBadge;

  void Init() override;
  /// Pop-in, the lose phrase, and the host told a level was lost.
  void ShowPanel() override;
  /// The race was finished in `place` (behind at least one rival): the badge, and what wins a race.
  void ShowRacePlace(int place, int racers);

  /// The same level again through "LoadScene".
  void Restart();
  void GoHome();
};

}  // namespace game
