// Vaulter — the win panel, shown by the level end after a won run.
//
// Opening it unlocks one more level and moves the current level on by one, whichever level was won; after the last
// level the next start is level 1 again. Next and replay both start that level (one stamina point); home is free.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"
#include "game/ui/language_text_component.h"

namespace game {

class WinPanel : public BasePanel {
 public:
  /// The number of the last level; a win on it carries on at level 1.
  static constexpr int LastLevel = 7;

  engine::Ref<engine::ui::Button> nextBtn;
  engine::Ref<engine::ui::Button> restartBtn;
  engine::Ref<engine::ui::Button> homeBtn;
  /// The line under the trophy: "Next level unlocked!", or after the last level that every level is done.
  engine::Ref<LanguageTextComponent> subtitle;

  /// One more unlocked level and the next level number, then the buttons.
  void Init() override;
  /// Pop-in, the win jingle, and the host told a level was won.
  void ShowPanel() override;

  /// Starts level CurrentLevelNumber (already moved on by Init); with no stamina the stamina offer opens.
  void Next();
  /// The same as Next: the level after the one just won.
  void Restart();
  void GoHome();
};

}  // namespace game
