#include "game/level/rotator.h"

#include <cmath>

namespace game {

REFLECT(Rotator, _Angle, _Period, _Time);

void Rotator::Update() {
  _Time += engine::Time::deltaTime();
  ApplySwing();
}

void Rotator::ApplySwing() {
  if (_Period == 0) return;  // no period, no swing (and no broken rotation)
  transform().localEulerAngles({0, 0, std::sin(_Time / _Period) * _Angle});
}

}  // namespace game
