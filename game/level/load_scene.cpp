#include "game/level/load_scene.h"

#include "game/level/load_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(LoadScene);

void LoadScene::Start() {
  engine::Time::timeScale(1);
  UIManager& ui = UIManager::Instance();
  ui.ShowPanel<LoadPanel>();
  // The hub and the level selection live in the panel module; they are closed by name.
  ui.HidePanel("MainPanel");
  ui.HidePanel("LevelPanel");
  if (LoadPanel* panel = ui.GetPanel<LoadPanel>())
    panel->GoMain([] { engine::SceneManager::LoadScene("Vaulter_Levels"); });
  else
    engine::SceneManager::LoadScene("Vaulter_Levels");  // no loading bar to wait for
}

}  // namespace game
