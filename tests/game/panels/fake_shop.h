// A stand-in for a shop panel of the front end, registered under the shop's name, that remembers the balances it
// was told to show (it shows a balance, so it is a WalletDisplay).
#pragma once

#include <string>
#include <vector>

#include "game/state/brawn_manager.h"
#include "game/ui/base_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wallet_display.h"

namespace game::testing {

class FakeShopPanel : public BasePanel, public WalletDisplay {
 public:
  std::vector<int> coinsShown;
  std::vector<int> brawnsShown;

  void ChangeCoins() override { coinsShown.push_back(BrawnManager::Instance().Coins()); }
  void ChangeBrawn() override { brawnsShown.push_back(BrawnManager::Instance().Brawns()); }
  void Init() override {}

  /// Opens a stand-in as the live panel called `name`.
  static FakeShopPanel* OpenAs(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name, true);
    root->transform().SetParent(UIManager::Instance().canvasTrans.get(), false);
    engine::GameObject::Create("Body", true)->transform().SetParent(&root->transform(), false);
    auto* panel = root->AddComponent<FakeShopPanel>();
    UIManager::Instance().panelDic[name] = panel;
    return panel;
  }
};

}  // namespace game::testing
