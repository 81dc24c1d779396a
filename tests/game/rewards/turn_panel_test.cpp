// The prize wheel: where it stops, what a spin costs and pays, the three video spins and their notices.
#include "game/rewards/turn_panel.h"

#include <cmath>
#include <set>

#include "game/panels/get_coins_panel.h"
#include "game/panels/main_panel.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace game::testing {
namespace {

// Starts spins in three ways, by calling PlayDraw directly, by paying coins and by a watched
// video, then steps the game clock past kSpinSeconds and reads the result. The panel's dwId names
// the drawn segment, and the wheel's angle, the paid prize and the notice are all checked against
// it. Each spin ends with a notice that has to be taken with TakeReward() before the buttons react
// again or the next video spin begins, so the loops here take it every round.
class TurnPanelTest : public RewardsTest {
 protected:
  static float WheelAngle(TurnPanel* p) {
    // fmod keeps the sign of its first argument, so -90 stays -90 and is moved to 270 by the next
    // line.
    float z = std::fmod(p->turnTable->transform().localEulerAngles().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
  }
  static float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    // Takes the shorter way round: 359.98 and 0 are 0.02 apart, not 359.98. Without this a wheel
    // resting a hair below 0 would fail for segment 1.
    return std::min(d, 360.0f - d);
  }
  static bool AnyButtonReacts(TurnPanel* p) {
    // One live button is enough for true. A false result therefore proves that all three are dead,
    // while a true result says only that at least one reacts.
    return p->adDrawBtn->IsInteractable() || p->coinDrawBtn->IsInteractable() || p->closeBtn->IsInteractable();
  }
  /// Runs a spin to its end; the notice is then up.
  void FinishSpin() { Run(TurnPanel::kSpinSeconds + 0.1); }
};

TEST_F(TurnPanelTest, TheWheelStopsOnTheDrawnSegmentWhateverItsStartAngle) {
  TurnPanel* p = Open<TurnPanel>();
  EXPECT_EQ(p->price->text, "X500");
  for (float start : {0.0f, 12.5f, 90.0f, 200.0f, 359.5f, -30.0f}) {
    for (int spin = 0; spin < 3; ++spin) {
      SCOPED_TRACE(::testing::Message() << "start " << start << " spin " << spin);
      p->turnTable->transform().localEulerAngles({0, 0, start});
      p->PlayDraw();
      // Stops 0.2 s short of the end, and the later 0.3 s carries the clock 0.1 s past it, so the
      // notice is shown to appear at the end of the turn and not before.
      Run(TurnPanel::kSpinSeconds - 0.2);
      EXPECT_EQ(Notice(), nullptr);  // still turning
      Run(0.3);
      ASSERT_GE(p->dwId, 1);
      ASSERT_LE(p->dwId, 7);
      // Segments lie 45 degrees apart with segment 1 at 0, so dwId 3 must rest at 90 and dwId 7 at
      // 270, whatever angle the spin began from.
      EXPECT_LT(AngleGap(WheelAngle(p), 45.0f * (p->dwId - 1)), 0.05f);
      ASSERT_NE(Notice(), nullptr);
      EXPECT_TRUE(TakeReward());
    }
  }
}

TEST_F(TurnPanelTest, ASpinTurnsFiveOrSixTimesRoundAndEasesInAndOut) {
  TurnPanel* p = Open<TurnPanel>();
  std::set<int> fullTurns;
  for (int spin = 0; spin < 8; ++spin) {
    SCOPED_TRACE(spin);
    const float start = WheelAngle(p);
    p->PlayDraw();
    // The angle turned, followed frame by frame (each step is far less than half a turn).
    float last = start, turned = 0, early = 0, middle = 0;
    for (double t = 0; t < TurnPanel::kSpinSeconds + 0.1; t += kFrame) {
      Frame();
      const float now = WheelAngle(p);
      float step = last - now;  // the wheel turns the negative way
      // Undoes the jump at zero: going from 2 down to 358 gives 2 - 358 = -356, which becomes the
      // true step of 4.
      if (step < -180) step += 360;
      turned += step;
      last = now;
      // Overwritten each frame until its time has passed, so early ends as the turn after about
      // 0.5 s and middle as the turn after about 2 s.
      if (t < 0.5) early = turned;
      if (t < 2.0) middle = turned;
    }
    // turned = (R + 1) · 360 − 45 · (dwId − 1) + start, R being 4 or 5.
    const float turns = (turned + 45.0f * (p->dwId - 1) - start) / 360.0f;
    // With start 0, dwId 3 and R = 4 the wheel turns 5 · 360 - 90 = 1710 degrees, and (1710 + 90 -
    // 0) / 360 gives 5 again. A fraction here would mean the wheel missed its segment.
    EXPECT_NEAR(turns, std::round(turns), 0.01f);
    fullTurns.insert(static_cast<int>(std::round(turns)));
    EXPECT_LT(early, turned * 0.05f);                     // a slow start
    EXPECT_NEAR(middle, turned * 0.5f, turned * 0.08f);  // halfway at half time
    ASSERT_TRUE(TakeReward());
  }
  // Both counts have to turn up within the eight spins, 5 from R = 4 and 6 from R = 5.
  EXPECT_EQ(fullTurns, (std::set<int>{5, 6}));
}

TEST_F(TurnPanelTest, ACoinSpinCostsThePriceAndTooFewCoinsOpenTheCoinOffer) {
  MainPanel* hub = Open<MainPanel>();
  TurnPanel* p = Open<TurnPanel>();
  // One coin below the price of 500. The second half of the test uses exactly 500, so both sides
  // of the limit are covered.
  BrawnManager::Instance().Coins(499);
  ASSERT_TRUE(Click(p->coinDrawBtn.get()));
  Frame();
  EXPECT_NE(UIManager::Instance().GetPanel<GetCoinsPanel>(), nullptr);
  EXPECT_EQ(Coins(), 499);
  // Closed before the next click, so that finding no offer afterwards means the paid spin opened
  // none.
  Close<GetCoinsPanel>();
  EXPECT_TRUE(AnyButtonReacts(p));

  BrawnManager::Instance().Coins(500);
  ASSERT_TRUE(Click(p->coinDrawBtn.get()));
  // The price is taken at the click, not when the wheel stops, and the hub shows it at once.
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(hub->coins->text, "0");
  EXPECT_EQ(UIManager::Instance().GetPanel<GetCoinsPanel>(), nullptr);
  FinishSpin();
  const int kind = TurnPanel::KindOf(p->dwId), amount = TurnPanel::RewardOf(p->dwId);
  // The price left the balance at 0, so a coin prize must be the whole balance and a brawn prize
  // must leave it at 0.
  EXPECT_EQ(Coins(), kind == 1 ? amount : 0);
  ASSERT_NE(Notice(), nullptr);
  EXPECT_EQ(Notice()->countText->text, std::to_string(amount));
  EXPECT_TRUE(TakeReward());
  EXPECT_EQ(hub->coins->text, std::to_string(Coins()));
  EXPECT_EQ(hub->brawns->text, std::to_string(Brawns()) + "/10");
}

TEST_F(TurnPanelTest, NoButtonReactsUntilTheSpinsRewardIsTaken) {
  TurnPanel* p = Open<TurnPanel>();
  // Enough for ten spins, so the second click below cannot fail for lack of coins; 4500 at the end
  // proves that only one spin was charged.
  BrawnManager::Instance().Coins(5000);
  ASSERT_TRUE(Click(p->coinDrawBtn.get()));
  EXPECT_FALSE(AnyButtonReacts(p));
  Run(1);
  Click(p->coinDrawBtn.get());
  Click(p->closeBtn.get());
  EXPECT_EQ(Coins(), 4500);
  FinishSpin();
  EXPECT_FALSE(AnyButtonReacts(p));
  EXPECT_FALSE(p->Drawflag);
  EXPECT_TRUE(TakeReward());
  EXPECT_TRUE(p->Drawflag);
  EXPECT_TRUE(AnyButtonReacts(p));
  // The close click made during the spin must be dropped, not kept and carried out once the
  // buttons react again.
  EXPECT_EQ(UIManager::Instance().GetPanel<TurnPanel>(), p);
}

TEST_F(TurnPanelTest, AWatchedVideoGivesThreeSpinsEachWaitingForItsReward) {
  TurnPanel* p = Open<TurnPanel>();
  BrawnManager::Instance().Coins(1000);
  const int brawns = Brawns();
  ASSERT_TRUE(Click(p->adDrawBtn.get()));
  ASSERT_TRUE(AnswerVideo("Draws", true));
  // Running totals of what the wallet should hold. Video spins cost no coins, so the 1000 may only
  // grow, by the prizes of kind 1, while other prizes go to the stamina.
  int coins = 1000, stamina = brawns;
  for (int spin = 1; spin <= 3; ++spin) {
    SCOPED_TRACE(spin);
    FinishSpin();
    ASSERT_NE(Notice(), nullptr);
    (TurnPanel::KindOf(p->dwId) == 1 ? coins : stamina) += TurnPanel::RewardOf(p->dwId);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Brawns(), stamina);
    // The next spin waits, however long the notice stays up.
    const int shown = p->dwId;
    // A spin that began behind the open notice would pay a second prize during these six seconds
    // and upset the totals.
    Run(6);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Brawns(), stamina);
    EXPECT_EQ(p->dwId, shown);
    EXPECT_TRUE(TakeReward());
  }
  // Long enough for a fourth spin, had one begun, to finish and raise its notice.
  Run(TurnPanel::kSpinSeconds + 1);
  EXPECT_EQ(Notice(), nullptr);  // three, not more
  EXPECT_TRUE(AnyButtonReacts(p));
  EXPECT_EQ(host.CallsTo("TestADShowVideo").size(), 1u);
}

TEST_F(TurnPanelTest, ARefusedVideoSpinsNothing) {
  TurnPanel* p = Open<TurnPanel>();
  BrawnManager::Instance().Coins(800);
  const float angle = WheelAngle(p);
  host.ClearCalls();
  ASSERT_TRUE(Click(p->adDrawBtn.get()));
  ASSERT_TRUE(AnswerVideo("Draws", false));
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Lottery failed!"});
  Run(TurnPanel::kSpinSeconds + 1);
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(Coins(), 800);
  EXPECT_FLOAT_EQ(WheelAngle(p), angle);
  EXPECT_TRUE(AnyButtonReacts(p));
}

}  // namespace
}  // namespace game::testing
