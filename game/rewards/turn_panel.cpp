/*
 * Runs a prize wheel from the button press to the paid reward. The coin button and the video
 * button both lead to PlayDraw, which locks the buttons, draws the segment before the wheel moves
 * and starts the turn. OnTurnFinished then pays whatever dwId holds and opens the notice. Taking
 * the notice sets Drawflag and unlocks the buttons. PlayFiveDraw waits on that same flag between
 * its spins, so a spin that ended without setting it would leave the routine waiting.
 */
#include "game/rewards/turn_panel.h"

#include "engine/core/callable.h"
#include <cmath>

#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/main_panel.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/tips_panel.h"
#include "game/rewards/reward_displays.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace Debug = engine::Debug;

REFLECT_DERIVED(TurnPanel, BasePanel, turnTable, adDrawBtn, coinDrawBtn, closeBtn, price, drawPrice);
REFLECT_METHODS(TurnPanel, PlayTurn, AdPlayTurn);

int TurnPanel::RewardOf(int id) {
  // Segment 4 reads amounts[3], which is 2, and KindOf(4) makes that stamina. An id outside 1 to 7
  // pays 0.
  static constexpr int amounts[7] = {100, 1, 200, 2, 300, 3, 400};
  return id >= 1 && id <= 7 ? amounts[id - 1] : 0;
}

int TurnPanel::KindOf(int id) { return id % 2 == 0 ? 2 : 1; }

void TurnPanel::Init() {
  if (auto* t = price.get()) t->text = "X" + std::to_string(drawPrice);
  WireButton(*this, adDrawBtn.get(), "adDrawBtn", [this] {
    AdPlayTurn();
    PlayButtonSound();
  });
  WireButton(*this, coinDrawBtn.get(), "coinDrawBtn", [this] {
    PlayTurn();
    PlayButtonSound();
  });
  WireButton(*this, closeBtn.get(), "closeBtn", [] {
    UIManager::Instance().HidePanel<TurnPanel>();
    PlayButtonSound();
  });
}

void TurnPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdOther();
}

void TurnPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void TurnPanel::PlayTurn() {
  BrawnManager& bm = BrawnManager::Instance();
  if (bm.Coins() < drawPrice) {
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
    return;
  }
  // The balance is compared first because DelCoins would go below zero. Holding exactly the price
  // is enough: 500 coins at a price of 500 leave 0.
  bm.DelCoins(drawPrice);
  if (auto* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeCoins();
  PlayDraw();
}

void TurnPanel::SetButtonsInteractable(bool on) {
  for (engine::ui::Button* b : {adDrawBtn.get(), coinDrawBtn.get(), closeBtn.get()})
    if (b) b->interactable = on;
}

void TurnPanel::PlayDraw() {
  Drawflag = false;
  SetButtonsInteractable(false);
  sequence.Kill();
  sequence = {};

  const int turns = engine::Random::Range(4, 6);
  dwId = engine::Random::Range(1, 8);
  engine::GameObject* wheel = turnTable.get();
  if (!wheel) {
    Debug::LogError("TurnPanel: the template \"" + transform().path() + "\" sets no turnTable");
    // The segment is already drawn and may be paid for, so it is settled without a turn, which
    // also unlocks the buttons.
    OnTurnFinished();
    return;
  }
  float theta = std::fmod(wheel->transform().localEulerAngles().z, 360.0f);
  if (theta < 0) theta += 360.0f;
  // The turn is relative, so adding theta cancels the old angle. From 30 degrees with turns = 4
  // and dwId = 3, T is 1800 - 90 + 30 = 1740, and 30 - 1740 = -1710, which is the same angle as
  // 90.
  const float T = (turns + 1) * 360.0f - 45.0f * (dwId - 1) + theta;

  engine::Ref<TurnPanel> self(this);
  // The turn itself is linear so that the whole spin follows the sequence's ease-in-out.
  engine::Tween turn = engine::DOLocalRotate(wheel->transform(), {0, 0, -T}, kSpinSeconds, engine::RotateMode::LocalAxisAdd);
  turn.SetEase(engine::Ease::Linear);
  sequence = engine::Sequence::Create();
  sequence.Append(turn)
      .SetEase(engine::Ease::InOutCubic)
      .OnUpdate([self] {
        if (auto* p = self.get()) p->OnTurnUpdate();
      })
      .OnComplete([self] {
        if (auto* p = self.get()) p->OnTurnFinished();
      });
}

void TurnPanel::OnTurnUpdate() { Drawflag = false; }

void TurnPanel::OnTurnFinished() {
  sequence = {};
  const int amount = RewardOf(dwId);
  const int kind = KindOf(dwId);
  Debug::Log("奖牌ID:" + std::to_string(dwId));
  Debug::Log("奖励" + std::to_string(amount) + (kind == 2 ? "体力" : "金币"));
  // Paid before the notice opens, so the reward does not depend on the player closing it.
  if (kind == 2) BrawnManager::Instance().AddBrawns(amount);
  else BrawnManager::Instance().AddCoins(amount);

  engine::Ref<TurnPanel> self(this);
  // Runs when the notice is taken, by which time the panel may be gone; the reward displays are
  // refreshed either way.
  auto taken = [self] {
    if (TurnPanel* p = self.get()) {
      p->Drawflag = true;
      p->SetButtonsInteractable(true);
    }
    RefreshRewardDisplays();
  };
  if (auto* tips = UIManager::Instance().ShowPanel<TipsPanel>()) tips->UpdateContext(kind, amount, taken);
  else taken();  // no notice to take it on: give the buttons back at once
}

void TurnPanel::AdPlayTurn() {
  engine::Ref<TurnPanel> self(this);
  ClientIdeSystem::Control(ClientIde::Video, "Draws", true, [self](bool watched) {
    TurnPanel* panel = self.get();
    if (!panel) return;
    if (!watched) {
      AdShow::AdAlert("抽奖失败!", "Lottery failed!");
      return;
    }
    panel->StartCoroutine(panel->PlayFiveDraw());
  });
}

engine::Routine TurnPanel::PlayFiveDraw() {
  int count = kVideoSpins;
  while (count > 0) {
    // Cleared before the wait, or the flag left by the previous reward would let the next spin
    // start at once.
    Drawflag = false;
    PlayDraw();
    --count;
    co_await engine::WaitUntil{[this] { return Drawflag; }};
  }
  Debug::Log("结束抽奖");
}

}  // namespace game
