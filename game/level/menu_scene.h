// Vaulter — root of the hub scene "UIScene": shows the hub and tells the host the hub is up.
#pragma once

#include "engine/core/core.h"

namespace game {

class MenuScene : public engine::Component {
 public:
  /// Time scale back to 1, the hub panel, then "onReqOperate" 1 to the host.
  void Start() override;
};

}  // namespace game
