/*
 * Opens the in-level panel in Awake and, from Start, schedules one request to the host a second
 * later.
 */
#include "game/level/game_scene.h"

#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/game_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(GameScene);

void GameScene::Awake() { UIManager::Instance().ShowPanel<GamePanel>(); }

void GameScene::Start() {
  Invoke("ShowAd", 1.0f, [this] { ShowAd(); });
}

void GameScene::ShowAd() { ClientIdeSystem::Control(ClientIde::ReqOperate, 2); }

}  // namespace game
