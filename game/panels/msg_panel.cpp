/*
 * A dialog whose OK button hides it and plays the click sound, and which makes the in-game
 * advertisement call whenever it is shown.
 */
#include "game/panels/msg_panel.h"

#include "game/host/ad_show.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(MsgPanel, BasePanel, message, okBtm);

void MsgPanel::Init() {
  WireButton(*this, okBtm.get(), "okBtm", [] {
    UIManager::Instance().HidePanel<MsgPanel>();
    PlayButtonSound();
  });
}

void MsgPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdInGame();
}

}  // namespace game
