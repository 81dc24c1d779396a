/*
 * Sends requests to a scripted host through ClientIdeSystem, AdShow and AdShowBtn, then checks the
 * calls that reach the host, the callback slot each one fills on ClientIdeMessage, and the log
 * line. Replies travel the other way: a test scripts an answer, a frame delivers it to the
 * receiver, and the receiver runs the stored callback. Video requests share one slot, where a
 * newer request replaces the older, while channel requests wait in a bounded queue served from the
 * front. Host and receiver keep their state through a whole test, so table tests empty the slots
 * they use between rows.
 */
#include "game/host/client_ide_system.h"

#include "game/host/ad_show.h"
#include "game/host/ad_show_btn.h"
#include "game/host/client_ide.h"
#include "game/host/language.h"
#include "host_fixture.h"

namespace game::testing {
namespace {

using engine::Debug::Capture;

enum class Slot { None, Video, Channel, Paths, Text };

// Which slot of the receiver holds something after the request.
Slot FilledSlot(const ClientIdeMessage& r) {
  // The first filled field wins, so a receiver with two filled slots reports just the earlier one.
  // The answer is meaningful only if the slots were empty before the request.
  if (r.Action) return Slot::Video;
  if (!r.ActionCh.empty()) return Slot::Channel;
  if (r.ActionAb) return Slot::Paths;
  if (r.ActionString) return Slot::Text;
  return Slot::None;
}

TEST_F(HostTest, EveryPlacementAndControlOverloadSendsItsMethodAndParameter) {
  // These four differ in parameter type alone, and that type picks the Control overload: the same
  // call shape, a name and a callback, lands in the channel slot with onChannel and in the paths
  // slot with onPaths.
  auto onBool = [](bool) {};
  auto onChannel = [](ChannelObj) {};
  auto onPaths = [](std::vector<std::string>) {};
  auto onText = [](std::string) {};
  struct Case {
    const char* what;
    std::function<void()> call;
    Calls sent;
    Slot slot;
    const char* colour;  // of the first log line
  };
  // The colour follows the callback: rows that expect a channel, paths or text slot expect
  // "#fbff00", the others "#005aff". A placement may send more than one call: AdPause must send
  // ADShowNative with "101" and then TestADInterstitial with an empty parameter. Passing nullptr
  // to AdQuitFrom or AdIsOppo still leaves an entry in the channel queue.
  const Case cases[] = {
      // Control overloads.
      {"Control(name)", [] { ClientIdeSystem::Control("onReady"); }, {{"onReady", ""}}, Slot::None, "#005aff"},
      {"Control(name, true)", [] { ClientIdeSystem::Control("ADShowNative", true); }, {{"TestADShowNative", ""}},
       Slot::None, "#005aff"},
      {"Control(name, false)", [] { ClientIdeSystem::Control("ADShowNative", false); }, {{"ADShowNative", ""}},
       Slot::None, "#005aff"},
      {"Control(name, parameter)", [] { ClientIdeSystem::Control("ADShowNative", "101"); }, {{"ADShowNative", "101"}},
       Slot::None, "#005aff"},
      {"Control(name, parameter, test)", [] { ClientIdeSystem::Control("ADShowNative", "103", true); },
       {{"TestADShowNative", "103"}}, Slot::None, "#005aff"},
      {"Control(name, index)", [] { ClientIdeSystem::Control("onReqOperate", 3); }, {{"onReqOperate", "3"}},
       Slot::None, "#005aff"},
      {"Control(name, parameter, bool callback)", [&] { ClientIdeSystem::Control("ADShowVideo", "Coins", onBool); },
       {{"ADShowVideo", "Coins"}}, Slot::Video, "#005aff"},
      {"Control(name, parameter, test, bool callback)",
       [&] { ClientIdeSystem::Control("ADShowVideo", "Coins", true, onBool); }, {{"TestADShowVideo", "Coins"}},
       Slot::Video, "#005aff"},
      {"bool callback on a name that is no video is not kept",
       [&] { ClientIdeSystem::Control("ADShowNative", "101", onBool); }, {{"ADShowNative", "101"}}, Slot::None,
       "#005aff"},
      {"Control(name, channel callback)", [&] { ClientIdeSystem::Control("onChannelInfo", onChannel); },
       {{"onChannelInfo", ""}}, Slot::Channel, "#fbff00"},
      {"Control(name, parameter, channel callback)",
       [&] { ClientIdeSystem::Control("onChannelInfo", "x", onChannel); }, {{"onChannelInfo", "x"}}, Slot::Channel,
       "#fbff00"},
      {"Control(name, paths callback)", [&] { ClientIdeSystem::Control("onAbPath", onPaths); }, {{"onAbPath", ""}},
       Slot::Paths, "#fbff00"},
      {"Control(name, text callback)", [&] { ClientIdeSystem::Control("YinSiZhengCeVal", onText); },
       {{"YinSiZhengCeVal", ""}}, Slot::Text, "#fbff00"},
      // Placements.
      {"AdCom", AdShow::AdCom, {{"ADShowNative", "101"}}, Slot::None, "#005aff"},
      {"AdPause", AdShow::AdPause, {{"ADShowNative", "101"}, {"TestADInterstitial", ""}}, Slot::None, "#005aff"},
      {"AdLoad", AdShow::AdLoad, {{"ADShowNative", "102"}}, Slot::None, "#005aff"},
      {"AdLoadEnd", AdShow::AdLoadEnd, {{"ADShowNative", "144"}}, Slot::None, "#005aff"},
      {"AdWin", AdShow::AdWin, {{"TestADShowNative", "103"}}, Slot::None, "#005aff"},
      {"AdLost", AdShow::AdLost, {{"TestADShowNative", "104"}}, Slot::None, "#005aff"},
      {"AdLevelChoose", AdShow::AdLevelChoose, {{"ADShowNative", "105"}}, Slot::None, "#005aff"},
      {"AdHome", AdShow::AdHome, {{"ADShowNative", "106"}}, Slot::None, "#005aff"},
      {"AdOther", AdShow::AdOther, {{"ADShowNative", "107"}}, Slot::None, "#005aff"},
      {"AdInGame", AdShow::AdInGame, {{"ADShowNative", "108"}}, Slot::None, "#005aff"},
      {"AdInGamePause", AdShow::AdInGamePause, {{"ADShowNative", "109"}}, Slot::None, "#005aff"},
      {"AdStartToGame", AdShow::AdStartToGame, {{"ADShowNative", "110"}}, Slot::None, "#005aff"},
      {"AdQuit", AdShow::AdQuit, {{"ADShowQuit", ""}}, Slot::None, "#005aff"},
      {"AdLogout", AdShow::AdLogout, {{"onLogout", ""}}, Slot::None, "#005aff"},
      {"AdYscl", AdShow::AdYscl, {{"YinSiZhengCe", ""}}, Slot::None, "#005aff"},
      {"AdMore", AdShow::AdMore, {{"ADShowMoreExciting", ""}}, Slot::None, "#005aff"},
      {"AdSideBar", AdShow::AdSideBar, {{"onShowSideCardView", ""}}, Slot::None, "#005aff"},
      {"AdVibLong", AdShow::AdVibLong, {{"onVibrateLong", ""}}, Slot::None, "#005aff"},
      {"AdVibShort", AdShow::AdVibShort, {{"onVibrateShort", ""}}, Slot::None, "#005aff"},
      {"AdAlert in English", [] { AdShow::AdAlert("观看完整视频才能获得奖励!", "Watch the full video to get rewarded!"); },
       {{"ADShowAlert", "Watch the full video to get rewarded!"}}, Slot::None, "#005aff"},
      {"AdAlert in Chinese",
       [] {
         // AdAlert takes the Chinese text first and the English second, and sends the one for the
         // current language. That language is global state, so it goes back to English for the
         // rows after this one.
         CurrentLanguage::value = Language::Chinese;
         AdShow::AdAlert("观看完整视频才能获得奖励!", "Watch the full video to get rewarded!");
         CurrentLanguage::value = Language::English;
       },
       {{"ADShowAlert", "观看完整视频才能获得奖励!"}}, Slot::None, "#005aff"},
      {"AdQuitFrom asks for the channel", [] { AdShow::AdQuitFrom(nullptr); }, {{"onChannelInfo", ""}},
       Slot::Channel, "#fbff00"},
      {"AdIsOppo asks for the channel", [] { AdShow::AdIsOppo(nullptr); }, {{"onChannelInfo", ""}}, Slot::Channel,
       "#fbff00"},
      // Button-bound placements.
      {"show_01", [this] { receiverObject->AddComponent<AdShowBtn>()->show_01(); }, {{"ADShowNative", "101"}},
       Slot::None, "#005aff"},
      {"show_05", [this] { receiverObject->AddComponent<AdShowBtn>()->show_05(); }, {{"ADShowNative", "105"}},
       Slot::None, "#005aff"},
      {"show_06", [this] { receiverObject->AddComponent<AdShowBtn>()->show_06(); }, {{"ADShowNative", "106"}},
       Slot::None, "#005aff"},
      {"show_08", [this] { receiverObject->AddComponent<AdShowBtn>()->show_08(); }, {{"ADShowNative", "108"}},
       Slot::None, "#005aff"},
      {"show_09", [this] { receiverObject->AddComponent<AdShowBtn>()->show_09(); }, {{"ADShowNative", "109"}},
       Slot::None, "#005aff"},
      {"showPause", [this] { receiverObject->AddComponent<AdShowBtn>()->showPause(); },
       {{"ADShowNative", "101"}, {"TestADShowNative", "101"}}, Slot::None, "#005aff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without these resets the calls and callbacks of earlier rows would leak into the comparisons
    // below; ActionCh, for one, gains an entry from each channel row.
    host.ClearCalls();
    receiver->Action = nullptr;
    receiver->ActionCh.clear();
    receiver->ActionAb = nullptr;
    receiver->ActionString = nullptr;
    Capture log;
    c.call();
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(FilledSlot(*receiver), c.slot);
    ASSERT_FALSE(log.lines().empty());
    // Only the first call's log line is checked; the second call of AdPause or showPause is
    // covered by the Sent() comparison alone.
    const auto& [method, parameter] = c.sent.front();
    // A text request logs a fixed Chinese caption in place of its parameter, so the
    // YinSiZhengCeVal row sends "" and yet expects the caption after "parame:". Other rows log the
    // parameter itself, for example "Cell: ADShowNative , parame: 101".
    std::string expected = std::string("<color=") + c.colour + "> ============== Cell: " + method + " , parame: " +
                           (c.slot == Slot::Text ? "隐私政策内容" : parameter) + " ============ </color>";
    EXPECT_TRUE(log.Contains(expected)) << "missing log line: " << expected;
  }
}

TEST_F(HostTest, TestFormPrefixesTheNameOnlyWhenTheFlagIsSet) {
  EXPECT_EQ(ClientIdeSystem::TestForm("ADShowVideo", true), "TestADShowVideo");
  EXPECT_EQ(ClientIdeSystem::TestForm("ADShowNative", true), "TestADShowNative");
  EXPECT_EQ(ClientIdeSystem::TestForm("ADShowNative", false), "ADShowNative");
  ClientIdeSystem::Control(ClientIde::Video, "Random props", false, [](bool) {});
  ClientIdeSystem::Control(ClientIde::Video, "Brawns", true, [](bool) {});
  EXPECT_EQ(Sent(), (Calls{{"ADShowVideo", "Random props"}, {"TestADShowVideo", "Brawns"}}));
}

// ---- The rewarded-video contract ----

TEST_F(HostTest, VideoCallbackRunsOnceWithTheResult) {
  std::vector<bool> results;
  ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool ok) { results.push_back(ok); });
  ASSERT_EQ(Sent(), (Calls{{"TestADShowVideo", "Coins"}}));
  EXPECT_TRUE(results.empty()) << "the answer comes later, never inside the request";

