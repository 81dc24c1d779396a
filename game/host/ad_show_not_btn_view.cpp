/*
 * Sends a single icon advertisement request, with its position packed into one string, at start.
 */
#include "game/host/ad_show_not_btn_view.h"

#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"

namespace game {

REFLECT(AdShowNotBtnView);

void AdShowNotBtnView::Start() { ClientIdeSystem::Control(ClientIde::iconNative, "0_100"); }

}  // namespace game
