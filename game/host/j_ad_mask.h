// Vaulter — a cover the host can lift: View is hidden when the component starts and whenever the host sends
// "abMask" (the text is not used).
#pragma once

#include <string>

#include "engine/core/core.h"

namespace game {

class JADMask : public engine::Component {
 public:
  engine::Ref<engine::GameObject> View;

  void Awake() override;
  void Start() override;
  void Show(const std::string& val);
};

}  // namespace game
