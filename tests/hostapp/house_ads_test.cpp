// The desktop host's own native adverts: when it sends them, what they hold, and that their pictures are served.
#include "hostapp/house_ads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/core.h"
#include "engine/net/web_pictures.h"
#include "game/host/mirvel_navite_ad_data.h"
#include "hostapp/desktop_host.h"

namespace hostapp {
namespace {

class AdReceiver : public engine::Component {
 public:
  std::vector<std::pair<std::string, std::string>> got;
  void Awake() override {
    for (const char* m : {"callNaviteData", "hideNavite", "callIconNaviteData", "hideIconNavite", "callSHowPP", "callAbPath"})
      RegisterMessage(m, [this, m](const std::string& t) { got.emplace_back(m, t); });
  }
  // Just the message names, in order of arrival, for comparison with a Sent list. The texts stay
  // in got.
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (auto& [m, t] : got) out.push_back(m);
    return out;
  }
};

class HouseAdsTest : public ::testing::Test {
 protected:
  HouseAdsTest() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    receiver = engine::GameObject::Create("ClientIdeMessage")->AddComponent<AdReceiver>();
    // A short pause with a known length; the first test steps over it with 10.1 seconds.
    host.cardPause = 10;
  }
  /// What the host sent back for `method(text)`, delivered by one frame.
  std::vector<std::string> After(const std::string& method, const std::string& text) {
    // Cleared first, so the result belongs to this call alone. The texts remain until the next
    // After, which is why a test can pass got[0].second to Record straight afterwards.
    receiver->got.clear();
    host.OnCall(method, text);
    rt.RunFrame(1.0 / 60);
    return receiver->Methods();
  }
  game::MirvelNaviteAdData Record(const std::string& json) {
    std::string error;
    auto r = game::ReadNativeAdData(engine::Json::parse(json), &error);
    EXPECT_TRUE(r) << error;
    // EXPECT notes a failure but does not stop, so a record is still needed here. An empty one is
    // returned when reading failed.
    return r.value_or(game::MirvelNaviteAdData{});
  }

  // Declared before the host, so the runtime is built first and destroyed last.
  engine::Runtime rt;
  HouseAds host;
  AdReceiver* receiver = nullptr;
};

using Sent = std::vector<std::string>;

TEST_F(HouseAdsTest, ACardAfterTheHubPlacementThenAPauseAfterItGoes) {
  EXPECT_EQ(After("ADShowNative", "106"), Sent{}) << "the player first gets a moment with the hub";
  // Until this much time has passed, even the hub's placement 106 brings nothing, as the line
  // above checks.
  rt.Advance(host.firstCardDelay, 1.0 / 60);
  EXPECT_EQ(After("ADShowNative", "101"), Sent{}) << "a shop's placement brings no card";
  EXPECT_EQ(After("ADShowNative", "106"), Sent{"callNaviteData"});
  // Kept to compare with the next card, since the second one must be a different advert.
  const std::string first = Record(receiver->got[0].second).adList.at(0).adId;
  EXPECT_EQ(After("ADShowNative", "106"), Sent{}) << "one card at a time";
  EXPECT_EQ(After("ADShowNative", "101"), Sent{"hideNavite"}) << "a shop opened over the hub takes it down";
  EXPECT_EQ(After("ADShowNative", "110"), Sent{}) << "already down";
  EXPECT_EQ(After("ADShowNative", "106"), Sent{}) << "not again before the pause";
  // Just over the 10 seconds set in the fixture. The call below uses the TestADShowNative name,
  // which must bring a card just as ADShowNative does.
  rt.Advance(10.1, 1.0 / 60);
  EXPECT_EQ(After("TestADShowNative", "106"), Sent{"callNaviteData"});
  EXPECT_NE(Record(receiver->got[0].second).adList.at(0).adId, first) << "the cards take turns";
  // The player's close is reported; the pause starts from it.
  EXPECT_EQ(After("reportAdclose", "house-x"), Sent{});
  // A report is stored as the method name, a space and the text.
  EXPECT_EQ(host.reports().back(), "reportAdclose house-x");
  EXPECT_EQ(After("ADShowNative", "106"), Sent{});
  EXPECT_EQ(After("showIconNavtive", "0_100"), Sent{"callIconNaviteData"});
  // The icon card steps aside for whatever opens over the hub and comes back with it, until the player closes it.
  EXPECT_EQ(After("ADShowNative", "110"), Sent{"hideIconNavite"});
  EXPECT_EQ(After("ADShowNative", "106"), Sent{"callIconNaviteData"});
  // From here the icon card is gone for good: the shop's placement has nothing to hide, and the
  // return to the hub does not bring it back.
  EXPECT_EQ(After("icon_reportAdclose", "house-icon-car-shop"), Sent{});
  EXPECT_EQ(After("ADShowNative", "101"), Sent{});
  EXPECT_EQ(After("ADShowNative", "106"), Sent{});
}