  // Uses the host's own two-step form rather than the fixture's Answer, which runs a frame itself
  // and would hide the moment between sending and delivery.
  host.Answer(*host.Last(), "callMsg", "ok");
  EXPECT_TRUE(results.empty()) << "answers are delivered between frames";
  Frame();
  EXPECT_EQ(results, std::vector<bool>{true});

  // The first success emptied the slot, so neither a repeated success nor a late failure finds a
  // callback; a slot still filled would make results grow past one entry.
  Answer("callMsg", "ok");
  Answer("callFail", "late");
  EXPECT_EQ(results, std::vector<bool>{true}) << "a resolved video is never resolved again";
}

// The two answers treat empty text differently: callMsg needs text to count as success, whereas
// callFail resolves with false whatever it carries. In the fourth row callMsg "" is passed over
// and the following callFail "" gives the single false.
TEST_F(HostTest, VideoAnswersTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> answers;
    std::vector<bool> results;
  };
  const Case cases[] = {
      {"success", {{"callMsg", "1"}}, {true}},
      {"failure", {{"callFail", "closed"}}, {false}},
      {"callMsg with empty text runs nothing", {{"callMsg", ""}}, {}},
      {"empty callMsg keeps it waiting for the failure", {{"callMsg", ""}, {"callFail", ""}}, {false}},
      {"failure with empty text still resolves", {{"callFail", ""}}, {false}},
      {"first answer wins", {{"callFail", "x"}, {"callMsg", "ok"}}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bool> results;
    ClientIdeSystem::Control(ClientIde::Video, "sign", true, [&](bool ok) { results.push_back(ok); });
    for (auto& [m, t] : c.answers) Answer(m, t);
    EXPECT_EQ(results, c.results);
    // The row that sends only an empty callMsg leaves its callback waiting with a reference to
    // this pass's results, so it is dropped before that vector goes out of scope.
    receiver->Action = nullptr;
  }
}

TEST_F(HostTest, NewVideoRequestReplacesTheWaitingOne) {
  std::vector<std::string> ran;
  ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool) { ran.push_back("first"); });
  ClientIdeSystem::Control(ClientIde::Video, "Brawns", true, [&](bool) { ran.push_back("second"); });
  // The first answer goes to the newer callback and empties the slot, so the second finds nothing.
  // The replaced callback is dropped without hearing anything, not even false.
  Answer("callMsg", "ok");
  Answer("callMsg", "ok");
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(HostTest, VideoRequestWithoutCallbackEmptiesTheSlotButOtherNamesLeaveIt) {
  bool ran = false;
  ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool) { ran = true; });
  AdShow::AdCom();
  ClientIdeSystem::Control("ADShowNative", "101", [&](bool) {});
  ASSERT_TRUE(receiver->Action) << "placements do not touch the waiting video";
  // The full method name is given here, prefix included, and the null callback replaces the one
  // that was waiting, so the later success has nothing to run.
  ClientIdeSystem::IS_VESTA_CLIENT("TestADShowVideo", "Coins", nullptr);
  EXPECT_FALSE(receiver->Action);
  Answer("callMsg", "ok");
  EXPECT_FALSE(ran);
}

