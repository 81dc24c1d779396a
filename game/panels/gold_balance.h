// Vaulter — the hub's gold line: the save record's gold (won in levels, spent in the garage) under the coins, with
// its own bars icon, so a player sees what a level paid.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class GoldBalance : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;

  void OnEnable() override;
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace game
