// The hub: first start, the stamina clock and refill, its buttons.
#include "game/panels/main_panel.h"

#include <filesystem>
#include <fstream>

#include "engine/core/file_util.h"
#include "engine/ui/image.h"
#include "game/panels/level_panel.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

using engine::DateTime;

// Tests the stamina clock by placing the last grant relative to the fixture's start time and then
// moving the clock with StandAt. A point is due only when more than 300 s have passed since the
// stored grant time, and a grant moves that time to the present.
class MainPanelTest : public PanelTest {
 protected:
  /// The hub open with `brawns` stamina and the last grant `sinceGrant` seconds before `start`.
  MainPanel* HubWith(int brawns, double sinceGrant) {
    // Opened first on purpose: a first start fills stamina to 10 and writes a grant time, which
    // would overwrite the values set below.
    MainPanel* hub = Open<MainPanel>();
    BrawnManager& bm = BrawnManager::Instance();
    bm.Brawns(brawns);
    // With an argument GetBrawnsTime stores the grant time, without one it returns it. A negative
    // sinceGrant puts the grant in the future.
    bm.GetBrawnsTime(start.AddSeconds(-sinceGrant).ToString());
    return hub;
  }
  static int Brawns() { return BrawnManager::Instance().Brawns(); }
  static std::string GrantTime() { return BrawnManager::Instance().GetBrawnsTime(); }
};

TEST_F(MainPanelTest, FirstStartFillsStaminaUnlocksLevelOneAndGivesTheFirstGun) {
  MainPanel* hub = Open<MainPanel>();
  EXPECT_EQ(hub->brawns->text, "10/10");
  EXPECT_EQ(hub->coins->text, "0");
  // The countdown is hidden while stamina is full, as nothing is being waited for.
  EXPECT_FALSE(hub->brawnsTime->gameObject().activeSelf());
  EXPECT_EQ(BrawnManager::Instance().Levels(), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstKestraValue"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("KestraShootGun0"), 1);
  EXPECT_TRUE(DateTime::TryParse(GrantTime()).has_value());
  // Written to disk at once.
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstKestraValue"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Brawns"), 10);
}

TEST_F(MainPanelTest, LaterStartsKeepTheWallet) {
  // The stored values must be in place before the hub opens, because it decides at that point
  // whether this is a first start.
  engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
  engine::PlayerPrefs::SetInt("Brawns", 3);
  engine::PlayerPrefs::SetInt("TarnoCoins", 2500);
  engine::PlayerPrefs::SetInt("KestraLevels", 4);
  engine::PlayerPrefs::SetString("BrawnsTime", start.ToString());
  MainPanel* hub = Open<MainPanel>();
  EXPECT_EQ(hub->brawns->text, "3/10");
  EXPECT_EQ(hub->coins->text, "2500");
  EXPECT_TRUE(hub->brawnsTime->gameObject().activeSelf());
  EXPECT_EQ(BrawnManager::Instance().Levels(), 4);
  // The free gun belongs to the first start alone, so a later start must not hand it out.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("KestraShootGun0"), 0);
}

TEST_F(MainPanelTest, RefillNeedsStrictlyMoreThanTheInterval) {
  MainPanel* hub = HubWith(5, 300);
  // The grant is exactly 300 s old here, which is not enough; one second later it is 301 s old,
  // stamina goes from 5 to 6 and the grant time becomes that moment.
  StandAt(start);
  EXPECT_EQ(Brawns(), 5);  // exactly 300 s: nothing yet
  EXPECT_EQ(hub->brawnsTime->text, "5:0");
  StandAt(start.AddSeconds(1));
  EXPECT_EQ(Brawns(), 6);
  EXPECT_EQ(hub->brawns->text, "6/10");
  EXPECT_EQ(GrantTime(), start.AddSeconds(1).ToString());
  // A further update at the same moment measures from the new grant time, so the age shown is 0.
  StandAt(start.AddSeconds(1));
  EXPECT_EQ(hub->brawnsTime->text, "0:0");  // the clock starts again
}

