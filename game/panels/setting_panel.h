// Vaulter — the settings dialog: music and sound on and off, customer-service mail, exit and log-out.
//
// Each switch is a pair of buttons of which one shows: the "open" button while its channel is on (pressing it
// switches the channel off) and the "close" button while it is off. The channel configuration decides whether the
// log-out button and the mail line exist and whether exit asks the game's own exit dialog or the host's; until it
// answers, exit goes to the host's quit dialog.
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/base_panel.h"

namespace game {

class SettingPanel : public BasePanel {
 public:
  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::ui::Button> musicOpenBtn;
  engine::Ref<engine::ui::Button> musicCloseBtn;
  engine::Ref<engine::ui::Button> soundOpenBtn;
  engine::Ref<engine::ui::Button> soundCloseBtn;
  engine::Ref<engine::ui::Button> exitBtn;
  engine::Ref<engine::ui::Button> logoutBtn;
  /// The game's own exit dialog is allowed (the channel's showExit); false until the channel answers.
  bool exitbool = false;
  /// "客服邮箱:" / "Email:" and the channel's address.
  engine::Ref<engine::ui::Text> email;

  /// Asks the channel configuration, then wires the buttons.
  void Init() override;
  /// Whether a support address from the channel is one a player can write to: one "@", a dotted domain, and not
  /// a placeholder of the names kept for examples (example.com, *.test, ...).
  static bool IsRealMailAddress(const std::string& mail);
  /// Pop-in, the switches as the settings stand, then the dialog's advertisement.
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

 private:
  void ShowSwitches();
};

}  // namespace game
