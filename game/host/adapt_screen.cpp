/*
 * Insets a form by the channel's safe size. Start requests the configuration and the answer calls
 * Apply, which can also be called directly.
 */
#include "game/host/adapt_screen.h"

#include "engine/core/callable.h"
#include "game/host/channel_visibility.h"

namespace game {

REFLECT(AdaptScreen, formTransForm, width);
REFLECT_METHODS(AdaptScreen, Apply);

void AdaptScreen::Start() {
  engine::Ref<AdaptScreen> self(this);
  RequestChannel("AdaptScreen", [self](ChannelObj c) {
    if (AdaptScreen* a = self.get()) a->Apply(c.safeSize());
  });
}

void AdaptScreen::Apply(int safeSize) {
  // Stored before the form is checked, so the size is kept even without a form.
  width = safeSize;
  engine::RectTransform* form = formTransForm.get();
  if (!form) return;
  const float s = static_cast<float>(safeSize);
  // Offsets are set, not added, so repeated calls do not pile up. A size of 40 moves each side in
  // by 40, 80 in all.
  form->offsetMax(engine::Vector2{-s, 0});
  form->offsetMin(engine::Vector2{s, 0});
}

}  // namespace game