// Guards the order inside the receiver: the slot has to be emptied before the callback runs.
// Emptying it afterwards would erase the request made by the callback, and the following callFail
// would leave second empty instead of holding one false.
TEST_F(HostTest, CallbackThatAsksForAnotherVideoKeepsItsNewRequest) {
  std::vector<bool> second;
  ClientIdeSystem::Control(ClientIde::Video, "Draws", true, [&](bool) {
    ClientIdeSystem::Control(ClientIde::Video, "Draws", true, [&](bool ok) { second.push_back(ok); });
  });
  Answer("callMsg", "ok");
  ASSERT_TRUE(receiver->Action) << "the request made inside the callback must still be waiting";
  Answer("callFail", "no");
  EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(HostTest, HostWithoutTheMethodThrowsAndTheCallbackStaysInItsSlot) {
  host.MissingMethods({"TestADShowVideo", "onChannelInfo"});
  bool ran = false;
  EXPECT_THROW(ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool) { ran = true; }),
               engine::HostCallError);
  EXPECT_THROW(ClientIdeSystem::Control(ClientIde::ChannelInfo, [](ChannelObj) {}), engine::HostCallError);
  // Both callbacks were stored before the host call threw, and the exception does not roll that
  // back. A caller that catches it can still have its callback run by a later answer, as callMsg
  // does here.
  EXPECT_TRUE(receiver->Action);
  EXPECT_EQ(receiver->ActionCh.size(), 1u);
  Answer("callMsg", "ok");
  EXPECT_TRUE(ran);
}

