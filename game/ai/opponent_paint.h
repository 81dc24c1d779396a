// Vaulter — an opponent's own colour: the paint layer of its car model (every MeshRenderer below the car whose
// material is named "Paint", as the shops' skins find it on the player's car) takes `color` when the car starts, so
// the cars of a race tell apart at a glance while the glass, lamps, rims and tyres stay as modelled; the livery's
// "Livery" parts take `livery`.
#pragma once

#include "engine/core/core.h"

namespace game {

class OpponentPaint : public engine::Component {
 public:
  engine::Color color = engine::Color::white();
  /// The livery's second colour (the "Livery" material), chosen to stand out on `color`.
  engine::Color livery = engine::Color::black();

  void Start() override;
};

}  // namespace game
