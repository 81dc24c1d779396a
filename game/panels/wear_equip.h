// Vaulter — shows the wear in use: of its objects, the one numbered by "CurrentWearNum" is on, the others off.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace game {

class WearEquip : public engine::Component {
 public:
  /// One object per wear item (at least four), in item order.
  std::vector<engine::Ref<engine::GameObject>> wears;

  void Start() override;
  /// Hides every wear object, then shows the one in use ("CurrentWearNum" 0 … 3; any other value shows none).
  void Init();
  /// The wear shown, or -1.
  int Shown() const;
};

}  // namespace game
