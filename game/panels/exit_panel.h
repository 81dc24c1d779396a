// Vaulter — the game's own exit confirmation, when the channel allows it.
//
// Opening it asks the channel first: only when the answer allows the game's exit dialog does it appear (with its
// advertisement); otherwise the host's quit dialog is asked instead and this one never shows. Until the answer it
// stays invisible and lets every click through. A refusal removes it again, and a press of the settings' exit while the
// answer is still awaited hands quitting to the host's dialog, so the exit never goes dead.
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class ExitPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> noBtn;
  engine::Ref<engine::ui::Button> yesBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// The host quits the game.
  void ExitGame();
  /// Stops waiting for the channel: a dialog that has not shown goes away (a late answer then changes nothing).
  void GiveUp();

  /// A channel request is out and the dialog is still invisible.
  bool waitingForChannel = false;
  /// The dialog faded in (the channel allowed it).
  bool shown = false;
};

}  // namespace game
