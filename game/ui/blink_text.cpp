#include "game/ui/blink_text.h"

namespace game {

REFLECT(BlinkText, flashingText);
REFLECT(BlinkImage, flashingText);

namespace {
// One blink loop for either target kind. The target is looked up again after every wait: it may have gone.
template <class Target>
engine::Routine BlinkLoop(engine::Ref<Target> target) {
  while (true) {
    if (Target* t = target.get()) t->enabled(true);
    co_await engine::WaitForSeconds{0.3f};
    if (Target* t = target.get()) t->enabled(false);
    co_await engine::WaitForSeconds{0.3f};
  }
}
}  // namespace

// Re-enabling restarts the loop instead of running a second one beside the first.
void BlinkText::OnEnable() {
  StopCoroutine(blink_);
  blink_ = StartCoroutine(Blink());
}
engine::Routine BlinkText::Blink() { return BlinkLoop(flashingText); }

void BlinkImage::OnEnable() {
  StopCoroutine(blink_);
  blink_ = StartCoroutine(Blink());
}
engine::Routine BlinkImage::Blink() { return BlinkLoop(flashingText); }

}  // namespace game
