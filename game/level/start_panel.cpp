#include "game/level/start_panel.h"

#include "game/host/ad_show.h"
#include "game/level/bar_steps.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(StartPanel, BasePanel, slider, bgImg, sprites, speed);

void StartPanel::Init() {
  AdShow::AdLoad();
  StartCoroutine(Fill());
  if (!sprites.empty())
    if (auto* bg = bgImg.get())
      bg->sprite = sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
}

void StartPanel::ShowPanel() {
  gameObject().SetActive(true);
  if (auto* s = slider.get()) s->value(0);
}

engine::Routine StartPanel::Fill() {
  BarSteps steps;
  while (slider && slider->value() < 1.0f) {
    co_await engine::WaitForSecondsRealtime{steps.Next()};
    if (!slider) co_return;
    slider->value(slider->value() + speed);
  }
  GoMain();
}

void StartPanel::GoMain() {
  engine::SceneManager::LoadScene("UIScene");
  UIManager::Instance().HidePanel<StartPanel>();
  AdShow::AdLoadEnd();
}

}  // namespace game
