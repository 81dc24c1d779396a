// Vaulter — RacePlaceHud: the race corner of the HUD on levels raced against opponents: the player's place among the
// racers ("2nd / 4", "第2名 / 4") and the lap ("Lap 1/2", "第1/2圈"). It hides itself when there is no race, and once
// the run is over: the results bar takes the top of the screen and the win panel names the place.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class RacePlaceHud : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> placeText;
  engine::Ref<engine::ui::Text> lapText;
  /// The card holding both lines.
  engine::Ref<engine::GameObject> panel;

  /// The race corner of the loaded level, if it has one (the HUD asks every frame; a scene search would cost more
  /// than the whole frame on levels without a race).
  static engine::Ref<RacePlaceHud> instance;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
};

}  // namespace game
