// The nine-grid lottery: free draws per opening, video draws, the fixed rewards of the boxes, the notice.
#include "game/rewards/gird_panel.h"

#include <algorithm>
#include <set>

#include "game/panels/main_panel.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace game::testing {
namespace {

namespace Prefs = engine::PlayerPrefs;

// The boxes' state is read from the stored flags "GirdBox0" to "GirdBox8", where 1 means opened,
// and the panel's `dwIds` holds the ids still covered. A draw moves one box from the second group
// to the first.
class GirdPanelTest : public RewardsTest {
 protected:
  // A null component counts as not shown. The whole hierarchy is asked, so a button under an
  // inactive parent is hidden too.
  static bool Shown(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static std::set<int> OpenedBoxes() {
    std::set<int> out;
    for (int b = 0; b < 9; ++b)
      if (Prefs::GetInt("GirdBox" + std::to_string(b)) == 1) out.insert(b);
    return out;
  }
  /// A free draw with the button, the reward taken.
  void FreeDraw(GirdPanel* p) {
    // A failed ASSERT leaves only this helper; the calling test runs on and fails at its own
    // checks.
    ASSERT_TRUE(Click(p->freeBtn.get()));
    EXPECT_NE(Notice(), nullptr);
    EXPECT_TRUE(TakeReward());
  }
  /// A video draw with the button, the video watched or not, the reward (if any) taken.
  void VideoDraw(GirdPanel* p, bool watched = true) {
    ASSERT_TRUE(Click(p->openBtn.get()));
    // AnswerVideo accepts only the very last host call, so nothing that talks to the host may come
    // between the click and this line.
    ASSERT_TRUE(AnswerVideo("GirdDraw", watched));
    // No notice is not a failure here, because a refused video and an emptied grid raise none.
    // Callers check what was paid.
    if (Notice()) EXPECT_TRUE(TakeReward());
  }
  // Close runs until the old panel is gone, so callers must replace their pointer with the
  // returned one.
  GirdPanel* Reopen() {
    Close<GirdPanel>();
    return Open<GirdPanel>();
  }
};

// The allowance belongs to the opening and is not carried over: the first opening uses one of its
// two draws, the second still gives two, which makes 1 + 2 = 3 opened boxes.
TEST_F(GirdPanelTest, TwoFreeDrawsPerOpeningWhileEightOrNineBoxesAreCovered) {
  GirdPanel* p = Open<GirdPanel>();
  EXPECT_EQ(Calls("ADShowNative", "108").size(), 1u);
  EXPECT_TRUE(Shown(p->freeBtn.get()));
  EXPECT_FALSE(Shown(p->openBtn.get()));
  FreeDraw(p);
  EXPECT_EQ(OpenedBoxes().size(), 1u);
  EXPECT_TRUE(Shown(p->freeBtn.get()));

  // Reopened with eight covered: a fresh allowance of two.
  p = Reopen();
  EXPECT_TRUE(Shown(p->freeBtn.get()));
  EXPECT_FALSE(Shown(p->openBtn.get()));
  FreeDraw(p);
  FreeDraw(p);
  EXPECT_EQ(OpenedBoxes().size(), 3u);
  EXPECT_FALSE(Shown(p->freeBtn.get()));
  EXPECT_TRUE(Shown(p->openBtn.get()));
  // A third free draw in the same opening opens nothing.
  p->DrawBox();
  EXPECT_EQ(OpenedBoxes().size(), 3u);
  EXPECT_EQ(Notice(), nullptr);

  EXPECT_TRUE(host.CallsTo("TestADShowVideo").empty());
}

TEST_F(GirdPanelTest, OnlyAGridWithEightOrNineCoveredBoxesOffersTheFreeDraw) {
  for (int covered : {9, 8, 7, 1, 0}) {
    SCOPED_TRACE(covered);
    // Opens the lowest boxes: for covered = 7, boxes 0 and 1 get 1 and the other seven get 0. All
    // nine flags are written each round, so nothing remains of the round before. This has to
    // precede Open, where the panel builds `dwIds`.
    for (int b = 0; b < 9; ++b) Prefs::SetInt("GirdBox" + std::to_string(b), b < 9 - covered ? 1 : 0);
    GirdPanel* p = Open<GirdPanel>();
    EXPECT_EQ(static_cast<int>(p->dwIds.size()), covered);
    EXPECT_EQ(Shown(p->freeBtn.get()), covered >= 8);
    EXPECT_EQ(Shown(p->openBtn.get()), covered < 8);
    Close<GirdPanel>();
  }
}

TEST_F(GirdPanelTest, NineDrawsPayThreeThousandCoinsAndTenStaminaAndLeaveNothing) {
  const int brawns = Brawns();
  GirdPanel* p = Open<GirdPanel>();
  std::vector<int> paidCoins, paidBrawns;
  // Records what a single draw changed. FreeDraw and VideoDraw take the notice before they return,
  // so the next draw starts without one.
  auto draw = [&](auto how) {
    const int c = Coins(), b = Brawns();
    how();
    paidCoins.push_back(Coins() - c);
    paidBrawns.push_back(Brawns() - b);
  };
  draw([&] { FreeDraw(p); });
  draw([&] { FreeDraw(p); });
  // Two free draws leave seven boxes covered, below the eight needed for a free one, so the
  // remaining seven go by video.
  for (int i = 0; i < 7; ++i) draw([&] { VideoDraw(p); });
  EXPECT_EQ(Coins(), 3000);
  EXPECT_EQ(Prefs::GetInt("TarnoCoins"), 3000);
  EXPECT_EQ(Brawns(), brawns + 10);
  EXPECT_EQ(OpenedBoxes().size(), 9u);
  // Each draw paid exactly one box's reward.
  std::vector<int> amounts;
  // A box pays either coins or stamina, so one of the two differences is 0 and the sum is the
  // box's amount, such as 0 + 4 for box 7. Sorting removes the random order of the draws.
  for (size_t i = 0; i < paidCoins.size(); ++i) amounts.push_back(paidCoins[i] + paidBrawns[i]);
  std::sort(amounts.begin(), amounts.end());
  EXPECT_EQ(amounts, (std::vector<int>{1, 2, 3, 4, 100, 200, 300, 400, 2000}));
  for (auto& item : p->Items) EXPECT_FALSE(item->box->activeSelf());

  // All open, then a watched video: the all-collected toast and nothing paid.
  host.ClearCalls();
  // The button still asks for a video when no box is left; the empty grid only shows once the
  // video has been answered.
  VideoDraw(p);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Congratulations on receiving all the Nine Palaces rewards!"});
  EXPECT_EQ(Coins(), 3000);
  EXPECT_EQ(Notice(), nullptr);
  // Reopened with nothing left: still the video button.
  p = Reopen();
  EXPECT_TRUE(Shown(p->openBtn.get()));
  EXPECT_FALSE(Shown(p->freeBtn.get()));
}

TEST_F(GirdPanelTest, ARefusedVideoDrawsNothing) {
  for (int b = 0; b < 3; ++b) Prefs::SetInt("GirdBox" + std::to_string(b), 1);
  GirdPanel* p = Open<GirdPanel>();
  host.ClearCalls();
  // Six covered boxes put the video button on show. The refusal must leave `dwIds` at six as well
  // as the stored flags untouched.
  VideoDraw(p, false);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Failed to draw lottery!"});
  EXPECT_EQ(OpenedBoxes().size(), 3u);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(p->dwIds.size(), 6u);
}

TEST_F(GirdPanelTest, EachBoxPaysItsOwnRewardAndTheNoticeShowsIt) {
  struct Row {
    int box;
    int kind;
    int amount;
  };
  // Kind 1 is coins and kind 2 stamina: even boxes pay coins, odd ones stamina. The amounts add up
  // to 3000 coins and 10 stamina.
  const Row rows[] = {{0, 1, 100}, {1, 2, 1}, {2, 1, 200}, {3, 2, 2}, {4, 1, 300},
                      {5, 2, 3},   {6, 1, 400}, {7, 2, 4}, {8, 1, 2000}};
  GirdPanel* p = Open<GirdPanel>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.box);
    const int c = Coins(), b = Brawns();
    // Naming the box bypasses the random choice. The balances are compared before the notice is
    // taken, so payment happens in the draw itself and the notice only reports it.
    p->OnDraw(r.box);
    EXPECT_EQ(GirdPanel::GetDrawType(r.box), r.kind);
    EXPECT_EQ(Coins() - c, r.kind == 1 ? r.amount : 0);
    EXPECT_EQ(Brawns() - b, r.kind == 2 ? r.amount : 0);
    EXPECT_EQ(Prefs::GetInt("GirdBox" + std::to_string(r.box)), 1);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->countText->text, std::to_string(r.amount));
    EXPECT_EQ(Notice()->image->sprite, Notice()->sprites.at(r.kind - 1));
    EXPECT_TRUE(TakeReward());
  }
  EXPECT_TRUE(p->dwIds.empty());
}

