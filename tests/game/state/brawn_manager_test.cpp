// The wallet: caches, preferences, the refill cap and the refill clock.
#include "game/state/brawn_manager.h"

#include <functional>
#include <limits>

#include "tests/game/state/state_fixture.h"

namespace game {
namespace {

namespace prefs = engine::PlayerPrefs;

using BrawnManagerTest = StateFixture;

// Levels reads 0 here and not 1, because the 1 comes only from the first-run set-up, which has not
// run yet.
TEST_F(BrawnManagerTest, AbsentPreferencesReadAsZeroOrEmpty) {
  BrawnManager& bm = BrawnManager::Instance();
  EXPECT_EQ(bm.Coins(), 0);
  EXPECT_EQ(bm.Brawns(), 0);
  EXPECT_EQ(bm.Levels(), 0);
  EXPECT_EQ(bm.GetBrawnsTime(), "");
}

// Both ways of adding store their result at once, but only AddBrawnByTime cuts the sum down to 10:
// 8 + 4 = 12 becomes 10, while AddBrawns turns 10 + 5 into 15. The cut applies to the sum, not to
// the amount added, so a stock of 12 earned from rewards falls to 10 at the next refill.
TEST_F(BrawnManagerTest, RefillNeverPassesTheCapButRewardsDo) {
  struct Case {
    int start;
    bool byTime;
    int add;
    int want;
  };
  const Case cases[] = {
      {8, true, 4, 10},    // capped
      {3, true, 2, 5},     // below the cap
      {12, true, 1, 10},   // above the cap from a reward: drops to the cap
      {10, true, 0, 10},
      {10, false, 5, 15},  // rewards are not capped
      {-2, false, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + (c.byTime ? " by time + " : " reward + ") + std::to_string(c.add));
    // Stamina is read from the preferences once per instance. Without a new wallet the case would
    // go on from the previous case's balance and ignore the start value written below.
    BrawnManager::ResetInstance();
    prefs::SetInt("Brawns", c.start);
    BrawnManager& bm = BrawnManager::Instance();
    if (c.byTime) {
      bm.AddBrawnByTime(c.add);
    } else {
      bm.AddBrawns(c.add);
    }
    EXPECT_EQ(bm.Brawns(), c.want);
    prefs::Reload();  // what a restart reads: every change is flushed at once
    EXPECT_EQ(prefs::GetInt("Brawns"), c.want);
  }
}

TEST_F(BrawnManagerTest, CoinsAreUncheckedAndFlushed) {
  BrawnManager& bm = BrawnManager::Instance();
  bm.AddCoins(120);
  bm.DelCoins(20);
  EXPECT_EQ(bm.Coins(), 100);
  // 100 - 250 = -150: the spend goes through in full and is neither refused nor cut at zero.
  bm.DelCoins(250);
  EXPECT_EQ(bm.Coins(), -150) << "a larger spend than the balance goes negative; callers check first";
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("TarnoCoins"), -150);
}

TEST_F(BrawnManagerTest, CachesRereadTheirSentinelValues) {
  // 0 coins and 1 level mean "read again": a value written behind the wallet's back is picked up.
  BrawnManager& bm = BrawnManager::Instance();
  // This read leaves 0 in the cache, which is what makes the next call look at the preferences
  // again and find 30.
  EXPECT_EQ(bm.Coins(), 0);
  prefs::SetInt("TarnoCoins", 30);
  EXPECT_EQ(bm.Coins(), 30);
  bm.Levels(1);
  prefs::SetInt("KestraLevels", 6);
  EXPECT_EQ(bm.Levels(), 6);
  // Stamina is read once: -1 is the only "not read yet".
  EXPECT_EQ(bm.Brawns(), 0);
  prefs::SetInt("Brawns", 9);
  // The cached 0 is a real value for stamina, so the 9 written directly to the preferences stays
  // unseen until the wallet is made anew.
  EXPECT_EQ(bm.Brawns(), 0);
}

TEST_F(BrawnManagerTest, NextLevelUnlocksOneAndMovesTheCurrentLevel) {
  prefs::SetInt("KestraLevels", 3);
  // A static that outlives the wallet, so it is set by hand to match the unlocked level before
  // NextLevel moves both.
  MConstants::CurrentLevelNumber = 3;
  BrawnManager::Instance().NextLevel();
  EXPECT_EQ(BrawnManager::Instance().Levels(), 4);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 4);
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("KestraLevels"), 4);
}

TEST_F(BrawnManagerTest, FirstRunSetUpRunsOnceAndSurvivesARestart) {
  BrawnManager& bm = BrawnManager::Instance();
  ASSERT_EQ(prefs::GetInt("FirstKestraValue"), 0);
  // Starts the level at 0, so the 1 read after the restart below must come from the set-up.
  prefs::SetInt("KestraLevels", 0);
  EXPECT_TRUE(bm.FirstRunSetUp());
  EXPECT_EQ(prefs::GetInt("KestraShootGun0"), 1);
  EXPECT_FALSE(prefs::GetString("BrawnsTime").empty());
  // Lowered between the two calls, since a second fill would be invisible if the stamina were
  // still full.
  bm.Brawns(4);
  EXPECT_FALSE(bm.FirstRunSetUp()) << "only the first start fills the stamina";
  EXPECT_EQ(bm.Brawns(), 4);
  bm.Brawns(10);
  // Dropping the instance and reloading the preferences together stand for a restart: what was
  // held only in memory is lost, so the values below must have been flushed.
  BrawnManager::ResetInstance();
  prefs::Reload();
  BrawnManager& again = BrawnManager::Instance();
  EXPECT_EQ(again.Brawns(), 10);
  EXPECT_EQ(again.Levels(), 1);
  EXPECT_EQ(again.Coins(), 0);
  EXPECT_EQ(prefs::GetInt("FirstKestraValue"), 1);
}

