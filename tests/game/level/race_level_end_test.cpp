// The level end of a race, in the real gameplay scene on the shipped race levels: the result panel shows the
// player's finishing place among the racers, a race is won only in first place, and a race finished behind a rival
// is a loss (no gold, no unlock, the place and what wins a race on the lose panel).
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "game/level/levels_manager.h"
#include "game/level/race_place_hud.h"
#include "game/level/race_standings.h"
#include "game/level/timer.h"
#include "game/panels/lost_panel.h"
#include "game/panels/win_panel.h"
#include "game/state/m_constants.h"
#include "game/state/player_data_controller.h"
#include "game/track/autoplay_run.h"
#include "game/ui/race_place_words.h"

namespace game {
namespace {

class RaceLevelEndTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController"));
    ASSERT_TRUE(PlayerDataController::Instance);
    // The race being played is the highest level unlocked, so a win would open the next one.
    Data().LastUnlockedLevel = 15;
    Data().StarsList.resize(15);
  }
  void TearDown() override {
    DisableAutoplay();
    GameTest::TearDown();
  }
  PlayerDataSerializeable& Data() { return PlayerDataController::Instance->playerData; }
  void OnRace(int level) {
    Data().LastUnlockedLevel = level;
    Data().currentSelectLevel = level;
  }
  /// The badge of the open result panel; the texts it shows.
  struct Badge {
    bool shown = false;
    std::string place, field;
  };
  static Badge BadgeOf(RacePlaceBadge* badge) {
    Badge b;
    if (!badge) return b;
    b.shown = badge->gameObject().activeInHierarchy();
    b.place = badge->placeText->text;
    b.field = badge->fieldText->text;
    return b;
  }
  /// Frames for the level end to open its panel and the panel to start.
  void SettleLevelEnd() {
    for (int i = 0; i < 30; ++i) Frame();
  }
};

// Each shipped race, won by the built-in driver: the win panel says first among the level's racers (the player and
// its opponents), in the language being played.
TEST_F(RaceLevelEndTest, AWonRaceShowsFirstPlaceAmongItsRacersOnTheWinPanel) {
  struct Case {
    int level;
    Language language;
    const char* place;
    const char* fieldPrefix;
  };
  for (Case c : {Case{9, Language::English, "1st", "of "}, Case{11, Language::Chinese, "第1名", "共"},
                 Case{14, Language::English, "1st", "of "}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    CurrentLanguage::value = c.language;
    OnRace(c.level);
    const int goldBefore = Data().PlayerGold;
    LevelRunResult r = RunLevelAutoplay(rt, c.level, 400.0);
    ASSERT_TRUE(r.ended) << r.Json();
    ASSERT_TRUE(r.win) << r.Json();
    const int racers = RaceStandings::instance->racers();
    EXPECT_EQ(racers, r.opponents + 1);
    EXPECT_GE(racers, 4);
    SettleLevelEnd();
    // The win panel has moved the level number on to the next level; the standings stay with the race just run.
    EXPECT_EQ(RaceStandings::instance->racers(), racers);
    WinPanel* win = UIManager::Instance().GetPanel<WinPanel>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(UIManager::Instance().GetPanel<LostPanel>(), nullptr);
    Badge b = BadgeOf(win->placeBadge.get());
    EXPECT_TRUE(b.shown);
    EXPECT_EQ(b.place, c.place);
    const std::string field = c.language == Language::Chinese ? "共" + std::to_string(racers) + "名"
                                                              : "of " + std::to_string(racers);
    EXPECT_EQ(b.field, field);
    EXPECT_EQ(win->placeBadge->plate->color, RacePlaceBadge::PlateColor(1));
    // The HUD's race corner has gone: the results bar lies where it stood.
    RacePlaceHud* corner = engine::Objects::FindObjectOfType<RacePlaceHud>();
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(corner->panel);
    EXPECT_FALSE(corner->panel->activeInHierarchy());
    // The design's win rewards and unlock stand beside the place.
    EXPECT_GE(Data().PlayerGold - goldBefore, 100);
    EXPECT_LE(Data().PlayerGold - goldBefore, 149);
    EXPECT_EQ(Data().LastUnlockedLevel, c.level + 1);
    DisableAutoplay();
  }
}

// A player who dawdles at the start of level 14 while the five rivals drive off, then races two laps: the rivals
// are through the line first, so the player finishes behind them. That is a loss: the lose panel shows the place
// and says only first place wins; no gold, nothing unlocked.
TEST_F(RaceLevelEndTest, ARaceFinishedBehindARivalIsALossThatShowsThePlace) {
  CurrentLanguage::value = Language::English;
  OnRace(14);
  const int goldBefore = Data().PlayerGold;
  ASSERT_TRUE(StartLevel(14));
  Frame();
  ASSERT_TRUE(RunUntil([] { return Timer::Instance.get() != nullptr && RaceStandings::instance.get() != nullptr; }));
  Run(40);  // standing at the start while the rivals leave
  RacePlaceHud* corner = engine::Objects::FindObjectOfType<RacePlaceHud>();
  ASSERT_NE(corner, nullptr);
  EXPECT_TRUE(corner->panel->activeSelf()) << "the HUD's race corner shows while racing";
  EnableAutoplay();
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 400));
  SettleLevelEnd();
  const int place = LevelsManager::instance->PlayerPosition;
  ASSERT_GT(place, 1) << "the rivals had a 40 s start";
  EXPECT_FALSE(MConstants::isPlayerWin);
  LostPanel* lost = UIManager::Instance().GetPanel<LostPanel>();
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(UIManager::Instance().GetPanel<WinPanel>(), nullptr);
  const int racers = RaceStandings::instance->racers();
  Badge b = BadgeOf(lost->placeBadge.get());
  EXPECT_TRUE(b.shown);
  EXPECT_EQ(b.place, RacePlaceWords::Ordinal(place, false));
  EXPECT_EQ(b.field, "of " + std::to_string(racers));
  EXPECT_EQ(lost->placeBadge->plate->color, RacePlaceBadge::PlateColor(place));
  EXPECT_EQ(lost->subtitle->gameObject().GetComponent<engine::ui::Text>()->text, "Only first place wins the race. Try again!");
  EXPECT_FALSE(corner->panel->activeSelf()) << "at the level end the panel ranks the player, not the HUD corner";
  EXPECT_EQ(Data().PlayerGold, goldBefore);
  EXPECT_EQ(Data().LastUnlockedLevel, 14);
}

}  // namespace
}  // namespace game
