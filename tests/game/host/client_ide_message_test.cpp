/*
 * Checks ClientIdeMessage, the receiver that turns the host's text messages into callbacks and
 * commands. A request made through ClientIdeSystem::Control queues a callback on the receiver, and
 * a later answer serves it, one request per channel answer and the oldest first. Messages nobody
 * asked for go to the handlers in Targets(). Most of the effort goes into bad input: which fields
 * change, whether the request stays queued and what is logged. Other tests cover creating the
 * receiver, a second copy of it and a host that lacks a method.
 */
#include "game/host/client_ide_message.h"

#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "host_fixture.h"

namespace game::testing {
namespace {

using engine::Debug::Capture;

// The eleven configuration fields, for comparing whole configurations at once.
struct Config {
  // The defaults are what the receiver falls back to for a key the answer leaves out, so Config{}
  // is also the expected result of "{}".
  Channel initChannel = Channel::Null;
  std::string mail;
  bool moreGames = false, ysclBtn = false, showMail = false, showAdIcon = false, showLogout = false,
       showExit = false, showSideCard = false;
  Platform platform = Platform::Null;
  int safeSize = 0;
  bool operator==(const Config&) const = default;
};
// The values follow the order in which Config declares its fields, which differs from the
// ChannelObj constructor, where the platform comes second.
Config Of(const ChannelObj& c) {
  return {c.initChannel(), c.mail(),     c.moreGames(),    c.ysclBtn(),  c.showMail(), c.showAdIcon(),
          c.showLogout(),  c.showExit(), c.showSideCard(), c.platform(), c.safeSize()};
}
// gtest finds this operator by argument lookup and uses it to print a readable configuration when
// a comparison fails.
std::ostream& operator<<(std::ostream& os, const Config& c) {
  return os << "{" << ChannelName(c.initChannel) << ", \"" << c.mail << "\", moreGames " << c.moreGames << ", ysclBtn "
            << c.ysclBtn << ", showMail " << c.showMail << ", showAdIcon " << c.showAdIcon << ", showLogout "
            << c.showLogout << ", showExit " << c.showExit << ", showSideCard " << c.showSideCard << ", "
            << PlatformName(c.platform) << ", safeSize " << c.safeSize << "}";
}

const char* kEverythingOn = R"({"channelName": "vivo", "mail": "old@vaulter.example", "moreGames": true,
  "ysclBtn": true, "showMail": true, "showAdIcon": true, "showExit": true, "showLogout": true,
  "platform": "Android", "showSideCard": true, "safeSize": 5})";
// The parsed form of kEverythingOn. The two must change together, since the table checks one
// against the other before each row.
const Config kOn{Channel::vivo, "old@vaulter.example", true, true, true, true, true, true, true, Platform::Android, 5};

