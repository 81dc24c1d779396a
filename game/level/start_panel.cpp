#include "game/level/start_panel.h"

#include <chrono>

#include "engine/core/scene_read_ahead.h"
#include "engine/ui/picture_decode_ahead.h"
#include "game/host/ad_show.h"
#include "game/level/bar_steps.h"
#include "game/level/hub_warm_up.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(StartPanel, BasePanel, slider, bgImg, sprites, speed);

namespace {
constexpr const char* kHubScene = "UIScene";
}  // namespace

void StartPanel::Init() {
  AdShow::AdLoad();
  // The hub's scene file is read while the bar fills, so the frame after it only builds the hub.
  engine::SceneReadAhead::Start(kHubScene);
  StartCoroutine(Fill());
  StartCoroutine(WarmUpHub());
  if (!sprites.empty())
    if (auto* bg = bgImg.get()) {
      bg->sprite = sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
      // The backgrounds not picked were decoded ahead too: a whole screen of pixels each, not needed now.
      for (const engine::ui::SpritePtr& other : sprites)
        if (other && other != bg->sprite && !other->path().empty())
          engine::ui::PictureDecodeAhead::Forget(engine::Resources::FullPath(other->path()) + ".png");
    }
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

engine::Routine StartPanel::WarmUpHub() {
  // A few milliseconds of each frame of the fill: the bar's frames stay smooth, and the hub's first frame finds its
  // pictures and shaders ready.
  constexpr auto kSlice = std::chrono::milliseconds(4);
  HubWarmUp hub;
  for (bool more = true; more;) {
    const auto until = std::chrono::steady_clock::now() + kSlice;
    while (more && std::chrono::steady_clock::now() < until) more = hub.Step();
    if (more) co_await engine::NextFrame{};
  }
}

void StartPanel::GoMain() {
  engine::ui::PictureDecodeAhead::Forget();  // a background the draw did not pick
  engine::SceneManager::LoadScene(kHubScene);
  UIManager::Instance().HidePanel<StartPanel>();
  AdShow::AdLoadEnd();
}

}  // namespace game
