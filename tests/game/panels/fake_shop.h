// A stand-in for a shop panel of the front end, registered under the shop's name, that remembers the balances it
// was told to show.
#pragma once

#include <string>
#include <vector>

#include "game/state/brawn_manager.h"
#include "game/ui/base_panel.h"
#include "game/ui/ui_manager.h"

namespace game::testing {

class FakeShopPanel : public BasePanel {
 public:
  std::vector<int> coinsShown;
  std::vector<int> brawnsShown;

  void Awake() override {
    BasePanel::Awake();
    RegisterMessage("ChangeCoins", [this](const std::string&) { coinsShown.push_back(BrawnManager::Instance().Coins()); });
    RegisterMessage("ChangeBrawn", [this](const std::string&) { brawnsShown.push_back(BrawnManager::Instance().Brawns()); });
  }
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
