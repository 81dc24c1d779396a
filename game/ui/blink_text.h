// Vaulter — blinking captions and pictures ("tap to start", a new-offer badge).
//
// While enabled, the target shows for 0.3 s and hides for 0.3 s, starting visible. The blinking runs on game time,
// so it holds still while the game is paused.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class BlinkText : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> flashingText;

  void OnEnable() override;

 private:
  engine::Routine Blink();
  engine::RoutineHandle blink_;
};

class BlinkImage : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> flashingText;

  void OnEnable() override;

 private:
  engine::Routine Blink();
  engine::RoutineHandle blink_;
};

}  // namespace game
