#include "engine/bridge/scripted_host.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace engine;

namespace {

// Keeps each message as a name and text pair in order of arrival. The handlers hold the bare
// pointer m, which stays valid because it points at a string literal.
class Inbox : public Component {
 public:
  std::vector<std::pair<std::string, std::string>> got;
  void Awake() override {
    for (const char* m : {"callMsg", "callFail", "callChannel"})
      RegisterMessage(m, [this, m](const std::string& text) { got.emplace_back(m, text); });
  }
};

TEST(ScriptedHost, RecordsEveryCallInOrder) {
  ScriptedHost host;
  host.Call("ADShowNative", "101");
  host.Call("onChannelInfo", "");
  host.Call("ADShowNative", "106");
  ASSERT_EQ(host.calls().size(), 3u);
  EXPECT_EQ(host.calls()[1].method, "onChannelInfo");
  auto natives = host.CallsTo("ADShowNative");
  ASSERT_EQ(natives.size(), 2u);
  EXPECT_EQ(natives[0].text, "101");
  EXPECT_EQ(natives[1].text, "106");
  // The index is the place among all calls, not within the filtered list: the second native call
  // was the third call overall.
  EXPECT_EQ(natives[1].index, 2u);
}

TEST(ScriptedHost, MethodOptionsDecideWhichCallsThrow) {
  // One row sets up a host, then makes a single call that either goes through or throws.
  struct Case {
    const char* what;
    std::function<void(ScriptedHost&)> setup;
    const char* method;
    bool exists;
  };
  const Case cases[] = {
      {"default: every method", [](ScriptedHost&) {}, "anything", true},
      {"missing list", [](ScriptedHost& h) { h.MissingMethods({"onReqOperate"}); }, "onReqOperate", false},
      {"missing list spares others", [](ScriptedHost& h) { h.MissingMethods({"onReqOperate"}); }, "onReady", true},
      {"only list", [](ScriptedHost& h) { h.OnlyMethods({"onReady"}); }, "onReady", true},
      {"only list refuses others", [](ScriptedHost& h) { h.OnlyMethods({"onReady"}); }, "ADShowVideo", false},
      {"back to all", [](ScriptedHost& h) { h.OnlyMethods({}); h.AllMethods(); }, "ADShowVideo", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each row, so neither the method lists nor the recorded calls of the row
    // before carry over.
    ScriptedHost host;
    c.setup(host);
    if (c.exists) {
      EXPECT_NO_THROW(host.Call(c.method, "x"));
    } else {
      EXPECT_THROW(host.Call(c.method, "x"), HostCallError);
    }
    ASSERT_EQ(host.calls().size(), 1u) << "a refused call is recorded too";
    // A refused call stays in the list with its missing flag set, so a test can still see what was
    // asked for.
    EXPECT_EQ(host.calls()[0].missing, !c.exists);
  }
}

TEST(ScriptedHost, AnswersOldestUnansweredFirstAndLeavesTheRestWaiting) {
  Runtime rt;
  ScriptedHost host;
  auto* inbox = GameObject::Create(HostActivity::kReceiverName)->AddComponent<Inbox>();
  host.Call("onChannelInfo", "first");
  host.Call("onChannelInfo", "second");
  host.Call("onChannelInfo", "third");

  // Each answer uses up one waiting call: "a" settles "first", "b" settles "second", and "third"
  // is left as the oldest.
  EXPECT_TRUE(host.AnswerOldest("onChannelInfo", "callChannel", "a"));
  EXPECT_TRUE(host.AnswerOldest("onChannelInfo", "callChannel", "b"));
  ASSERT_NE(host.OldestUnanswered("onChannelInfo"), nullptr);
  EXPECT_EQ(host.OldestUnanswered("onChannelInfo")->text, "third");
  EXPECT_FALSE(host.AnswerOldest("ADShowVideo", "callMsg", "x")) << "nothing to answer";

  rt.RunFrame(0.016);
  // Two messages, not three: the answer that found no matching call queued nothing.
  ASSERT_EQ(inbox->got.size(), 2u);
  EXPECT_EQ(inbox->got[0].second, "a");
  EXPECT_EQ(inbox->got[1].second, "b");
}

TEST(ScriptedHost, AutoAnswerRepliesToEveryMatchingCallUntilStopped) {
  Runtime rt;
  ScriptedHost host;
  auto* inbox = GameObject::Create(HostActivity::kReceiverName)->AddComponent<Inbox>();
  // The callback picks the reply from the call's text: "Coins" comes back as callMsg, "refuse" as
  // callFail with "no". Returning nullopt sends nothing and leaves the call unanswered.
  host.AutoAnswer("TestADShowVideo", [](const ScriptedHost::HostCall& c) -> std::optional<ScriptedHost::Reply> {
    if (c.text == "refuse") return ScriptedHost::Reply{"callFail", "no"};
    if (c.text == "silent") return std::nullopt;
    return ScriptedHost::Reply{"callMsg", c.text};
  });
  host.Call("TestADShowVideo", "Coins");
  host.Call("TestADShowVideo", "refuse");
  host.Call("TestADShowVideo", "silent");
  // Stopping affects later calls only. The two replies already queued still arrive with the next
  // frame, while "after" stays unanswered.
  host.StopAutoAnswer("TestADShowVideo");
  host.Call("TestADShowVideo", "after");
  rt.RunFrame(0.016);

  ASSERT_EQ(inbox->got.size(), 2u);
  EXPECT_EQ(inbox->got[0], std::make_pair(std::string("callMsg"), std::string("Coins")));
  EXPECT_EQ(inbox->got[1], std::make_pair(std::string("callFail"), std::string("no")));
  EXPECT_TRUE(host.calls()[0].answered);
  EXPECT_FALSE(host.calls()[2].answered);
  EXPECT_FALSE(host.calls()[3].answered);
}

}  // namespace
