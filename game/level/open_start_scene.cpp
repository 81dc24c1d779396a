/*
 * Loads the scene with build index 1 on start.
 */
#include "game/level/open_start_scene.h"

namespace game {

REFLECT(OpenStartScene);

void OpenStartScene::Start() { engine::SceneManager::LoadScene(1); }

}  // namespace game
