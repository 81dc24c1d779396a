// Vaulter — placements triggered from the scene: buttons and panels that announce themselves.
//
// AdShowBtn sits on a button or a panel. Its show_* operations are bound to buttons; enabled on an object named
// "LevelUnlockedPanel" it reports the won level to the host and requests the win placement.
#pragma once

#include "engine/core/core.h"

namespace game {

class AdShowBtn : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;

  void show_01();    // AdCom
  void show_05();    // AdLevelChoose
  void show_06();    // AdHome
  void show_08();    // AdInGame
  void show_09();    // AdInGamePause
  void showPause();  // AdCom, then "101" in the test form
};

}  // namespace game