TEST_F(HostTest, ChannelAnswersTable) {
  struct Case {
    const char* what;
    std::string answer;
    Config after;
    bool served;
    const char* logged;  // a fragment of the log, naming the offending key
  };
  Config oppoOnly;
  oppoOnly.initChannel = Channel::oppo;
  // The flags are positional, and showLogout comes before showExit here, the other way round from
  // the JSON text of this case. The "true, false" after showAdIcon therefore means logout on and
  // exit off.
  Config full{Channel::huawei_o_rpk, "help@vaulter.example", true, false, true, false, true, false, true,
              Platform::Rpk, 42};
  Config ohter = oppoOnly;
  ohter.platform = Platform::Ohter;
  // A failure at "platform": everything before it is new, "showSideCard" and "safeSize" keep the old values.
  Config failedAtPlatform{Channel::xiaomi, "", false, false, false, false, false, false, true, Platform::Android, 5};
  // The keys read before safeSize are absent and go back to their defaults, while safeSize itself
  // keeps the 5 of kOn because its value is refused.
  Config failedAtSafeSize{Channel::Null, "", false, false, false, false, false, false, false, Platform::Null, 5};
  // Reading stops at ysclBtn, so the channel, the mail and moreGames are already new, and
  // moreGames is false because the answer leaves it out. The rest keeps the values of kOn, even
  // showMail, which the answer sets to false further on.
  Config failedAtYscl = kOn;
  failedAtYscl.initChannel = Channel::douyin;
  failedAtYscl.mail = "m@x";
  failedAtYscl.moreGames = false;
  // channelName is read first, so a failure there leaves the whole old configuration in place.
  Config failedAtChannel = kOn;
  // Digits in quotes choose a member by number: "7" is oppo and "5" is Pc. The same 7 as a bare
  // JSON number is refused in a later row.
  Config byNumber = oppoOnly;
  byNumber.platform = Platform::Pc;

  const Case cases[] = {
      {"only channelName: everything else back to its default", R"({"channelName": "oppo"})", oppoOnly, true, ""},
      {"every key", R"({"channelName": "huawei_o_rpk", "mail": "help@vaulter.example", "moreGames": true,
        "ysclBtn": false, "showMail": true, "showAdIcon": false, "showExit": false, "showLogout": true,
        "platform": "Rpk", "showSideCard": true, "safeSize": 42})", full, true, ""},
      {"empty object resets every field", "{}", Config{}, true, ""},
      {"unknown keys are ignored", R"({"channelName": "oppo", "colour": "red", "safeSize": 0})", oppoOnly, true, ""},
      {"\"Ohter\" is the platform's spelling", R"({"channelName": "oppo", "platform": "Ohter"})", ohter, true, ""},
      {"members by number", R"({"channelName": "7", "platform": "5"})", byNumber, true, ""},
      {"\"Other\" is no platform", R"({"channelName": "xiaomi", "platform": "Other", "safeSize": 9})",
       failedAtPlatform, false, "\"platform\""},
      {"safeSize 1.5", R"({"safeSize": 1.5})", failedAtSafeSize, false, "\"safeSize\""},
      {"safeSize as text", R"({"safeSize": "3"})", failedAtSafeSize, false, "\"safeSize\""},
      {"a flag as quoted text fails in the middle",
       R"({"channelName": "douyin", "mail": "m@x", "ysclBtn": "true", "showMail": false})", failedAtYscl, false,
       "\"ysclBtn\""},
      {"channel names are case-sensitive", R"({"channelName": "OPPO"})", failedAtChannel, false, "\"channelName\""},
      {"channel as a JSON number", R"({"channelName": 7})", failedAtChannel, false, "\"channelName\""},
      {"number of no channel", R"({"channelName": "99"})", failedAtChannel, false, "\"channelName\""},
      {"not JSON", "channel=oppo", kOn, false, "not JSON"},
      {"cut-off JSON", R"({"channelName": "oppo")", kOn, false, "not JSON"},
      {"a JSON array", R"(["oppo"])", kOn, false, "not a JSON object"},
      {"a JSON string", R"("oppo")", kOn, false, "not a JSON object"},
      {"empty text repeats the last configuration", "", kOn, true, "使用默认参数"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops any request an earlier row left behind. It would be served by the wrong answer, and
    // its callback refers to a vector that no longer exists.
    receiver->ActionCh.clear();
    // Each row starts from a configuration with no field at its default, so a field that kept its
    // old value can be told from one that was reset.
    Answer("callChannel", kEverythingOn);
    ASSERT_EQ(Of(receiver->MakeChannelObj()), kOn);

    std::vector<Config> served;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](ChannelObj obj) { served.push_back(Of(obj)); });
    // Opened after the first answer, so only lines caused by the row's own answer are captured.
    Capture log;
    Answer("callChannel", c.answer);
    EXPECT_EQ(Of(receiver->MakeChannelObj()), c.after);
    if (c.served) {
      ASSERT_EQ(served.size(), 1u);
      EXPECT_EQ(served[0], c.after);
      EXPECT_TRUE(receiver->ActionCh.empty());
    } else {
      EXPECT_TRUE(served.empty());
      EXPECT_EQ(receiver->ActionCh.size(), 1u) << "the request stays queued for the next answer";
      // Any valid object will do here. What matters is that the refused answer did not use up the
      // request.
      Answer("callChannel", R"({"safeSize": 1})");
      EXPECT_EQ(served.size(), 1u) << "and the next good answer serves it";
    }
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << "log should mention " << c.logged;
    }
  }
}

