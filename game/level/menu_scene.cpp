#include "game/level/menu_scene.h"

#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/main_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(MenuScene);

void MenuScene::Start() {
  engine::Time::timeScale(1);
  UIManager::Instance().ShowPanel<MainPanel>();
  ClientIdeSystem::Control(ClientIde::ReqOperate, 1);
}

}  // namespace game
