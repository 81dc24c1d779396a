// Vaulter — asks the host for the icon advertisement when its object starts: horizontal 0, vertical 100.
#pragma once

#include "engine/core/core.h"

namespace game {

class AdShowNotBtnView : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
