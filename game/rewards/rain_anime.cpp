/*
 * Runs two coroutines side by side that share time and stopped_: TimeDown counts the seconds and
 * ends the game, while BtnDownRain drops bags as long as seconds remain. InitBtn creates a bag,
 * lists it in buttons and leaves its landing height in DownLine for the fall that follows. Tapped
 * and landed bags both go through DieBtn, and StopRain ends both loops from outside.
 */
#include "game/rewards/rain_anime.h"

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/rewards/fdy_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace Debug = engine::Debug;

REFLECT(RainAnime, downPostions, timeText, minDownSpeed, maxDownSpeed, createSpeed, time, DidLine);

void RainAnime::Start() {
  StartCoroutine(BtnDownRain());
  StartCoroutine(TimeDown());
}

engine::GameObject* RainAnime::InitBtn() {
  auto prefab = engine::Resources::Load("UI/Btn/FDBtn");
  engine::Transform* canvas = UIManager::Instance().canvasTrans.get();
  if (!prefab || !canvas || downPostions.empty()) {
    Debug::LogError("RainAnime: no bag to drop (\"UI/Btn/FDBtn\", the panel canvas or a spawn point is missing)");
    return nullptr;
  }
  engine::GameObject* bag = engine::Instantiate(prefab, canvas);
  const float s = engine::Random::Range(0.8f, 1.2f);
  bag->transform().localScale({s, s, 0});
  // BtnDownRain raises index without a limit; with four spawn points, index 4 wraps to 0 here,
  // before it is used.
  if (index >= static_cast<int>(downPostions.size())) index = 0;
  if (engine::Transform* spawn = downPostions[index].get()) bag->transform().position(spawn->position());
  engine::Ref<engine::GameObject> ref(bag);
  engine::Ref<RainAnime> self(this);
  if (auto* button = bag->GetComponent<engine::ui::Button>())
    button->onClick.AddListener([self, ref] {
      // The catch is counted first and may close the panel and remove the bags, so both references
      // are looked up again afterwards.
      if (auto* panel = UIManager::Instance().GetPanel<FDYPanel>()) panel->OnBtnClick();
      if (RainAnime* rain = self.get()) rain->DieBtn(ref.get());
      else if (engine::GameObject* g = ref.get()) engine::Destroy(g);
    });
  const engine::Vector3 at = bag->transform().position();
  DownLine = {at.x - DidLine, at.y - DidLine, 0};
  buttons.push_back(ref);
  return bag;
}

void RainAnime::DieBtn(engine::GameObject* bag) {
  if (!bag) return;
  std::erase_if(buttons, [bag](const engine::Ref<engine::GameObject>& b) { return b.get() == bag || !b; });
  engine::Destroy(bag);
}

void RainAnime::ClearBtn() {
  for (auto& b : buttons)
    if (engine::GameObject* g = b.get()) engine::Destroy(g);
  buttons.clear();
}

void RainAnime::StopRain() {
  stopped_ = true;
  ClearBtn();
}

engine::Routine RainAnime::BtnDownRain() {
  engine::Ref<RainAnime> self(this);
  // Spawn times are counted from the start, so the frame steps never add up to a slower rain.
  const float start = engine::Time::realtimeSinceStartup();
  int spawned = 0;
  while (time > 0 && !stopped_) {
    if (engine::GameObject* bag = InitBtn()) {
      engine::Ref<engine::GameObject> ref(bag);
      engine::DOMoveY(bag->transform(), DownLine.y, engine::Random::Range(minDownSpeed, maxDownSpeed))
          .SetEase(engine::Ease::Linear)
          .SetUpdate(true)
          .OnComplete([self, ref] {
            if (RainAnime* rain = self.get()) rain->DieBtn(ref.get());
            else if (engine::GameObject* g = ref.get()) engine::Destroy(g);
          });
    }
    ++index;
    ++spawned;
    // At 0.4 s apart, the third bag is due 0.8 s after the start; if the second came at 0.43 s,
    // the wait is 0.37 s.
    co_await engine::WaitForSecondsRealtime{start + spawned * createSpeed - engine::Time::realtimeSinceStartup()};
  }
}

void RainAnime::ShowTime() {
  if (auto* t = timeText.get()) t->text = std::to_string(time);
}

engine::Routine RainAnime::TimeDown() {
  const float start = engine::Time::realtimeSinceStartup();
  int seconds = 0;
  while (time > 0 && !stopped_) {
    // The count drops before the wait: 19 shows at once and 0 after 19 seconds, which ends the
    // spawning; this loop leaves one second later, at 20.
    --time;
    ShowTime();
    ++seconds;
    co_await engine::WaitForSecondsRealtime{start + seconds - engine::Time::realtimeSinceStartup()};
  }
  // After StopRain the panel is already closing and must not be hidden a second time.
  if (stopped_) co_return;
  Debug::Log("红包雨结束");
  UIManager::Instance().HidePanel<FDYPanel>();
  ClearBtn();
}

}  // namespace game
