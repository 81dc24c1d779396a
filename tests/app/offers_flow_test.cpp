// The host's offers in the real game (tests/app/scripts/offers.jsonl): the lucky bag and the rain over the hub, then
// both over level 1 while the built-in driver plays it. While an offer is open the game stands still (the car and
// the race clock with it); when it closes, the run goes on from where it stood.
#include <cmath>

#include "tests/app/scenario_run.h"
#include "tests/game/game_fixture.h"

namespace app {
namespace {

using engine::Json;

class OffersFlowTest : public game::testing::GameTest {};

bool Lists(const Json& state, const char* panel) {
  for (auto& p : state["panels"])
    if (p == panel) return true;
  return false;
}
double Moved(const Json& a, const Json& b) {
  double d = 0;
  for (int i = 0; i < 3; ++i) d += std::pow(a["position"][i].get<double>() - b["position"][i].get<double>(), 2);
  return std::sqrt(d);
}

TEST_F(OffersFlowTest, OffersOverTheHubAndOverARunningLevelPauseAndResumeTheGame) {
  ScenarioRun run = ScenarioRun::PlayFromBoot("offers.jsonl");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Json>& s = run.states;
  ASSERT_EQ(s.size(), 13u);
  auto scale = [&](int i) { return s[i]["timeScale"].get<double>(); };

  // Over the hub: each offer stops the game, each way out starts it again; one catch pays nothing.
  EXPECT_TRUE(Lists(s[0], "FDPanel"));
  EXPECT_EQ(scale(0), 0.0);
  EXPECT_FALSE(Lists(s[1], "FDPanel"));
  EXPECT_EQ(scale(1), 1.0);
  EXPECT_TRUE(Lists(s[2], "FDYPanel"));
  EXPECT_EQ(scale(2), 0.0);
  EXPECT_FALSE(Lists(s[3], "FDYPanel"));
  EXPECT_EQ(scale(3), 1.0);
  EXPECT_EQ(s[3]["coins"], 0);

  // In level 1, driving.
  for (int i = 4; i < 13; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i]["scene"], "Vaulter_Levels");
    EXPECT_EQ(s[i]["level"], 1);
    EXPECT_EQ(s[i]["isGameOver"], false);
  }
  EXPECT_EQ(scale(4), 1.0);
  // The lucky bag: nothing moves while it is open, and the close button hands the run back as it stood.
  for (int i : {5, 6}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Lists(s[i], "FDPanel"));
    EXPECT_EQ(scale(i), 0.0);
  }
  EXPECT_EQ(Moved(s[5], s[6]), 0.0);
  EXPECT_EQ(s[5]["timerText"], s[6]["timerText"]);
  EXPECT_EQ(scale(7), 1.0);
  EXPECT_EQ(Moved(s[6], s[7]), 0.0);
  EXPECT_EQ(s[6]["timerText"], s[7]["timerText"]);
  EXPECT_GT(Moved(s[7], s[8]), 5.0);
  EXPECT_NE(s[7]["timerText"], s[8]["timerText"]);
  EXPECT_FALSE(Lists(s[8], "FDPanel"));
  // The rain: the same, and when its time is up the run goes on.
  for (int i : {9, 10}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Lists(s[i], "FDYPanel"));
    EXPECT_EQ(scale(i), 0.0);
  }
  EXPECT_EQ(Moved(s[8], s[9]) < 5.0, true);
  EXPECT_EQ(Moved(s[9], s[10]), 0.0);
  EXPECT_EQ(s[9]["timerText"], s[10]["timerText"]);
  EXPECT_FALSE(Lists(s[11], "FDYPanel"));
  EXPECT_EQ(scale(11), 1.0);
  EXPECT_GT(Moved(s[11], s[12]), 5.0);
  EXPECT_EQ(s[12]["panels"], Json::array({"GamePanel"}));

  // No carrier is left behind, and nothing was filled or caught enough to ask for a video.
  EXPECT_EQ(engine::Objects::FindWithTag("FD"), nullptr);
  EXPECT_EQ(engine::Objects::FindWithTag("FDY"), nullptr);
  EXPECT_TRUE(run.Args("ADShowVideo").empty());
}

}  // namespace
}  // namespace app