TEST_F(MainPanelTest, After599SecondsOnePointAndTheNextNeedsAFullInterval) {
  HubWith(5, 599);
  // 599 s hold one whole interval, so one point is added and the count restarts at the present. If
  // the other 299 s were kept, the next point would come after 2 s instead of 301.
  StandAt(start);
  EXPECT_EQ(Brawns(), 6);
  EXPECT_EQ(GrantTime(), start.ToString());  // the 299 s beyond the interval are dropped
  StandAt(start.AddSeconds(300));
  EXPECT_EQ(Brawns(), 6);
  StandAt(start.AddSeconds(301));
  EXPECT_EQ(Brawns(), 7);
}

TEST_F(MainPanelTest, AtTheMaximumTheGrantTimeKeepsRenewing) {
  MainPanel* hub = HubWith(10, 301);
  StandAt(start);
  EXPECT_EQ(Brawns(), 10);
  // No point can be added at 10, yet the grant time still moves forward, so time spent at full
  // stamina is not saved up.
  EXPECT_EQ(GrantTime(), start.ToString());
  EXPECT_FALSE(hub->brawnsTime->gameObject().activeSelf());
  // A point spent 200 s after that renewal comes back 100 s later, not 300 s later.
  StandAt(start.AddSeconds(200));
  BrawnManager::Instance().Brawns(9);
  // Setting the wallet does not redraw the hub; this call updates the text and brings the
  // countdown back.
  hub->ChangeBrawn();
  EXPECT_TRUE(hub->brawnsTime->gameObject().activeSelf());
  StandAt(start.AddSeconds(300));
  EXPECT_EQ(Brawns(), 9);
  // The age counts from the renewal at start, not from the moment the point was spent, so 301 s
  // after start the point is back.
  StandAt(start.AddSeconds(301));
  EXPECT_EQ(Brawns(), 10);
}

TEST_F(MainPanelTest, SeveralIntervalsStopAtTheMaximum) {
  struct Case {
    int brawns;
    double away;
    int expected;
  };
  // 1000 s hold three whole intervals: 9 + 3 is cut to 10, and 2 + 3 gives 5. A wallet of 12 is
  // brought down to 10 at the next grant, and 3000 s give ten points, just filling an empty
  // wallet.
  for (Case k : {Case{9, 1000, 10}, Case{2, 1000, 5}, Case{12, 301, 10}, Case{0, 3000, 10}}) {
    SCOPED_TRACE(std::to_string(k.brawns) + " after " + std::to_string(k.away) + " s");
    HubWith(k.brawns, k.away);
    StandAt(start);
    EXPECT_EQ(Brawns(), k.expected);
    UIManager::Instance().HidePanel<MainPanel>();
    // Lets the hub disappear, so each case starts with a newly opened one.
    Run(1.0);
  }
}

TEST_F(MainPanelTest, ClockTextShowsMinutesAndSecondsEvenForNegativeSpans) {
  struct Case {
    double sinceGrant;
    const char* text;
  };
  // Both parts are cut toward zero, carry the sign and have no padding: 247 is 4 × 60 + 7, and
  // -192 is -(3 × 60 + 12). Whole hours are dropped, so 3725 s, being 1 h 2 min 5 s, shows as 2:5.
  const Case cases[] = {{0, "0:0"}, {59, "0:59"}, {247, "4:7"}, {-192, "-3:-12"}, {-5, "0:-5"}, {3725, "2:5"}};
  MainPanel* hub = HubWith(3, 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    // Reset for every row, because the countdown shows only below the maximum and a long span such
    // as 3725 s grants points as well.
    BrawnManager::Instance().Brawns(3);
    BrawnManager::Instance().GetBrawnsTime(start.AddSeconds(-k.sinceGrant).ToString());
    StandAt(start);
    EXPECT_EQ(hub->brawnsTime->text, k.text);
  }
}

TEST_F(MainPanelTest, AGrantTimeInTheFutureGrantsNothingUntilAFullIntervalPastIt) {
  HubWith(4, -192);
  StandAt(start);
  // The grant lies 192 s after start, so 492 s is exactly one interval past it and still too
  // early; the point arrives at 493 s.
  StandAt(start.AddSeconds(192 + 300));
  EXPECT_EQ(Brawns(), 4);
  StandAt(start.AddSeconds(192 + 301));
  EXPECT_EQ(Brawns(), 5);
}

