// Vaulter — the carrier of the lucky bag: placed by the host's "Random props", it opens FDPanel when it starts.
// The panel removes the carrier (tagged "FD") when it closes.
#pragma once

#include "engine/core/core.h"

namespace game {

class FDScene : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
