// Vaulter — a scene object (the side-bar card button) shown only on channels with a side-bar card (showSideCard).
// Works as AdShowIcon does: its start asks for the channel, the answer shows or hides every active one.
#pragma once

#include "engine/core/core.h"

namespace game {

class AdShowSideBar : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