TEST_F(HostTest, ThreeRequestsTwoAnswersThenAnEmptyOne) {
  std::vector<std::pair<int, int>> served;  // request, safeSize
  // The callback runs long after the loop, so i is captured by value while the shared list is
  // captured by reference.
  for (int i = 1; i <= 3; ++i)
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&served, i](ChannelObj c) { served.emplace_back(i, c.safeSize()); });
  Answer("callChannel", R"({"safeSize": 11})");
  Answer("callChannel", R"({"safeSize": 22})");
  EXPECT_EQ(served, (std::vector<std::pair<int, int>>{{1, 11}, {2, 22}}));
  EXPECT_EQ(receiver->ActionCh.size(), 1u);
  // Empty text repeats the last configuration, so the third request gets the 22 of the second
  // answer and not the default 0.
  Answer("callChannel", "");
  EXPECT_EQ(served, (std::vector<std::pair<int, int>>{{1, 11}, {2, 22}, {3, 22}}));
}

TEST_F(HostTest, EachChannelCallbackGetsItsOwnRecord) {
  std::vector<ChannelObj> records;
  for (int i = 0; i < 2; ++i) ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](ChannelObj c) { records.push_back(c); });
  Answer("callChannel", R"({"mail": "a@x"})");
  // Changing the first record must touch neither the receiver nor the record built from it for the
  // second request, so both still hold "a@x" below.
  records[0].mail("changed by its owner");
  Answer("callChannel", "");
  EXPECT_EQ(records[1].mail(), "a@x");
  EXPECT_EQ(receiver->mail, "a@x");
}

TEST_F(HostTest, ChannelObjConstructorTakesPlatformSecond) {
  // The flags alternate between true and false, so two neighbouring ones swapped inside the
  // constructor would show up in the comparison.
  ChannelObj c(Channel::wx, Platform::WebGL, "m", true, false, true, false, true, false, true, 7);
  EXPECT_EQ(Of(c), (Config{Channel::wx, "m", true, false, true, false, true, false, true, Platform::WebGL, 7}));
}

TEST_F(HostTest, CreationResetsTheConfigurationKeepsShowExitAndSaysReady) {
  Capture log;
  // The node sets showExit to true before the component comes to life, so the checks below can
  // tell a value that is kept from one that is reset, such as the platform.
  engine::Json node = engine::Json::parse(R"({"name": "Receiver",
      "components": [{"type": "ClientIdeMessage", "showExit": true}]})");
  // The first receiver is the fixture's; destroy it so this one becomes the live one.
  engine::Destroy(receiverObject);
  Frame();
  // Cleared before the new receiver is built, so the one onReady expected below can only be its
  // own.
  host.ClearCalls();
  engine::GameObject* g = engine::InstantiateNode(node, "test receiver", nullptr, false);
  ASSERT_NE(g, nullptr);
  auto* r = g->GetComponent<ClientIdeMessage>();
  EXPECT_EQ(ClientIdeMessage::Instance.get(), r);
  EXPECT_TRUE(log.Contains("赋值自身instance"));
  EXPECT_TRUE(r->showExit);
  EXPECT_EQ(r->platform, Platform::Null);
  EXPECT_EQ(Sent(), (Calls{{"onReady", ""}}));
  // A handle of -1 stands for an object that belongs to no scene, so unloading a scene does not
  // take it along.
  EXPECT_EQ(g->sceneHandle(), -1) << "the receiver survives scene loads";
}

TEST_F(HostTest, ReceiverWorksWhenTheHostLacksOnReady) {
  engine::Destroy(receiverObject);
  Frame();
  // Set before the receiver is created, because onReady goes out while the component is being
  // added.
  host.MissingMethods({"onReady"});
  Capture log;
  ClientIdeMessage* r = nullptr;
  EXPECT_NO_THROW(r = engine::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>());
  EXPECT_TRUE(log.Contains("onReady"));
  bool ok = false;
  // A full request and answer after the failed onReady show that the receiver still went live.
  ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool v) { ok = v; });
  Answer("callMsg", "ok");
  EXPECT_TRUE(ok);
  EXPECT_EQ(ClientIdeMessage::Instance.get(), r);
}

