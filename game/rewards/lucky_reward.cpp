#include "game/rewards/lucky_reward.h"

#include "game/panels/tips_panel.h"
#include "game/rewards/reward_displays.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

LuckyReward LuckyReward::PayRandom() {
  static constexpr LuckyReward rewards[6] = {{1, 100}, {2, 1}, {1, 200}, {2, 2}, {1, 300}, {2, 3}};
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

engine::Sequence LuckyReward::PopAndSwing(engine::Transform& picture) {
  engine::Tween swing = engine::DOLocalRotate(picture, {0, 0, 20}, 0.3f);
  swing.SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
  engine::Tween grow = engine::DOScale(picture, 1.0f, 0.3f);
  grow.SetEase(engine::Ease::InOutBack);
  engine::Sequence s = engine::Sequence::Create();
  s.Append(grow).Append(swing).SetUpdate(true);
  return s;
}

engine::Tween LuckyReward::PopInCloseButton(engine::Transform& button, float seconds) {
  engine::Tween t = engine::DOScale(button, 1.0f, seconds);
  t.SetEase(engine::Ease::OutBounce).SetUpdate(true);
  return t;
}

}  // namespace game
