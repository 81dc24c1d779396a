/*
 * Unlocks a gift car for a watched video and can also pay one box of a reward table on request.
 * RewardBtn waits for the video, unlocks the car in the player's save record, sets the claimed
 * flag and has Refresh redraw the button from that flag. OnDraw is a separate path, reached by
 * name through a message: it pays the box, records it and opens the reward notice. What must
 * outlast the panel lives in PlayerPrefs and the save record.
 */
#include "game/rewards/summa_gift_panel.h"

#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/main_panel.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/tips_panel.h"
#include "game/rewards/reward_displays.h"
#include "game/state/brawn_manager.h"
#include "game/state/player_data_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(SummaGiftPanel, BasePanel, closeBtn, rewardBtn, rewardText);
REFLECT_METHODS(SummaGiftPanel, Refresh, RewardBtn, OnDraw);

namespace {
constexpr const char* kClaimedKey = "SummaGift";

struct BoxReward {
  int amount;
  int kind;  // 1 coins, 2 stamina (the reward notice's kinds)
  const char* log;
};
// The position is the box id: OnDraw(3) takes {2, 2} and pays two stamina points.
constexpr BoxReward kBoxes[] = {
    {100, 1, "奖励100金币"}, {1, 2, "奖励1体力"}, {200, 1, "奖励200金币"}, {2, 2, "奖励2体力"},   {300, 1, "奖励300金币"},
    {3, 2, "奖励3体力"},     {400, 1, "奖励400金币"}, {4, 2, "奖励4体力"}, {2000, 1, "奖励2000金币"},
};
}  // namespace

void SummaGiftPanel::Awake() {
  BasePanel::Awake();
  RegisterMessage("OnDraw", [this](const std::string& a) { OnDraw(std::atoi(a.c_str())); });
}

void SummaGiftPanel::Init() {
  Refresh();
  WireButton(*this, closeBtn.get(), "closeBtn", [] {
    AdShow::AdHome();
    UIManager::Instance().HidePanel<SummaGiftPanel>();
    PlayButtonSound();
  });
  WireButton(*this, rewardBtn.get(), "rewardBtn", [this] {
    RewardBtn();
    PlayButtonSound();
  });
}

void SummaGiftPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdOther();
}

void SummaGiftPanel::Refresh() {
  const bool claimed = engine::PlayerPrefs::GetInt(kClaimedKey) == 1;
  engine::ui::Button* button = rewardBtn.get();
  // Once the flag is set the button goes dead, so a claimed gift cannot be asked for again by
  // pressing it.
  if (claimed && button) button->interactable = false;
  if (engine::ui::Text* t = rewardText.get())
    t->text = claimed ? AdShow::AdFanYi("已领取", "Rewarded") : AdShow::AdFanYi("领取", "Reward");
  if (button) {
    const auto& children = button->transform().children();
    // The second child shows only while the gift is unclaimed; a button with fewer children is
    // left as it is.
    if (children.size() > 1) children[1]->gameObject().SetActive(!claimed);
  }
}

void SummaGiftPanel::RewardBtn() {
  // Only the redraw needs the panel: the unlock and the flag go through even if it was destroyed
  // while the video played.
  engine::Ref<SummaGiftPanel> self(this);
  ClientIdeSystem::Control(ClientIde::Video, "buy", true, [self](bool watched) {
    if (!watched) {
      AdShow::AdAlert("奖励获取失败", "Watch videos to earn rewards");
      return;
    }
    AdShow::AdAlert("奖励获取成功", " Rewarded for successfully");
    if (PlayerDataController* pdc = PlayerDataController::Instance.get()) {
      auto& cars = pdc->playerData.CarsList;
      if (static_cast<int>(cars.size()) > kGiftCarIndex) {
        cars[kGiftCarIndex].isLocked = false;
        pdc->Save();
      } else {
        engine::Debug::LogError("SummaGiftPanel: the save record has no car " + std::to_string(kGiftCarIndex + 1));
      }
    }
    engine::PlayerPrefs::SetInt(kClaimedKey, 1);
    engine::PlayerPrefs::Save();
    if (SummaGiftPanel* panel = self.get()) panel->Refresh();
  });
}

void SummaGiftPanel::OnDraw(int dwId) {
  BrawnManager& bm = BrawnManager::Instance();
  int kind = 1, amount = 0;
  if (dwId >= 0 && dwId < static_cast<int>(std::size(kBoxes))) {
    const BoxReward& box = kBoxes[dwId];
    engine::Debug::Log(box.log);
    kind = box.kind;
    amount = box.amount;
    if (kind == 1) bm.AddCoins(amount);
    else bm.AddBrawns(amount);
  }
  // These flags are kept apart from GirdPanel's "GirdBox" keys, so a box paid here does not count
  // as opened there.
  engine::PlayerPrefs::SetInt("New_GirdBox" + std::to_string(dwId), 1);
  engine::PlayerPrefs::Save();
  if (auto* tips = UIManager::Instance().ShowPanel<TipsPanel>())
    tips->UpdateContext(kind, amount, [] { RefreshRewardDisplays(); });
}

}  // namespace game
