/*
 * Hides one object on enabling and quits the application on the back key.
 */
#include "game/menus/on_back.h"

namespace game {

REFLECT(OnBack, back);

void OnBack::OnEnable() {
  if (engine::GameObject* g = back.get()) g->SetActive(false);
}

void OnBack::Update() {
  if (engine::Input::GetBackDown()) engine::Application::Quit();
}

}  // namespace game
