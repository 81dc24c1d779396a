// The lucky bag: taps fill the bar and it drains while the player waits, the game stands still while it is open,
// the close button waits five seconds, and a watched video pays one of six rewards.
#include "game/rewards/fd_panel.h"

#include <cmath>
#include <set>

#include "tests/game/rewards/offers_fixture.h"

namespace game::testing {
namespace {

// Opens the lucky bag as a host offer with a chosen number of taps, then taps it, waits or closes
// it while game time is stopped. A full bar asks for the video and closes the panel, so the reward
// arrives later, through the host's reply, as a notice. Loops wait for the panel to be gone before
// they open the next one.
class FDPanelTest : public OffersTest {
 protected:
  /// Opened by the host, with the number of taps it needs.
  FDPanel* OpenBag(int taps) {
    FDPanel* p = Offer<FDPanel>(JOperate::RP);
    // Replaces the panel's own tap count after opening, so that a test decides how many taps fill
    // the bar.
    if (p) p->btnMax = taps;
    return p;
  }
  // The bar shows the taps held as a share of btnMax, from 0 to 1: two of three taps read about
  // 0.67.
  static float Bar(FDPanel* p) { return p->fdSlider->value(); }
  void Tap(FDPanel* p) { EXPECT_TRUE(Click(p->openBtn.get())); }
};

TEST_F(FDPanelTest, ThreeQuickTapsFillTheBarAskForTheVideoAndClose) {
  FDPanel* p = OpenBag(3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Carriers("FD"), 1u);
  Tap(p);
  Tap(p);
  EXPECT_NEAR(Bar(p), 2.0f / 3.0f, 0.01f);
  EXPECT_EQ(LuckyVideo("Random props"), nullptr);
  Tap(p);
  EXPECT_FLOAT_EQ(Bar(p), 1.0f);
  EXPECT_NE(LuckyVideo("Random props"), nullptr);
  EXPECT_TRUE(host.CallsTo("TestADShowVideo").empty());  // the host's own offers are real videos
  EXPECT_EQ(host.CallsTo("onVibrateShort").size(), 3u);
  // Closing at once, while the video plays: the game runs again and the carrier is gone.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Carriers("FD"), 0u);
  RunUntil([] { return !IsOpen<FDPanel>(); }, 2);
  EXPECT_FALSE(IsOpen<FDPanel>());
}

TEST_F(FDPanelTest, PausesDrainTheBarOneTapPerSecond) {
  struct Row {
    int taps;        // quick taps
    double pause;    // seconds of real time waited
    float expected;  // taps left in the bar
  };
  // Expected is taps minus seconds, but not below zero: 3 taps and 0.5 s leave 2.5, while 1 tap
  // and 3 s leave 0, not -2.
  const Row rows[] = {{1, 1.0, 0.0f}, {2, 1.0, 1.0f}, {3, 0.5, 2.5f}, {4, 2.0, 2.0f}, {1, 3.0, 0.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.taps << " taps, " << r.pause << " s");
    // Five are needed and no row taps more than four times, so the bar never fills and closes the
    // panel early.
    FDPanel* p = OpenBag(5);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < r.taps; ++i) Tap(p);
    Run(r.pause);
    EXPECT_NEAR(p->btnNum, r.expected, 0.11f);
    // The tap tolerance carried over to the bar: 0.11 / 5 is 0.022, just inside 0.025.
    EXPECT_NEAR(Bar(p), r.expected / 5.0f, 0.025f);
    // The tolerance above would accept a count slightly below zero; this does not.
    EXPECT_GE(p->btnNum, 0.0f);
    // Closed by a direct call, because the close button cannot be pressed in the first five
    // seconds.
    p->onDele();
    RunUntil([] { return !IsOpen<FDPanel>(); }, 2);
  }
}

TEST_F(FDPanelTest, TheCloseButtonWaitsFiveSecondsOfRealTimeAndClosingRestoresTheGame) {
  FDPanel* p = OpenBag(5);
  ASSERT_NE(p, nullptr);
  Run(4.9);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Scale(p->closeBtn.get()), 0.0f);
  EXPECT_FALSE(Click(p->closeBtn.get()));
  // 4.9 s and 0.2 s pass the five-second mark, and fadeTime then lets the button grow to full
  // size.
  Run(0.2 + p->fadeTime);
  EXPECT_FLOAT_EQ(Scale(p->closeBtn.get()), 1.0f);
  ASSERT_TRUE(Click(p->closeBtn.get()));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Carriers("FD"), 0u);
  RunUntil([] { return !IsOpen<FDPanel>(); }, 2);
  EXPECT_FALSE(IsOpen<FDPanel>());
  EXPECT_TRUE(host.CallsTo("ADShowVideo").empty());
  EXPECT_EQ(Coins(), 0);
}

