// The hub scene as shipped, with the host's operations arriving at its receiver: the lucky bag and the rain.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "game/host/j_operate.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace game::testing {

class OffersTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    engine::DontDestroyOnLoad(engine::Objects::Find("ClientIdeMessage"));
    engine::SceneManager::LoadScene("UIScene");
    Frame();
    Frame();
    host.ClearCalls();
  }
  void TearDown() override {
    engine::Time::timeScale(1);
    RewardsTest::TearDown();
  }
  /// The host sends the operation; its carrier starts and the panel is up, started (Init) and shown.
  template <class T>
  T* Offer(const char* operation) {
    host.Send("callAcceptOperate", operation);
    RunUntil([] { return UIManager::Instance().GetPanel<T>() != nullptr; }, 1);
    Frame();
    return UIManager::Instance().GetPanel<T>();
  }
  template <class T>
  static bool IsOpen() {
    return UIManager::Instance().GetPanel<T>() != nullptr;
  }
  /// The last lucky-bag video request (sent without the test flag), or nullptr.
  const engine::ScriptedHost::HostCall* LuckyVideo(const std::string& reward) const {
    auto calls = host.CallsTo("ADShowVideo");
    for (auto it = host.calls().rbegin(); it != host.calls().rend(); ++it)
      if (it->method == "ADShowVideo" && it->text == reward) return &*it;
    return nullptr;
  }
  static size_t Carriers(const char* tag) { return engine::Objects::FindGameObjectsWithTag(tag).size(); }
  static float Scale(engine::Component* c) { return c ? c->transform().localScale().x : -1; }
};

}  // namespace game::testing
