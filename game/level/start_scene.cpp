#include "game/level/start_scene.h"

#include "game/level/start_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(StartScene);

void StartScene::Start() {
  engine::Time::timeScale(1);
  UIManager::Instance().ShowPanel<StartPanel>();
}

}  // namespace game
