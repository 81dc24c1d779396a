// Vaulter — the carrier of the lucky-bag rain: placed by the host's "Lucky bag rain", it opens FDYPanel when it
// starts. The panel removes the carrier (tagged "FDY") when it closes.
#pragma once

#include "engine/core/core.h"

namespace game {

class FDYScene : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
