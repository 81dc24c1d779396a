// The hub rewards played as a scripted run from a fresh install (tests/app/scripts/hub_rewards.jsonl): the check-in
// on three days with one missed and made up by video, the nine-grid drawn empty over three openings, and the wheel
// for coins and by video. Every state line is checked against what the player was paid and what was stored.
#include <set>

#include "engine/core/culture.h"
#include "tests/app/scenario_run.h"
#include "tests/game/game_fixture.h"

namespace app {
namespace {

using engine::Json;

/// What box k of the grid pays: coins on even boxes, stamina on odd ones.
int BoxCoins(int k) { return k % 2 == 0 ? (k == 8 ? 2000 : 100 * (k / 2 + 1)) : 0; }
int BoxStamina(int k) { return k % 2 == 1 ? (k + 1) / 2 : 0; }

std::string Records(const Json& s) {
  std::string out;
  for (int i = 0; i < 7; ++i) out += std::to_string(s["prefs"].value("CheckInRecord" + std::to_string(i), 0));
  return out;
}
std::set<int> OpenBoxes(const Json& s) {
  std::set<int> out;
  for (int k = 0; k < 9; ++k)
    if (s["prefs"].value("GirdBox" + std::to_string(k), 0) == 1) out.insert(k);
  return out;
}
/// The coins and stamina the boxes opened between two states pay.
std::pair<int, int> GridPay(const Json& before, const Json& after) {
  int coins = 0, stamina = 0;
  for (int k : OpenBoxes(after))
    if (!OpenBoxes(before).count(k)) {
      coins += BoxCoins(k);
      stamina += BoxStamina(k);
    }
  return {coins, stamina};
}
/// One wheel segment's reward: 100 to 400 coins, or 1 to 3 stamina.
bool OneSegmentPaid(const Json& before, const Json& after) {
  const int dc = after["coins"].get<int>() - before["coins"].get<int>();
  const int db = after["brawns"].get<int>() - before["brawns"].get<int>();
  return (db == 0 && (dc == 100 || dc == 200 || dc == 300 || dc == 400)) || (dc == 0 && db >= 1 && db <= 3);
}

class HubRewardsFlowTest : public game::testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Culture::SetOverride("en_US.UTF-8");
    rt.SetWallClock({2026, 12, 22, 10, 0, 0});
  }
  void TearDown() override {
    engine::Culture::SetOverride("");
    GameTest::TearDown();
  }
};

TEST_F(HubRewardsFlowTest, CheckInGridAndWheelFromAFreshInstall) {
  ScenarioRun run = ScenarioRun::PlayFromBoot("hub_rewards.jsonl");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Json>& s = run.states;
  ASSERT_EQ(s.size(), 15u);
  auto coins = [&](int i) { return s[i]["coins"].get<int>(); };
  auto brawns = [&](int i) { return s[i]["brawns"].get<int>(); };
  auto pref = [&](int i, const char* key) { return s[i]["prefs"].value(key, Json()); };

  // Fresh hub.
  EXPECT_EQ(coins(0), 0);
  EXPECT_EQ(brawns(0), 10);
  EXPECT_EQ(Records(s[0]), "0000000");
  // Day 1 signed.
  EXPECT_EQ(coins(1), 200);
  EXPECT_EQ(pref(1, "checkDayCount"), 1);
  EXPECT_EQ(pref(1, "checkDay"), "12/22/2026");
  EXPECT_EQ(Records(s[1]), "2111111");
  EXPECT_EQ(pref(1, "TarnoCoins"), 200);
  // One free draw, then two more on the second opening; each pays its box at once.
  EXPECT_EQ(OpenBoxes(s[2]).size(), 1u);
  EXPECT_EQ(OpenBoxes(s[3]).size(), 3u);
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    auto [c, b] = GridPay(s[i - 1], s[i]);
    EXPECT_EQ(coins(i), coins(i - 1) + c);
    EXPECT_EQ(brawns(i), brawns(i - 1) + b);
  }
  // Two days later: day 3 signed for free, day 2 made up by video; the first day stays day 1.
  EXPECT_EQ(coins(4), coins(3) + 600);
  EXPECT_EQ(pref(4, "checkDayCount"), 2);
  EXPECT_EQ(Records(s[4]), "2121111");
  EXPECT_EQ(coins(5), coins(4) + 400);
  EXPECT_EQ(pref(5, "checkDayCount"), 2);
  EXPECT_EQ(Records(s[5]), "2221111");
  EXPECT_EQ(pref(5, "checkDay"), "12/22/2026");
  // Six video draws empty the grid; a seventh pays nothing.
  EXPECT_EQ(OpenBoxes(s[6]).size(), 9u);
  auto [c6, b6] = GridPay(s[5], s[6]);
  EXPECT_EQ(coins(6), coins(5) + c6);
  EXPECT_EQ(brawns(6), brawns(5) + b6);
  EXPECT_EQ(coins(7), coins(6));
  EXPECT_EQ(brawns(7), brawns(6));
  // Nine boxes in all: 3000 coins and 10 stamina, whatever the order.
  auto [gc1, gb1] = GridPay(s[1], s[3]);
  EXPECT_EQ(gc1 + c6, 3000);
  EXPECT_EQ(gb1 + b6, 10);
  // Day 4.
  EXPECT_EQ(coins(8), coins(7) + 700);
  EXPECT_EQ(Records(s[8]), "2222111");
  EXPECT_EQ(pref(8, "checkDayCount"), 3);
  // A coin spin takes 500 at once and pays one segment when the wheel stops.
  EXPECT_EQ(coins(9), coins(8) - 500);
  EXPECT_TRUE(OneSegmentPaid(s[9], s[10]));
  // Three video spins, each paying one segment; nothing after the third.
  for (int i : {11, 12, 13}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(OneSegmentPaid(s[i - 1], s[i]));
    EXPECT_NE(std::find(s[i]["panels"].begin(), s[i]["panels"].end(), "TipsPanel"), s[i]["panels"].end());
  }
  EXPECT_EQ(coins(14), coins(13));
  EXPECT_EQ(brawns(14), brawns(13));
  EXPECT_EQ(s[14]["panels"], Json::array({"MainPanel", "TurnPanel"}));
  // Every preference ends where the player left it.
  EXPECT_EQ(pref(14, "TarnoCoins"), coins(14));
  EXPECT_EQ(pref(14, "Brawns"), brawns(14));
  const std::vector<std::string> expectedVideos = {"sign",     "GirdDraw", "GirdDraw", "GirdDraw", "GirdDraw",
                                                   "GirdDraw", "GirdDraw", "GirdDraw", "Draws"};
  EXPECT_EQ(run.Args("TestADShowVideo"), expectedVideos);
}

}  // namespace
}  // namespace app
