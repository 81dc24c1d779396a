// The panel fixture for the reward features: the player's toasts, the host's videos and the reward notice.
#pragma once

#include <string>
#include <vector>

#include "game/panels/tips_panel.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {

class RewardsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
  }
  /// The texts handed to the host as toasts since the last ClearCalls.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> out;
    for (auto& c : host.CallsTo("ADShowAlert")) out.push_back(c.text);
    return out;
  }
  /// Answers the last video request, which must be for `reward`; false when there is none.
  bool AnswerVideo(const std::string& reward, bool watched) {
    const auto* request = host.Last();
    if (!request || request->method != "TestADShowVideo" || request->text != reward) {
      ADD_FAILURE() << "no video request for \"" << reward << "\" was the last host call";
      return false;
    }
    host.Answer(*request, watched ? "callMsg" : "callFail", watched ? "ok" : "");
    Frame();
    return true;
  }
  static TipsPanel* Notice() { return UIManager::Instance().GetPanel<TipsPanel>(); }
  /// Takes the reward on the open notice with its button and lets the notice go.
  bool TakeReward() {
    TipsPanel* tips = Notice();
    if (!tips) return false;
    Run(0.7);  // the button has popped in
    if (!Click(tips->getBtn.get())) return false;
    return RunUntil([] { return Notice() == nullptr; }, 2);
  }
  /// Closes the panel of type T and runs until it is gone.
  template <class T>
  void Close() {
    UIManager::Instance().HidePanel<T>();
    RunUntil([] { return UIManager::Instance().GetPanel<T>() == nullptr; }, 2);
  }
  static int Coins() { return BrawnManager::Instance().Coins(); }
  static int Brawns() { return BrawnManager::Instance().Brawns(); }
};

}  // namespace game::testing
