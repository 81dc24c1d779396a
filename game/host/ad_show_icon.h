// Vaulter — a scene object shown only on channels that allow the advertisement icon (the channel's showAdIcon).
//
// When it starts it asks for the channel configuration; the answer shows or hides every active AdShowIcon of the
// scene. One that hid itself is inactive from then on and stays hidden.
#pragma once

#include "engine/core/core.h"

namespace game {

class AdShowIcon : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