TEST_F(MainPanelTest, AnUnreadableGrantTimeStartsAFreshPeriod) {
  HubWith(4, 0);
  // This text is not in the form that DateTime's ToString writes and the hub reads back.
  BrawnManager::Instance().GetBrawnsTime("5/1/2024 12:00:00 PM");
  StandAt(start);
  EXPECT_EQ(Brawns(), 4);
  // The present replaces the unreadable time and no point is given, so the next one needs a full
  // interval from here.
  EXPECT_EQ(GrantTime(), start.ToString());
}

TEST_F(MainPanelTest, EveryButtonOpensItsPanel) {
  MainPanel* hub = Open<MainPanel>();
  struct Case {
    engine::ui::Button* button;
    const char* panel;
  };
  // Two buttons lead to GirdPanel, so each panel must be fully gone before the next click, or the
  // second of them would pass on a leftover.
  const Case cases[] = {{hub->settingBtn.get(), "SettingPanel"}, {hub->coinsBtn.get(), "GetCoinsPanel"},
                        {hub->brawnBtn.get(), "BrawnPanel"},     {hub->signBtn.get(), "SignPanel"},
                        {hub->shopBtn.get(), "CarShopPanel"},    {hub->turnBtn.get(), "TurnPanel"},
                        {hub->girdBtn.get(), "GirdPanel"},       {hub->biggiftBtn.get(), "SummaGiftPanel"},
                        {hub->debugBtn.get(), "GirdPanel"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.panel);
    ASSERT_NE(k.button, nullptr);
    // A new capture per button ties a missing template message to the button that caused it.
    engine::Debug::Capture log;
    ASSERT_TRUE(Click(k.button));
    EXPECT_NE(UIManager::Instance().GetPanel(k.panel), nullptr);
    EXPECT_FALSE(log.Contains("no panel template")) << "every hub button has its panel";
    UIManager::Instance().HidePanel(k.panel);
    Run(1.0);
    EXPECT_EQ(UIManager::Instance().GetPanel(k.panel), nullptr);
  }
}

TEST_F(MainPanelTest, PlayPrivacyAndMoreGamesTalkToTheHost) {
  MainPanel* hub = Open<MainPanel>();
  host.ClearCalls();
  ASSERT_TRUE(Click(hub->playBtn.get()));
  EXPECT_EQ(Calls("ADShowNative", "110").size(), 1u);
  EXPECT_NE(UIManager::Instance().GetPanel<LevelPanel>(), nullptr);
  // Closes the level panel that the play button opened, so the hub's other buttons can be clicked
  // again.
  UIManager::Instance().HidePanel<LevelPanel>();
  Run(1.0);
  ASSERT_TRUE(Click(hub->privacyBtn.get()));
  EXPECT_EQ(host.CallsTo("YinSiZhengCe").size(), 1u);
  ASSERT_TRUE(Click(hub->moveBtn.get()));
  EXPECT_EQ(host.CallsTo("ADShowMoreExciting").size(), 1u);
}

TEST_F(MainPanelTest, TheChannelDecidesOnMoreGamesAndPrivacy) {
  struct Case {
    const char* answer;
    bool moreGames, privacy;
  };
  // Each answer hides one of the two buttons the template shows, so each half is seen to follow the channel.
  for (Case k : {Case{R"({"moreGames": false, "ysclBtn": true})", false, true},
                 Case{R"({"moreGames": true, "ysclBtn": false})", true, false}}) {
    // The first answer hides the more-games button and keeps privacy, the second does the reverse,
    // so a hub that mixed up the two keys would fail.
    SCOPED_TRACE(k.answer);
    MainPanel* hub = Open<MainPanel>();
    EXPECT_TRUE(hub->moveBtn->gameObject().activeSelf());  // the template's visibility until the host answers
    EXPECT_TRUE(hub->privacyBtn->gameObject().activeSelf());
    // The panel framework asks too (safe area): answer every channel request.
    while (host.AnswerOldest("onChannelInfo", "callChannel", k.answer)) {}
    // Gives the hub a frame to apply the answers before visibility is read.
    Frame();
    EXPECT_EQ(hub->moveBtn->gameObject().activeSelf(), k.moreGames);
    EXPECT_EQ(hub->privacyBtn->gameObject().activeSelf(), k.privacy);
    UIManager::Instance().HidePanel<MainPanel>();
    Run(1.0);
  }
}

