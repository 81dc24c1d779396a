// Vaulter — TavikBrakeZonesContainer: the brake zones of one track, listed for the people who author them (the
// editor draws them as guides); the zones work on their own.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace game {

class TavikBrakeZonesContainer : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> brakeZones;
};

}  // namespace game
