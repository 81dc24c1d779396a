/*
 * Checks how calls to the current host travel and how its answers come back. A ScriptedHost makes
 * itself current while it lives; CallCurrent hands it a method name and a text, and its answer
 * goes as a message to the object named kReceiverName. That message waits until the runtime runs a
 * frame, so the delivery test needs a Runtime and a receiver with its handlers registered.
 */
#include "engine/bridge/host_activity.h"

#include <gtest/gtest.h>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"

using namespace engine;

namespace {

// Stands in for the game's receiver: remembers every message it is handed.
class Inbox : public Component {
 public:
  std::vector<std::pair<std::string, std::string>> got;
  void Awake() override {
    for (const char* m : {"callMsg", "callFail", "callChannel"})
      RegisterMessage(m, [this, m](const std::string& text) { got.emplace_back(m, text); });
  }
};

TEST(HostActivity, CallingWithoutAHostThrowsNamingTheMethod) {
  // Holds only if no earlier test left a host current.
  ASSERT_EQ(HostActivity::Current(), nullptr);
  try {
    HostActivity::CallCurrent("ADShowVideo", "Coins");
    FAIL() << "expected HostCallError";
  } catch (const HostCallError& e) {
    EXPECT_EQ(e.method(), "ADShowVideo");
    EXPECT_NE(std::string(e.what()).find("ADShowVideo"), std::string::npos);
  }
}

TEST(HostActivity, ScriptedHostIsCurrentWhileItLives) {
  {
    ScriptedHost host;
    EXPECT_EQ(HostActivity::Current(), &host);
    HostActivity::CallCurrent("onReady", "");
    ASSERT_EQ(host.calls().size(), 1u);
  }
  EXPECT_EQ(HostActivity::Current(), nullptr);
  // Built with false, a host does not take the current place even when it is free.
  ScriptedHost detached(false);
  EXPECT_EQ(HostActivity::Current(), nullptr);
}

TEST(HostActivity, AnswersReachTheReceiverOnTheNextFrame) {
  Runtime rt;
  ScriptedHost host;
  auto* receiver = GameObject::Create(HostActivity::kReceiverName)->AddComponent<Inbox>();
  // Registers the same message names as the receiver, so its empty list shows that the object's
  // name picks the target.
  auto* bystander = GameObject::Create("SomethingElse")->AddComponent<Inbox>();

  HostActivity::CallCurrent("TestADShowVideo", "Coins");
  host.Answer(*host.Last(), "callMsg", "ok");
  EXPECT_TRUE(receiver->got.empty()) << "answers are messages, delivered between frames";
  EXPECT_TRUE(host.Last()->answered);

  rt.RunFrame(0.016);
  ASSERT_EQ(receiver->got.size(), 1u);
  EXPECT_EQ(receiver->got[0], std::make_pair(std::string("callMsg"), std::string("ok")));
  EXPECT_TRUE(bystander->got.empty());
}

}  // namespace
