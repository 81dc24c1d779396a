#include "game/level/rotator.h"

#include <cmath>

namespace game {

REFLECT(Rotator, _Angle, _Period, _Time);

void Rotator::Update() {
  _Time += engine::Time::deltaTime();
  if (_Period == 0) return;  // no period, no swing (and no broken rotation)
  transform().localEulerAngles({0, 0, std::sin(_Time / _Period) * _Angle});
}

}  // namespace game