TEST_F(GirdPanelTest, TheHubCountersChangeWhenTheRewardIsTaken) {
  MainPanel* hub = Open<MainPanel>();
  Prefs::SetInt("GirdBox8", 0);
  GirdPanel* p = Open<GirdPanel>();
  const std::string before = hub->coins->text + " " + hub->brawns->text;
  p->OnDraw(8);
  p->OnDraw(7);
  // Both balances have already grown, by 2000 coins and 4 stamina, but the hub keeps its old texts
  // until the notice is taken. One taking then refreshes both counters.
  EXPECT_EQ(hub->coins->text + " " + hub->brawns->text, before);
  ASSERT_TRUE(TakeReward());
  EXPECT_EQ(hub->coins->text, std::to_string(Coins()));
  EXPECT_EQ(hub->brawns->text, std::to_string(Brawns()) + "/10");
}

TEST_F(GirdPanelTest, OpenedBoxesShowTheirPictureGrowingOverASecondEvenWhilePaused) {
  Prefs::SetInt("GirdBox3", 1);
  // With game time stopped, the picture can only grow if its animation runs on unscaled time.
  engine::Time::timeScale(0);
  GirdPanel* p = Open<GirdPanel>();
  GirdImg* opened = p->imgs.at(3).get();
  GirdImg* covered = p->imgs.at(4).get();
  EXPECT_FALSE(p->Items.at(3)->box->activeSelf());
  EXPECT_TRUE(p->Items.at(4)->box->activeSelf());
  EXPECT_EQ(opened->reward->sprite, p->sprites.at(1));  // box 3 pays stamina
  EXPECT_EQ(covered->reward->sprite, p->sprites.at(0));
  Run(0.5);
  const float half = opened->transform().localScale().x;
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.99f);
  Run(0.6);
  EXPECT_FLOAT_EQ(opened->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(covered->transform().localScale().x, 0.0f);
  // The time scale is global to the engine, not part of the panel, so it is put back.
  engine::Time::timeScale(1);
}

TEST_F(GirdPanelTest, TheSameSeedDrawsTheSameBoxes) {
  auto drawOrder = [&] {
    Prefs::DeleteAll();
    // Seeded before the panel opens, so that random numbers used while opening would belong to the
    // repeated sequence too.
    engine::Random::InitState(42);
    GirdPanel* p = Open<GirdPanel>();
    std::vector<int> order;
    for (int i = 0; i < 2; ++i) {
      auto before = p->dwIds;
      FreeDraw(p);
      // The drawn box is the id that was in the copied list and is no longer in the panel's.
      for (int id : before)
        if (std::find(p->dwIds.begin(), p->dwIds.end(), id) == p->dwIds.end()) order.push_back(id);
    }
    Close<GirdPanel>();
    return order;
  };
  const auto first = drawOrder();
  // Without this check two empty orders would compare as equal.
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(drawOrder(), first);
}

}  // namespace
}  // namespace game::testing
