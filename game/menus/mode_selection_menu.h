// Vaulter — the mode screen: 1 free ride (the free-drive plateau), 2 levels (on to the environments and the level
// grid), 3 the third environment's scene at once in the mode last played.
#pragma once

#include "engine/core/core.h"

namespace game {

class MainMenuManager;

class ModeSelectionMenu : public engine::Component {
 public:
  /// The classic menu manager (the live one when empty).
  engine::Ref<MainMenuManager> menuManger;

  void Awake() override;
  /// Bound to the mode buttons.
  void SelectMode(int id);
  void LoadLevel(int id);
};

}  // namespace game
