// Vaulter — root of the hub scene "UIScene": shows the hub and tells the host the hub is up. When the classic
// garage is asked for (GarageRequest: the hub's garage button, a level end's "continue") it hides the hub and
// switches the classic menus on beneath the panel canvas; they open the garage themselves.
#pragma once

#include "engine/core/core.h"

namespace game {

class MenuScene : public engine::Component {
 public:
  /// Time scale back to 1, the hub panel, then "onReqOperate" 1 to the host.
  void Start() override;
  void Update() override;

  /// The classic menus' root, switched off in the scene.
  engine::Ref<engine::GameObject> classicMenus;
};

}  // namespace game
