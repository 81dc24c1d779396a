// Vaulter — the hub: coins, stamina with its refill clock, and the buttons into every other panel.
//
// Shown when "UIScene" starts (MenuScene). On the very first start it fills stamina, unlocks level 1 and gives the
// first gun. While it is open it refills stamina by wall-clock time, one point per BrawnsTime seconds since the
// last grant. Other panels refresh its counters after they change coins or stamina:
//
//   UIManager::Instance().RefreshCoins();   // redraws the hub (and every other WalletDisplay panel)
//
// Buttons whose panel has no template yet only log the missing template (UIManager does).
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/base_panel.h"
#include "game/ui/wallet_display.h"

namespace game {

class MainPanel : public BasePanel, public WalletDisplay {
 public:
  engine::Ref<engine::ui::Text> coins;
  engine::Ref<engine::ui::Text> brawns;
  /// The stamina clock; its object shows only while stamina is below the maximum.
  engine::Ref<engine::ui::Text> brawnsTime;
  engine::Ref<engine::ui::Button> playBtn;
  engine::Ref<engine::ui::Button> privacyBtn;
  engine::Ref<engine::ui::Button> moveBtn;
  engine::Ref<engine::ui::Button> settingBtn;
  engine::Ref<engine::ui::Button> coinsBtn;
  engine::Ref<engine::ui::Button> brawnBtn;
  engine::Ref<engine::ui::Button> signBtn;
  engine::Ref<engine::ui::Button> shopBtn;
  engine::Ref<engine::ui::Button> turnBtn;
  engine::Ref<engine::ui::Button> girdBtn;
  engine::Ref<engine::ui::Button> biggiftBtn;
  engine::Ref<engine::ui::Button> debugBtn;
  /// Opens the classic garage (the hub scene switches the classic menus on).
  engine::Ref<engine::ui::Button> garageBtn;
  /// Time since the last stamina grant, recomputed every frame.
  engine::TimeSpan timeSpan;

  void Init() override;
  void Update() override;
  /// The coin counter shows the balance.
  void ChangeCoins() override;
  /// The stamina counter shows current/maximum; the clock shows only below the maximum.
  void ChangeBrawn() override;
  /// The stamina clock and the refill by time.
  void GetBrawn();
  /// Shown at once, without the pop-in.
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

 private:
  void Wire(engine::ui::Button* button, std::function<void()> handler);
};

}  // namespace game