TEST_F(BrawnManagerTest, RefillTimeReadsBackToTheSameLocalSecond) {
  // Chosen for the edges of the stored text: the last second of a year and the first of the next,
  // a leap day, single-digit parts, and an afternoon hour that a 12-hour format would bring back
  // wrong.
  const engine::DateTime moments[] = {
      engine::DateTime(2026, 12, 31, 23, 59, 59), engine::DateTime(2027, 1, 1, 0, 0, 0),
      engine::DateTime(2024, 2, 29, 12, 0, 1),    engine::DateTime(1999, 7, 4, 9, 5, 3),
      engine::DateTime(2026, 6, 1, 13, 14, 15).AddSeconds(0.75),  // a fraction of a second is dropped
  };
  for (const engine::DateTime& t : moments) {
    SCOPED_TRACE(t.ToString());
    BrawnManager::ResetInstance();
    rt->SetWallClock(t);
    BrawnManager::Instance().StartRefillPeriod();
    // Forces LastRefillTime to parse the stored text instead of using anything the writing
    // instance may still hold.
    BrawnManager::ResetInstance();
    prefs::Reload();
    const engine::DateTime back = BrawnManager::Instance().LastRefillTime();
    EXPECT_EQ(back.ToString(), t.ToString());
    EXPECT_LT((t - back).TotalSeconds(), 1.0);
    // The time read back may lie behind the original by less than a second but never ahead of it:
    // 13:14:15.75 comes back as 13:14:15, a gap of 0.75.
    EXPECT_GE((t - back).TotalSeconds(), 0.0);
  }
}

TEST_F(BrawnManagerTest, UnreadableRefillTimeStartsAPeriodNow) {
  // Besides empty and meaningless text, this has dates in two other layouts and one in the right
  // layout whose numbers cannot exist. Each must be refused as a whole, not read in part.
  const char* texts[] = {"", "garbage", "12/31/2026 11:59:00 PM", "31.12.2026 23:59:00", "2026-13-40 99:99:99"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    BrawnManager::ResetInstance();
    prefs::SetString("BrawnsTime", text);
    rt->SetWallClock(engine::DateTime(2026, 3, 8, 10, 20, 30));
    BrawnManager& bm = BrawnManager::Instance();
    EXPECT_EQ(bm.LastRefillTime().ToString(), "2026-03-08 10:20:30");
    EXPECT_EQ(bm.GetBrawnsTime(), "2026-03-08 10:20:30");
    prefs::Reload();
    EXPECT_EQ(prefs::GetString("BrawnsTime"), "2026-03-08 10:20:30") << "the new period is stored";
    // Five minutes later a whole refill period has passed since then.
    rt->JumpWallClock(300);
    // The start must stay where the first call put it. If each failed read began a new period, the
    // gap would be 0 here and no refill would ever fall due.
    EXPECT_EQ((engine::DateTime::Now() - bm.LastRefillTime()).TotalSeconds(), 300.0);
  }
}


// Each case puts a balance near a limit and applies one change. The sums need a range wider than
// int: 100 - kMin is 2147483748, just above kMax, so it must stop at kMax. A timed refill near the
// limit still ends at 10, because the cap applies after the sum.
TEST_F(BrawnManagerTest, SumsStopAtTheIntLimitsInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* key;
    int start;
    std::function<void(BrawnManager&)> change;
    int want;
  } cases[] = {
      {"TarnoCoins", kMax - 10, [](BrawnManager& bm) { bm.AddCoins(500); }, kMax},
      {"TarnoCoins", kMin + 10, [](BrawnManager& bm) { bm.DelCoins(500); }, kMin},
      {"TarnoCoins", 100, [](BrawnManager& bm) { bm.DelCoins(kMin); }, kMax},
      {"TarnoCoins", 100, [](BrawnManager& bm) { bm.AddCoins(-250); }, -150},
      {"Brawns", kMax - 1, [](BrawnManager& bm) { bm.AddBrawns(5); }, kMax},
      {"Brawns", kMax - 1, [](BrawnManager& bm) { bm.AddBrawnByTime(5); }, 10},
      {"KestraLevels", kMax, [](BrawnManager& bm) { bm.NextLevel(); }, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.start));
    BrawnManager::ResetInstance();
    // Written before Instance() is called, so the new wallet's first read finds the start value.
    prefs::SetInt(c.key, c.start);
    c.change(BrawnManager::Instance());
    prefs::Reload();  // what is saved is what a restart reads
    EXPECT_EQ(prefs::GetInt(c.key), c.want);
  }
}

}  // namespace
}  // namespace game