TEST_F(HostTest, SecondReceiverDestroysItselfAndTheFirstKeepsItsCallbacks) {
  std::vector<std::string> ran;
  // Both requests are queued before the second receiver appears, so they would be lost if the copy
  // took over or reset the first one's queues.
  ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool ok) { ran.push_back(ok ? "video yes" : "video no"); });
  ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](ChannelObj) { ran.push_back("channel"); });
  host.ClearCalls();

  Capture log;
  auto* second = engine::GameObject::Create("ClientIdeMessage");
  second->AddComponent<ClientIdeMessage>();
  EXPECT_TRUE(log.Contains("销毁自身"));
  EXPECT_TRUE(Sent().empty()) << "the copy does not say ready again";
  EXPECT_EQ(ClientIdeMessage::Instance.get(), receiver);
  // A Ref turns empty when its object is destroyed, whereas the raw pointer could not be tested
  // after the frame.
  engine::Ref<engine::GameObject> secondRef(second);
  Frame();
  EXPECT_FALSE(secondRef) << "the copy is gone after the frame";

  Answer("callMsg", "ok");
  Answer("callChannel", "");
  EXPECT_EQ(ran, (std::vector<std::string>{"video yes", "channel"}));
}

TEST_F(HostTest, PrivacyTextAndAssetBundlePaths) {
  std::vector<std::string> texts;
  ClientIdeSystem::Control(ClientIde::YsclVal, [&](std::string t) { texts.push_back(t); });
  Capture log;
  Answer("callYSVal", "");
  EXPECT_EQ(texts, std::vector<std::string>{""}) << "an empty text is still handed over";
  EXPECT_TRUE(log.Contains("没有接收到参数"));
  // The first text, though empty, used up the request, so this one finds no callback waiting and
  // the count stays at 1.
  Answer("callYSVal", "again");
  EXPECT_EQ(texts.size(), 1u);

  std::vector<std::vector<std::string>> paths;
  ClientIdeSystem::Control(ClientIde::ABPath, [&](std::vector<std::string> p) { paths.push_back(p); });
  Answer("callAbPath", "not a list");
  EXPECT_TRUE(paths.empty()) << "a garbled list keeps the request waiting";
  EXPECT_TRUE(log.Contains("callAbPath"));
  // Serves the request that the garbled list left waiting, without a new call to Control.
  Answer("callAbPath", R"(["bundles/cars", "bundles/levels"])");
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], (std::vector<std::string>{"bundles/cars", "bundles/levels"}));
}

TEST_F(HostTest, CommandsReachTheirTargetsOrAreIgnored) {
  std::vector<std::string> got;
  // Nothing live yet: ignored, or logged where the host expects a view.
  Capture log;
  for (auto [m, t] : Calls{{"abMask", "1"}, {"callAcceptOperate", "Random props"}, {"IconSetActive", "true"},
                           {"callSHowPP", "jump"}, {"hideNavite", ""}, {"hideIconNavite", ""},
                           {"callNaviteData", R"({"adId": "1"})"}})
    Answer(m, t);
  EXPECT_TRUE(log.Contains("请添加广告预制体"));
  EXPECT_TRUE(log.Contains("请添加ICON广告预制体"));
  EXPECT_TRUE(log.Contains("接受到调用命令================>"));

  auto& t = ClientIdeMessage::Targets();
  t.abMask = [&](const std::string& v) { got.push_back("mask " + v); return true; };
  t.acceptOperate = [&](const std::string& v) { got.push_back("operate " + v); return true; };
  t.iconGroupActive = [&](bool on) { got.push_back(on ? "icons on" : "icons off"); return true; };
  t.privacyPolicy = [&](bool jump) { got.push_back(jump ? "open game" : "privacy scene"); return true; };
  t.showNativeAD = [&](const engine::Json& ad) { got.push_back("native " + ad.value("adId", "")); return true; };
  for (auto [m, txt] : Calls{{"abMask", "1"}, {"callAcceptOperate", "Lucky bag rain"}, {"IconSetActive", "true"},
                             {"IconSetActive", "True"}, {"IconSetActive", ""}, {"callSHowPP", "jump"},
                             {"callSHowPP", ""}, {"callSHowPP", "Jump"}, {"callNaviteData", R"({"adId": "9"})"}})
    Answer(m, txt);
  // The texts are matched exactly. "true" turns the icons on, while "True" and empty text turn
  // them off, and "jump" opens the game, while "Jump" and empty text lead to the privacy scene.
  EXPECT_EQ(got, (std::vector<std::string>{"mask 1", "operate Lucky bag rain", "icons on", "icons off", "icons off",
                                           "open game", "privacy scene", "privacy scene", "native 9"}));
}