TEST_F(HostTest, RequestWithoutReceiverStillReachesTheHostAndSaysTheAnswerIsLost) {
  // The destruction takes hold with the frame, after which Instance is empty and the request has
  // no place to keep its callback.
  engine::Destroy(receiverObject);
  Frame();
  ASSERT_FALSE(ClientIdeMessage::Instance);
  Capture log;
  ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [](bool) {});
  EXPECT_EQ(Sent(), (Calls{{"TestADShowVideo", "Coins"}}));
  EXPECT_TRUE(log.Contains("no ClientIdeMessage receiver"));
  EXPECT_TRUE(log.Contains("TestADShowVideo"));
}

// ---- Channel requests ----

TEST_F(HostTest, ChannelRequestsAreServedOldestFirstOnePerAnswer) {
  std::vector<std::pair<std::string, int>> served;
  for (const char* who : {"first", "second"})
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&served, who](ChannelObj c) { served.emplace_back(who, c.safeSize()); });

  // The oldest request is taken off the queue and reads the value of the answer that serves it:
  // "first" sees 10, "second" sees 20.
  Answer("callChannel", R"({"safeSize": 10})");
  EXPECT_EQ(served, (std::vector<std::pair<std::string, int>>{{"first", 10}})) << "one answer serves one request";
  Answer("callChannel", R"({"safeSize": 20})");
  EXPECT_EQ(served, (std::vector<std::pair<std::string, int>>{{"first", 10}, {"second", 20}}));
  Answer("callChannel", R"({"safeSize": 30})");
  EXPECT_EQ(served.size(), 2u) << "with nobody waiting an answer only updates the configuration";
  EXPECT_EQ(receiver->safeSize, 30);
}


TEST_F(HostTest, ChannelRequestsAHostNeverAnswersStopPilingUp) {
  std::vector<int> served;
  engine::Debug::Capture log;
  for (int i = 0; i < 1000; ++i) ClientIdeSystem::Control(ClientIde::ChannelInfo, [&served, i](ChannelObj) { served.push_back(i); });
  EXPECT_EQ(receiver->ActionCh.size(), ClientIdeMessage::kMaxWaitingChannelRequests);
  EXPECT_TRUE(log.Contains("the oldest is dropped unanswered"));
  // The newest requests are the ones still waiting, in order.
  for (size_t i = 0; i < 3; ++i) Answer("callChannel", "");
  // Of requests 0 to 999 the last 64 remain, so 936 were dropped and the oldest one left is number
  // 936. Empty answers still serve one request each, giving 936, 937 and 938; changing the limit
  // changes these numbers.
  EXPECT_EQ(served, (std::vector<int>{936, 937, 938}));
}

}  // namespace
}  // namespace game::testing