TEST_F(HouseAdsTest, EveryCardIsAFullRecordWhosePicturesAreServed) {
  engine::WebPictures pictures;
  int fetched = 0, failed = 0;
  for (size_t i = 0; i < host.cardCount(); ++i) {
    // The record goes through text and the game's own reader, as it would when sent as a message.
    game::MirvelNaviteAdData card = Record(host.CardRecord(i).dump());
    SCOPED_TRACE(card.adList.at(0).adId);
    EXPECT_EQ(card.code, 200);
    const game::MirvelNaviteAdItem& a = card.adList.at(0);
    EXPECT_FALSE(a.title.empty());
    EXPECT_FALSE(a.clickBtnTxt.empty());
    EXPECT_FALSE(a.imgUrlList.empty());
    EXPECT_GT(card.config.closeBtnWidth, 0);
    for (const std::string& url : a.imgUrlList) {
      // rfind with position 0 tests whether the address starts with this text: the pictures must
      // come from this machine.
      EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
      // The callback holds references to local counters, so the loop below waits for the results
      // before they are read.
      pictures.Fetch(url, [&](engine::WebPictures::Result r) { r.sprite ? ++fetched : ++failed; });
    }
  }
  // Ten seconds of real time, not of simulated frames, bound the wait. If it runs out, the loop
  // ends and the checks below run with what has arrived.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pictures.pending() && std::chrono::steady_clock::now() < until) {
    pictures.DeliverFinished();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(failed, 0);
  // At least one picture per card; a card may have several, so the count can be higher.
  EXPECT_GE(fetched, static_cast<int>(host.cardCount()));

  game::MirvelNaviteAdData icon = Record(host.IconRecord("0_100").dump());
  EXPECT_EQ(icon.icon.type, 1) << "the icon card, whose close button the player sees";
  EXPECT_EQ(icon.icon.horizontal, "left");
  // The 100 after the underscore in the placement is added to the host's own 40, which gives 140.
  EXPECT_EQ(icon.icon.vertical_num, 140) << "the vertical offset of the placement is added";
}

TEST_F(HouseAdsTest, OnlyTheInterfacePicturesAreServed) {
  engine::WebPictures pictures;
  std::vector<std::string> errors;
  const std::string base = host.PictureUrl("UI/Sprites/logo/app_icon.png");
  // Cuts the address before "/UI/", leaving scheme, host and port, so that other paths can be
  // asked of the same server.
  const std::string root = base.substr(0, base.find("/UI/"));
  // In turn: a file outside the sprites, a file among them that is no picture, a path whose %2e%2e
  // decodes to ".." and leads out of the folder, and a picture that does not exist.
  for (const char* path : {"/levels/level1.json", "/UI/Sprites/README.md", "/UI/Sprites/%2e%2e/MainPanel.json",
                           "/UI/Sprites/nothing.png"})
    pictures.Fetch(root + path, [&](engine::WebPictures::Result r) { errors.push_back(r.error); });
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pictures.pending() && std::chrono::steady_clock::now() < until) {
    pictures.DeliverFinished();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The four answers are alike, so the order in which they arrive does not matter.
  EXPECT_EQ(errors, std::vector<std::string>(4, "HTTP status 404"));
}

TEST_F(HouseAdsTest, TheDesktopHostAsksForConsentOnlyWhenSomeoneCanAnswer) {
  for (bool ask : {true, false}) {
    DesktopHost::Settings s;
    s.configPath = "/nonexistent/vaulter-host.json";
    s.askConsent = ask;
    // A fresh host for each setting, so the first round's consent request cannot affect the
    // second.
    DesktopHost desktop(s);
    receiver->got.clear();
    desktop.Call("onReady", "");
    rt.RunFrame(1.0 / 60);
    EXPECT_EQ(receiver->Methods(), ask ? Sent{"callSHowPP"} : Sent{});
    if (ask) EXPECT_NE(receiver->got[0].second, "jump");
  }
}

}  // namespace
}  // namespace hostapp
