#include "game/menus/environment_scene.h"

#include "engine/core/core.h"
#include "game/state/classic_run.h"
#include "game/state/m_constants.h"
#include "game/ui/ui_manager.h"

namespace game {

std::string EnvironmentSceneName(int environment) {
  switch (environment) {
    case 1: return MConstants::Env_1;
    case 2: return MConstants::Env_2;
    case 3: return MConstants::Env_3;
    default: return {};
  }
}

bool LoadEnvironmentScene(int environment, bool async) {
  const std::string scene = EnvironmentSceneName(environment);
  if (scene.empty()) return false;
  ClassicRun::active = true;
  // The hub stood aside under the classic menus; the hub scene builds a fresh one when it comes back.
  UIManager::Instance().HidePanel("MainPanel");
  if (async) engine::SceneManager::LoadSceneAsync(scene);
  else engine::SceneManager::LoadScene(scene);
  return true;
}

}  // namespace game