TEST_F(HostTest, NativeAdvertisementThatIsNoRecordIsLoggedAndDropped) {
  int shown = 0;
  // The comma counts the call and then returns true. Both handlers share one counter, so 0 at the
  // end means neither was reached.
  ClientIdeMessage::Targets().showNativeAD = [&](const engine::Json&) { return ++shown, true; };
  ClientIdeMessage::Targets().showIconNativeAD = [&](const engine::Json&) { return ++shown, true; };
  struct Case {
    const char* method;
    const char* text;
    const char* logged;
  };
  // Text that does not parse is logged as a failed load, with separate wording for the icon. "[1,
  // 2]" parses but is no object, so it is refused with a different message.
  const Case cases[] = {
      {"callNaviteData", "", "原生加载失败"},
      {"callNaviteData", "<html>", "原生加载失败"},
      {"callNaviteData", "[1, 2]", "not a JSON object"},
      {"callIconNaviteData", "", "原生ICON加载失败"},
      {"callIconNaviteData", "{broken", "原生ICON加载失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.text);
    Capture log;
    Answer(c.method, c.text);
    EXPECT_TRUE(log.Contains(c.logged));
  }
  EXPECT_EQ(shown, 0);
}


// What a broken host may send: each answer is refused with a short log line naming what is wrong, the game goes on, and
// the waiting channel request stays queued for the next good answer (the video, which has a failure, is served).
TEST_F(HostTest, HostileAnswersAreRefusedWithoutHarm) {
  struct Case {
    const char* what;
    std::string answer;
    const char* logged;
  };
  // Each row breaks a different limit. 1e999 is beyond the largest double, about 1.8e308. Ten
  // mebibytes of mail far exceed 262144 bytes, which is 256 KiB. 18446744073709551615 is 2^64 - 1,
  // which fits an unsigned 64-bit number but no int.
  const Case cases[] = {
      {"nested a hundred thousand deep", std::string(100000, '['), "nested deeper than 16 levels"},
      {"objects nested deep", [] {
         // The braces are left open. The expected message names the depth and not broken JSON, so
         // the text is refused on the way down, before its missing end matters.
         std::string s;
         for (int i = 0; i < 50000; ++i) s += "{\"a\":";
         return s;
       }(), "nested deeper than 16 levels"},
      {"a number no double holds", R"({"safeSize": 1e999})", "safeSize: the number 1e999 is out of range"},
      {"a huge answer", "{\"mail\": \"" + std::string(10 << 20, 'm') + "\"}", "more than the 262144 allowed"},
      {"a safe size beyond every int", R"({"safeSize": 18446744073709551615})", "is out of range"},
  };
  int served = 0;
  ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](ChannelObj c) {
    ++served;
    // Only the last answer carries 7, so a callback run by one of the refused answers would fail
    // here as well as in the count.
    EXPECT_EQ(c.safeSize(), 7);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Capture log;
    Answer("callChannel", c.answer);
    EXPECT_TRUE(log.Contains(c.logged));
    for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 1000u) << "the answer is not copied whole";
    EXPECT_EQ(served, 0);
    EXPECT_EQ(receiver->ActionCh.size(), 1u);
  }
  Answer("callChannel", R"({"safeSize": 7})");
  EXPECT_EQ(served, 1) << "the request waited for the good answer";

  // A failure of a video as long as a film: logged in a few words, the video resolved.
  std::vector<bool> results;
  ClientIdeSystem::Control(ClientIde::Video, "Coins", false, [&](bool ok) { results.push_back(ok); });
  Capture log;
  // At 100 MiB this is far above the size limit for channel answers, yet a failure must still
  // resolve the waiting video with false. Refusing it unread would leave the player's request
  // hanging.
  Answer("callFail", std::string(100 << 20, 'f'));
  EXPECT_EQ(results, std::vector<bool>{false});
  ASSERT_TRUE(log.Contains("err："));
  for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 300u);

  // Nothing is checked after these two calls: they pass by returning, since an escaping exception
  // or an exhausted stack would fail the test. They send the deep nesting and the oversized number
  // through two other messages.
  Answer("callAbPath", std::string(100000, '['));
  Answer("callNaviteData", R"({"a": 1e999})");
}

}  // namespace
}  // namespace game::testing
