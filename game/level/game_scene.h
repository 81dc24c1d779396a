// Vaulter — root of the gameplay scene: the in-level panel, and the host's cue a second after the level starts.
#pragma once

#include "engine/core/core.h"

namespace game {

class GameScene : public engine::Component {
 public:
  /// Shows the in-level panel (GamePanel) as soon as the scene is built.
  void Awake() override;
  /// ShowAd one second later.
  void Start() override;
  /// "onReqOperate" 2 to the host.
  void ShowAd();
};

}  // namespace game