TEST_F(FDPanelTest, EachVariantShowsItsPictureAndPromptAndEnglishButtonsReadOpen) {
  struct Variant {
    const char* promptEn;
    const char* promptZh;
    const char* buttonZh;
  };
  const Variant variants[4] = {
      {"Quick click to help open the lucky bag!", "连续点击助力打开福袋!", "打开福袋"},
      {"Quickly click to help open the treasure chest!", "连续点击助力打开礼盒!", "打开礼盒"},
      {"Quickly inflate the balloon to get items!", "连续点击给气球充气领取道具!", "充 气"},
      {"Quickly click to get items!", "连续点击摇一摇抽取神秘道具!", "摇一摇"},
  };
  for (Language lang : {Language::English, Language::Chinese}) {
    CurrentLanguage::value = lang;
    std::set<int> seen;
    // The panel picks its variant itself, so it is reopened until all four have been seen, at most
    // 40 times per language.
    for (int i = 0; i < 40 && seen.size() < 4; ++i) {
      FDPanel* p = OpenBag(5);
      ASSERT_NE(p, nullptr);
      const int k = p->fdIndex;
      seen.insert(k);
      SCOPED_TRACE(k);
      const Variant& v = variants[k];
      EXPECT_EQ(p->fdContext->text, lang == Language::English ? v.promptEn : v.promptZh);
      EXPECT_EQ(p->fdBtnText->text, lang == Language::English ? "OPEN" : v.buttonZh);
      Run(0.5);
      for (int j = 0; j < 4; ++j) EXPECT_EQ(p->FdTypeObj[j]->activeSelf(), j == k);
      // The picture has grown in and swings.
      engine::Transform& picture = *p->FdTypeObj[k]->transform().GetChild(0);
      EXPECT_NEAR(picture.localScale().x, 1.0f, 0.01f);
      p->onDele();
      RunUntil([] { return !IsOpen<FDPanel>(); }, 2);
    }
    EXPECT_EQ(seen.size(), 4u);
  }
}

TEST_F(FDPanelTest, AWatchedVideoPaysOneOfTheSixRewardsAndARefusedOneNothing) {
  std::set<std::pair<int, int>> paid;
  for (int round = 0; round < 30; ++round) {
    // Every fifth round is refused, which leaves 24 paid rounds out of 30.
    const bool watched = round % 5 != 4;
    FDPanel* p = OpenBag(3);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 3; ++i) Tap(p);
    const auto* video = LuckyVideo("Random props");
    ASSERT_NE(video, nullptr);
    RunUntil([] { return !IsOpen<FDPanel>(); }, 2);
    // Read after the panel has closed and before the reply, so that the differences below hold
    // this reward alone.
    const int coins = Coins(), brawns = Brawns();
    host.ClearCalls();
    host.Send(watched ? "callMsg" : "callFail", watched ? "ok" : "");
    Frame();
    if (!watched) {
      EXPECT_EQ(Coins(), coins);
      EXPECT_EQ(Brawns(), brawns);
      EXPECT_EQ(Notice(), nullptr);
      EXPECT_TRUE(Alerts().empty());  // no message for the lucky bag
      continue;
    }
    ASSERT_NE(Notice(), nullptr);
    const int dc = Coins() - coins, db = Brawns() - brawns;
    paid.insert({dc, db});
    // A reward is either coins or stamina, so one difference is zero and the sum is the amount:
    // 200 coins show "200", 2 stamina show "2".
    EXPECT_EQ(Notice()->countText->text, std::to_string(dc + db));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Taking the reward clears the notice; a refused round later expects none to be open.
    ASSERT_TRUE(TakeReward());
  }
  const std::set<std::pair<int, int>> six = {{100, 0}, {0, 1}, {200, 0}, {0, 2}, {300, 0}, {0, 3}};
  for (auto& r : paid) EXPECT_TRUE(six.count(r)) << r.first << " coins, " << r.second << " stamina";
  // Each payment is one of the six, so six different ones mean that all of them turned up.
  EXPECT_EQ(paid.size(), 6u);
}

}  // namespace
}  // namespace game::testing
