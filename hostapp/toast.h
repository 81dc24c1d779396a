// Vaulter desktop host — a toast: a short message at the bottom of the screen that fades away by itself.
//
// The game's alerts ("ADShowAlert", "ADShowTost") show this way. A toast lives `lifetime` seconds of real time and
// fades out over its last `fadeTime`; newer toasts push the older ones up.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace hostapp {

class Toast : public engine::Component {
 public:
  float lifetime = 2.5f;
  float fadeTime = 0.4f;
  float age = 0;
  engine::Ref<engine::ui::CanvasGroup> group;
  engine::Ref<engine::ui::Text> label;

  static Toast* Create(engine::Transform& canvas, const std::string& text);
  const std::string& text() const;

  void Update() override;
};

}  // namespace hostapp
