/*
 * Draws and pays a random reward, shows it in the notice, and animates an offer's picture and
 * close button. Paying and showing are separate steps: PayRandom returns what it paid so that
 * ShowNotice can present it. The two routines run on real time, so they also play over a paused
 * game.
 */
#include "game/rewards/lucky_reward.h"

#include "game/panels/tips_panel.h"
#include "game/rewards/reward_displays.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

LuckyReward LuckyReward::PayRandom() {
  static constexpr LuckyReward rewards[6] = {{1, 100}, {2, 1}, {1, 200}, {2, 2}, {1, 300}, {2, 3}};
  // Range(0, 6) gives 0 … 5; a draw of 3, for example, is {2, 2} and adds two stamina points.
  const LuckyReward r = rewards[engine::Random::Range(0, 6)];
  BrawnManager& bm = BrawnManager::Instance();
  if (r.kind == 2) bm.Brawns(bm.Brawns() + r.amount);
  else bm.AddCoins(r.amount);
  engine::Debug::Log("奖励" + std::to_string(r.amount) + (r.kind == 2 ? "体力" : "金币"));
  engine::Time::timeScale(1);
  return r;
}

void LuckyReward::ShowNotice(LuckyReward r) {
  if (auto* tips = UIManager::Instance().ShowPanel<TipsPanel>()) tips->UpdateContext(r.kind, r.amount, RefreshRewardDisplays);
}

engine::Routine LuckyReward::ShowPicture(engine::Ref<engine::GameObject> holder, std::string owner) {
  engine::GameObject* h = holder.get();
  if (!h || h->transform().childCount() == 0) {
    engine::Debug::LogError(owner + ": the template has no offer picture there");
    co_return;
  }
  h->SetActive(true);
  engine::Ref<engine::Transform> picture(h->transform().GetChild(0));
  picture->localScale({0, 0, 0});
  co_await engine::WaitForSecondsRealtime{0.1f};
  // The picture may have been destroyed during the wait, so it is looked up again before it is
  // animated.
  engine::Transform* p = picture.get();
  if (!p) co_return;
  engine::Tween swing = engine::DOLocalRotate(*p, {0, 0, 20}, 0.3f);
  swing.SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
  engine::Tween grow = engine::DOScale(*p, 1.0f, 0.3f);
  grow.SetEase(engine::Ease::InOutBack);
  // Growing comes first, so the picture is at full size when it starts to swing; SetUpdate(true)
  // keeps both moving at time scale 0.
  engine::Sequence::Create().Append(grow).Append(swing).SetUpdate(true);
}

engine::Routine LuckyReward::ShowCloseButton(engine::Ref<engine::ui::Button> button, float delay, float seconds) {
  if (!button) co_return;
  button->gameObject().SetActive(true);
  button->transform().localScale({0, 0, 0});
  co_await engine::WaitForSecondsRealtime{delay};
  if (engine::ui::Button* b = button.get())
    engine::DOScale(b->transform(), 1.0f, seconds).SetEase(engine::Ease::OutBounce).SetUpdate(true);
}

}  // namespace game
