#include "game/level/menu_manager.h"

namespace game {

REFLECT(MenuManager);

void MenuManager::Update() {
  if (engine::Input::GetBackDown()) engine::Application::Quit();
}

// These tracks are not part of this game; the loads only log that the scene does not exist.
void MenuManager::playCarScene() { engine::SceneManager::LoadScene("Race_Track_01"); }

void MenuManager::playBikeScene() { engine::SceneManager::LoadScene("Race_Track_02-2"); }

}  // namespace game
