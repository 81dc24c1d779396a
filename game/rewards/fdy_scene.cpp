/*
 * Opens the rain panel as soon as the carrier object starts.
 */
#include "game/rewards/fdy_scene.h"

#include "game/rewards/fdy_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(FDYScene);

void FDYScene::Start() { UIManager::Instance().ShowPanel<FDYPanel>(); }

}  // namespace game
