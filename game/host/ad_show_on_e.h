// Vaulter — a placement requested when a named scene object appears (and, for "Loading", disappears).
//
// FailUI and WinUI report the level's outcome to the host first; WrongWay (also spelt WarongWay in older scenes),
// CarsParent, Loading and ReviveMenu request their placements. Other names do nothing.
#pragma once

#include "engine/core/core.h"

namespace game {

class AdShowOnE : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
