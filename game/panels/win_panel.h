// Vaulter — the win panel, shown by the level end after a won run.
//
// Opening it unlocks the level after the one won (never past the last level file, never taking an unlock back) and
// moves the current level on to it; after the last level the next start is level 1 again. Next starts that level,
// replay the level just won (one stamina point each); home is free. After a race the finishing place shows beside
// the trophy.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/panels/race_place_badge.h"
#include "game/ui/base_panel.h"
#include "game/ui/language_text_component.h"

namespace game {

class WinPanel : public BasePanel {
 public:
  /// The level this panel's run won (set by Init).
  int wonLevel = 0;

  engine::Ref<engine::ui::Button> nextBtn;
  engine::Ref<engine::ui::Button> restartBtn;
  engine::Ref<engine::ui::Button> homeBtn;
  /// The line under the trophy: "Next level unlocked!", or after the last level that every level is done.
  engine::Ref<LanguageTextComponent> subtitle;
  /// Beside the trophy on a race: the player's finishing place.
  engine::Ref<RacePlaceBadge> placeBadge;

  /// The unlock after this win and the next level number, then the buttons.
  void Init() override;
  /// Pop-in, the win jingle, and the host told a level was won.
  void ShowPanel() override;
  /// A race was won: the badge shows the place among the racers.
  void ShowRacePlace(int place, int racers);

  /// Starts the level after the one won (level 1 after the last); with no stamina the stamina offer opens.
  void Next();
  /// Starts the level just won again.
  void Restart();
  void GoHome();
};

}  // namespace game
