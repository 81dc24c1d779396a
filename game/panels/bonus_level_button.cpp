/*
 * Shows a view when the host reports asset bundles and starts the bonus level on a press. Awake
 * hides the view, Start asks the host for the bundle paths, and the answer decides whether it
 * appears.
 */
#include "game/panels/bonus_level_button.h"

#include "engine/bridge/host_activity.h"
#include "engine/core/callable.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/state/m_constants.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(BonusLevelButton, view);
REFLECT_METHODS(BonusLevelButton, OnClickBonus);

void BonusLevelButton::Awake() {
  RegisterMessage("OnClickBonus", [this](const std::string&) { OnClickBonus(); });
  if (engine::GameObject* v = view.get()) v->SetActive(false);
}

void BonusLevelButton::Start() {
  // The callback holds this reference instead of `this` and tests it, so an answer that comes
  // after the button is gone is dropped.
  engine::Ref<BonusLevelButton> self(this);
  try {
    ClientIdeSystem::Control(ClientIde::ABPath, ClientIdeSystem::PathsCallback([self](std::vector<std::string> paths) {
                               BonusLevelButton* b = self.get();
                               if (b && b->view) b->view->SetActive(!paths.empty());
                             }));
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(std::string("BonusLevelButton: ") + e.what());
  }
}

void BonusLevelButton::OnClickBonus() {
  // The bonus scene holds one level.
  MConstants::CurrentLevelNumber = 1;
  MConstants::CurrentGameMode = GAME_MODES::LEVEL;
  // The hub's panel lives on the canvas that survives scene loads: it goes with the hub.
  UIManager::Instance().HidePanel("MainPanel");
  // Loading comes last, so that the level number and mode are already set for the scenes that
  // follow.
  engine::SceneManager::LoadScene("BonusLoad");
}

}  // namespace game
