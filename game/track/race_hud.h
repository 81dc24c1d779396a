// Vaulter — the racing part of the HUD: speed in km/h, gates passed of the level's total, the lap on lap levels,
// and the key hint a desktop player sees at the start of a run. All of it steps aside while the level's results show.
//
// Texts change only when their figure does (no new strings in a steady frame). The lap box shows on lap levels
// only, and not in a race, where the race corner shows the lap beside the place; the key hint shows for
// `keyHintSeconds` (real time) once the run starts, unless the player drives by touch, and hides while the run is
// paused.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/level/race_place_hud.h"

namespace game {

class RaceHud : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> speedLabel;
  engine::Ref<engine::ui::Text> gatesLabel;
  /// The box around the lap figure, hidden on levels without laps.
  engine::Ref<engine::GameObject> lapsBox;
  engine::Ref<engine::ui::Text> lapsLabel;
  /// The box around the gates figure, hidden where a level has no gates (free drive).
  engine::Ref<engine::GameObject> gatesBox;
  /// The speed box and the minimap's card, put away with the gates and laps while the results show.
  engine::Ref<engine::GameObject> speedBox;
  engine::Ref<engine::GameObject> minimapBox;
  engine::Ref<engine::GameObject> keyHint;
  float keyHintSeconds = 7;

  void Start() override;
  void Update() override;

 private:
  int shownSpeed_ = -1, shownPassed_ = -1, shownTotal_ = -1, shownLap_ = -1, shownLaps_ = -1;
  engine::Vector2 lapsHome_, gatesHome_;
  bool hintDone_ = false;
  float hintLeft_ = 0;
};

}  // namespace game
