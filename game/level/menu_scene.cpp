#include "game/level/menu_scene.h"

#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/game_panel.h"
#include "game/panels/main_panel.h"
#include "game/state/classic_run.h"
#include "game/state/garage_request.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(MenuScene, classicMenus);

void MenuScene::Start() {
  engine::Time::timeScale(1);
  ClassicRun::active = false;
  // The in-level panel never belongs to the hub (the classic continues come here straight from a run).
  UIManager::Instance().HidePanel<GamePanel>();
  UIManager::Instance().ShowPanel<MainPanel>();
  ClientIdeSystem::Control(ClientIde::ReqOperate, 1);
}

void MenuScene::Update() {
  engine::GameObject* menus = classicMenus.get();
  if (!GarageRequest::isGoToGrage || !menus || menus->activeSelf()) return;
  // The hub only steps aside (it keeps its state and comes back when the classic menus are left).
  if (auto* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->gameObject().SetActive(false);
  menus->SetActive(true);
}

}  // namespace game
