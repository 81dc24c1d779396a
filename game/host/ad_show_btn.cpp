/*
 * Connects scene buttons and one named panel to advertisement placements. Awake registers each
 * operation under the text name that button bindings use, and each operation forwards to AdShow.
 * OnEnable works apart from the buttons and acts only on the unlocked-level panel.
 */
#include "game/host/ad_show_btn.h"

#include "engine/bridge/host_activity.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"

namespace game {

REFLECT(AdShowBtn);

void AdShowBtn::Awake() {
  // Button bindings in the templates reach these by name.
  RegisterMessage("show_01", [this](const std::string&) { show_01(); });
  // The registered names must match the bindings in the templates letter for letter; renaming only
  // the method here leaves them working.
  RegisterMessage("show_05", [this](const std::string&) { show_05(); });
  RegisterMessage("show_06", [this](const std::string&) { show_06(); });
  RegisterMessage("show_08", [this](const std::string&) { show_08(); });
  RegisterMessage("show_09", [this](const std::string&) { show_09(); });
  RegisterMessage("showPause", [this](const std::string&) { showPause(); });
}

void AdShowBtn::OnEnable() {
  // Runs each time the panel is enabled, so every reopening reports and requests again.
  if (name() != "LevelUnlockedPanel") return;
  // The operation report is optional for the host; the placement must still go out.
  try {
    ClientIdeSystem::Control(ClientIde::ReqOperate, 3);
  } catch (const std::exception&) {
  }
  AdShow::AdWin();
}

void AdShowBtn::show_01() { AdShow::AdCom(); }
void AdShowBtn::show_05() { AdShow::AdLevelChoose(); }
void AdShowBtn::show_06() { AdShow::AdHome(); }
void AdShowBtn::show_08() { AdShow::AdInGame(); }
void AdShowBtn::show_09() { AdShow::AdInGamePause(); }
// Sends code 101 twice, first in the normal form through AdCom and then in the test form.
void AdShowBtn::showPause() {
  AdShow::AdCom();
  ClientIdeSystem::Control(ClientIde::Native, "101", true);
}

}  // namespace game
