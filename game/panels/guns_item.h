// Vaulter — one gun of the gun shop: its names, price and the five stats its bars show (fractions 0 … 1).
// Entry k of the shop's gun list has id k; the shop shows one gun object at a time.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace game {

class GunsItem : public engine::Component {
 public:
  int id = 0;
  /// English name.
  std::string name;
  /// Chinese name.
  std::string nameCh;
  int price = 0;
  /// 0 not owned, 1 owned ("KestraShootGun" + id).
  int state = 0;
  float Damage = 0;
  float Accuracy = 0;
  float FireRate = 0;
  float Portablity = 0;
  float Bullets = 0;
};

}  // namespace game
