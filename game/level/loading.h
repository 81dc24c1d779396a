// Vaulter — a stand-alone progress display: a fill picture a scene binds to a progress event.
//
//   { "type": "Button", "onClick": [ { "target": "Bar", "method": "OnValueUpdate", "arg": "0.5" } ] }
#pragma once

#include "engine/core/core.h"
#include "engine/ui/image.h"

namespace game {

class Loading : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> fillBar;
  float value = 0;

  void Awake() override;
  /// The fill picture shows `value` of itself.
  void OnValueUpdate(float value);
};

}  // namespace game
