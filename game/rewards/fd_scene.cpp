/*
 * Opens the lucky bag panel on start and keeps no state.
 */
#include "game/rewards/fd_scene.h"

#include "game/rewards/fd_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(FDScene);

void FDScene::Start() { UIManager::Instance().ShowPanel<FDPanel>(); }

}  // namespace game
