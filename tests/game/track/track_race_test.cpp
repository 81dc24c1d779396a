// Races on the shipped race levels: the grid past the lap line, the opponents' loop, and whole races in which the
// built-in driver races the opponents, who complete their laps without standing stuck anywhere for long.
#include <gtest/gtest.h>

#include <map>

#include "../game_fixture.h"
#include "game/ai/tavik_smart_ai_car.h"
#include "game/level/level.h"
#include "game/level/levels_manager.h"
#include "game/level/race_standings.h"
#include "game/level/timer.h"
#include "game/state/m_constants.h"
#include "game/track/autoplay_run.h"
#include "game/track/track_builder.h"

namespace game {
namespace {

using engine::Vector3;

class TrackRaceTest : public testing::GameTest {};

constexpr int kRaces[] = {9, 11, 14};

TEST_F(TrackRaceTest, TheOpponentsWaitOnTheGridPastTheLineEachWithItsLoopAndTarget) {
  for (int n : kRaces) {
    SCOPED_TRACE("level " + std::to_string(n));
    ASSERT_TRUE(StartLevel(n));
    Frame();  // the load takes effect at the end of the frame
    ASSERT_TRUE(RunUntil([] { return Timer::Instance.get() != nullptr; }));
    TrackBuilder* track = TrackBuilder::Active();
    ASSERT_NE(track, nullptr);
    Level* level = LevelsManager::instance->CurrentLevel();
    const float line = track->path().FrameAt(*track->data()->lapLine).distance;
    const float start = track->path().NearestDistance(
        track->trackRoot()->InverseTransformPoint(level->LastKnownPosition->transform().position()));
    EXPECT_LT(start, line - 16) << "the player starts before the validating gate";
    ASSERT_GE(level->smartCarList.size(), 3u);
    ASSERT_LE(level->smartCarList.size(), 5u);
    for (auto& g : level->smartCarList) {
      auto* car = g->GetComponent<TavikSmartAICar>();
      ASSERT_NE(car, nullptr);
      EXPECT_FALSE(car->enabled()) << "released only when the run starts";
      const float at = track->path().NearestDistance(track->trackRoot()->InverseTransformPoint(g->transform().position()));
      EXPECT_GT(at, line + 3) << g->name();
      EXPECT_LT(at, line + 40) << g->name();
      ASSERT_TRUE(car->waypointsContainer);
      ASSERT_TRUE(car->playerMain);
      // It heads for a waypoint ahead of it, a short way on.
      const float next = track->path().NearestDistance(track->trackRoot()->InverseTransformPoint(
          car->waypointsContainer->Point(car->currentWaypoint) - Vector3{TavikWaypointsContainer::kStartShift, 0, 0}));
      EXPECT_GT(next, at) << g->name();
      EXPECT_LT(next - at, 40) << g->name();
    }
    // No two cars share a slot.
    for (size_t a = 0; a < level->smartCarList.size(); ++a)
      for (size_t b = a + 1; b < level->smartCarList.size(); ++b)
        EXPECT_GT(Vector3::Distance(level->smartCarList[a]->transform().position(),
                                    level->smartCarList[b]->transform().position()),
                  4.0f);
  }
}

// The driver wins each race; the race then runs on until every opponent has crossed the line for the last time.
// An opponent that stands (below 1 m/s) for more than 6 s at a time, stuck on a rail or in a pile-up, fails.
TEST_F(TrackRaceTest, EveryRaceIsWonAndTheOpponentsFinishWithoutStandingStuck) {
  for (int n : kRaces) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelRunResult r = RunLevelAutoplay(rt, n, 400.0);
    ASSERT_TRUE(r.ended) << r.Json();
    EXPECT_TRUE(r.win) << r.Json();
    EXPECT_EQ(r.place, 1) << r.Json();
    RaceStandings* race = RaceStandings::instance.get();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(r.opponents, static_cast<int>(race->opponents().size()));
    const int laps = race->laps();
    struct Watch {
      double since = -1, longest = 0;
    };
    std::map<TavikSmartAICar*, Watch> watch;
    auto finished = [&](TavikSmartAICar* c) { return c->currentLap > laps; };
    // The whole race: from the player's finish, at most another 200 s for the last opponent.
    for (double t = 0; t < 200; t += 1.0 / 30.0) {
      bool all = true;
      for (TavikSmartAICar* c : race->opponents()) {
        if (finished(c)) continue;
        all = false;
        Watch& w = watch[c];
        const double now = engine::Time::time();
        if (c->rigid->velocity().magnitude() >= 1.0f || w.since < 0) w.since = now;
        w.longest = std::max(w.longest, now - w.since);
      }
      if (all) break;
      rt.RunFrame(1.0 / 30.0);
    }
    for (TavikSmartAICar* c : race->opponents()) {
      EXPECT_TRUE(finished(c)) << c->gameObject().name() << " is on lap " << c->currentLap << " of " << laps;
      EXPECT_TRUE(c->inBrakeZone) << c->gameObject().name() << " brakes to a stop after its finish";
      EXPECT_LE(watch[c].longest, 6.1) << c->gameObject().name() << " stood stuck";
    }
    EXPECT_EQ(LevelsManager::instance->PlayerPosition, 1);  // opponents finishing later change nothing
    DisableAutoplay();
  }
}

}  // namespace
}  // namespace game
