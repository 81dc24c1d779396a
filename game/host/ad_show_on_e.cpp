/*
 * Requests an advertisement placement according to the name of the object being enabled. The two
 * outcome screens first send an operation report, whose failure is swallowed, and then their
 * placement.
 */
#include "game/host/ad_show_on_e.h"

#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"

namespace game {

REFLECT(AdShowOnE);

namespace {
// The operation report is optional for the host; the placement must still go out.
void ReportOperate(int index) {
  try {
    ClientIdeSystem::Control(ClientIde::ReqOperate, index);
  } catch (const std::exception&) {
  }
}
}  // namespace

void AdShowOnE::OnEnable() {
  // Names are compared whole and with case, so a renamed scene object silently loses its
  // placement.
  const std::string& n = name();
  if (n == "FailUI") {
    ReportOperate(4);
    AdShow::AdLost();
  } else if (n == "WinUI") {
    ReportOperate(3);
    AdShow::AdWin();
  } else if (n == "WrongWay" || n == "WarongWay") {
    AdShow::AdOther();
  } else if (n == "CarsParent") {
    AdShow::AdHome();
  } else if (n == "Loading") {
    AdShow::AdLoad();
  } else if (n == "ReviveMenu") {
    AdShow::AdCom();
  }
}

void AdShowOnE::OnDisable() {
  // Closes the pair opened by AdLoad in OnEnable.
  if (name() == "Loading") AdShow::AdLoadEnd();
}

}  // namespace game