TEST_F(MainPanelTest, ShownAtOnceWithTheHomePlacementAndRefreshedOnRequest) {
  host.ClearCalls();
  MainPanel* hub = Open<MainPanel>();
  EXPECT_EQ(Calls("ADShowNative", "106").size(), 1u);
  EXPECT_TRUE(hub->gameObject().activeSelf());
  BrawnManager::Instance().AddCoins(2500);
  // The wallet changed without the hub being told; this call makes it read the balance again.
  hub->ChangeCoins();
  EXPECT_EQ(hub->coins->text, "2500");
  BrawnManager::Instance().Brawns(12);
  hub->ChangeBrawn();
  // Stamina above the maximum is shown as it is, not cut to 10, and counts as full, so the
  // countdown stays hidden.
  EXPECT_EQ(hub->brawns->text, "12/10");
  EXPECT_FALSE(hub->brawnsTime->gameObject().activeSelf());
}


// A player's damaged copy of one button picture: the hub still opens, that button shows without its picture and still
// works, and the log names the picture.
TEST_F(MainPanelTest, AnUnreadableButtonPictureCostsOnlyThatPicture) {
  namespace fs = std::filesystem;
  // Works on a copy inside the test's data directory, so the real pictures are never overwritten.
  const fs::path assets = fs::path(dataDir) / "assets";
  fs::copy(VAULTER_ASSET_DIR, assets, fs::copy_options::recursive);
  const std::string icon = "UI/Sprites/icons/play";
  // A valid PNG header that declares 16000 x 16000 pixels (a gigabyte once decoded), and a file of garbage.
  std::string huge = *engine::files::Read((assets / (icon + ".png")).string());
  const unsigned char side[4] = {0x00, 0x00, 0x3e, 0x80};
  // In a PNG the width is stored at byte 16 and the height at byte 20, four bytes each with the
  // highest first, so 0x00003e80 reads as 16000. The rest of the file stays as it was.
  huge.replace(16, 4, reinterpret_cast<const char*>(side), 4);
  huge.replace(20, 4, reinterpret_cast<const char*>(side), 4);
  for (const std::string& bad : {huge, std::string("\x89PNG\r\n\x1a\n garbage")}) {
    SCOPED_TRACE(bad.size());
    // The stream is a temporary that closes at the end of this statement, so the damaged file is
    // complete on disk before the hub loads it.
    std::ofstream(assets / (icon + ".png"), std::ios::binary | std::ios::trunc) << bad;
    engine::Resources::SetAssetRoot(assets.string());
    engine::Debug::Capture log;
    MainPanel* hub = Open<MainPanel>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->playBtn);
    // Looks for the image named Icon among the button's children, inactive ones included, since
    // the button's other images keep their own sprites.
    engine::ui::Image* picture = nullptr;
    for (engine::ui::Image* i : hub->playBtn->gameObject().GetComponentsInChildren<engine::ui::Image>(true))
      if (i->gameObject().name() == "Icon") picture = i;
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->sprite) << "shown without its picture";
    EXPECT_TRUE(log.Contains("the sprite \"" + icon + "\" cannot be read; shown without its picture"));
    // The button must still react without its picture; the level panel it opens is closed again
    // below.
    EXPECT_TRUE(Click(hub->playBtn.get()));
    Frame();
    UIManager::Instance().HidePanel<LevelPanel>();
    UIManager::Instance().HidePanel<MainPanel>();
    Run(1.0);
  }
  // The asset root is shared by the whole process, so it goes back to the real assets for the
  // tests that follow.
  engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
}

}  // namespace
}  // namespace game::testing
