/*
 * Fills a loading bar in a coroutine and runs the caller's action at the end. GoMain opens the ad
 * bracket with AdLoad, and Fill closes it with AdLoadEnd after the action has run and the panel is
 * hidden.
 */
#include "game/level/load_panel.h"

#include "game/host/ad_show.h"
#include "game/level/bar_steps.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(LoadPanel, BasePanel, slider, bgImg, sprites, speed);

void LoadPanel::Init() {
  if (auto* s = slider.get()) s->value(0);
  if (!sprites.empty())
    if (auto* bg = bgImg.get())
      bg->sprite = sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
}

void LoadPanel::ShowPanel() { gameObject().SetActive(true); }

void LoadPanel::GoMain(std::function<void()> action) {
  AdShow::AdLoad();
  StartCoroutine(Fill(std::move(action)));
}

// Taken by value so the coroutine owns the callable across its waits.
engine::Routine LoadPanel::Fill(std::function<void()> action) {
  BarSteps steps;
  while (slider && slider->value() < 1.0f) {
    co_await engine::WaitForSecondsRealtime{steps.Next()};
    // The slider may be destroyed during the wait, so it is checked again before use.
    if (!slider) co_return;
    slider->value(slider->value() + speed);
  }
  if (action) action();
  UIManager::Instance().HidePanel<LoadPanel>();
  AdShow::AdLoadEnd();
}

}  // namespace game
