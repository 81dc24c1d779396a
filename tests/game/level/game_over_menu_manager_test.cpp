// The level end: the result panel, the rewards, best stars, the classic unlock, the skip, and the save.
#include "game/level/game_over_menu_manager.h"

#include "engine/ui/event_system.h"
#include "game/state/garage_request.h"
#include "tests/game/level/level_end_fixture.h"

namespace game::testing {
namespace {

// Ends runs on the real level-end menu and checks what each result leaves behind. A test sets the
// level and unlock count with OnLevel, ends the run with EndRun, then compares the live record,
// the menu's widgets, the open panels and the record read back from disk. Rounds of a loop share
// one scene, so each one switches the menu off, hides its result panel and runs 0.6 s before the
// next. The classic controls at the end are called directly and watched through the scene loader.
class GameOverMenuManagerTest : public LevelEndTest {
 protected:
  // Holds plain copies, so a snapshot taken before EndRun keeps its numbers while the record
  // changes.
  struct Wallet {
    int gold, cash, xp;
  };
  Wallet Now() { return {Data().PlayerGold, Data().PlayerCash, Data().xpoints}; }
  // A missing object counts as a failed click, so ASSERT_TRUE around it stops the test instead of
  // crashing.
  static bool Click(engine::GameObject* g) { return g && engine::ui::SimulateClick(*g); }
  // The path starts at the menu's root and must exist, since the result is dereferenced at once.
  engine::GameObject* Find(const std::string& path) { return &gameOver->transform().Find(path)->gameObject(); }
};

TEST_F(GameOverMenuManagerTest, AWinOnTheHighestUnlockedLevelUnlocksTheNextAndPaysEverything) {
  // The rewards are random. Fixed seeds try several draws, and a failure repeats with the seed
  // that the trace names.
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    OnLevel(3, 3);
    // Well over the 500 a skip costs, so the skip button hidden below is due to the win and not to
    // a lack of gold.
    Data().PlayerGold = 1000;
    const Wallet before = Now();
    EndRun(true);
    const Wallet after = Now();
    EXPECT_EQ(Data().LastUnlockedLevel, 4);
    EXPECT_EQ(Data().currentSelectLevel, 4);
    // Both ends belong to the range: from 1000 the record may end anywhere from 1100 to 1149.
    EXPECT_GE(after.gold - before.gold, 100);
    EXPECT_LE(after.gold - before.gold, 149);
    EXPECT_GE(after.cash - before.cash, 500);
    EXPECT_LE(after.cash - before.cash, 999);
    EXPECT_GE(after.xp - before.xp, 200);
    EXPECT_LE(after.xp - before.xp, 299);
    // The label shows what this run paid, not the new total.
    EXPECT_EQ(gameOver->goldReward->text, std::to_string(after.gold - before.gold));
    EXPECT_EQ(gameOver->freeMode->text, gameOver->goldReward->text);
    EXPECT_FALSE(gameOver->skipButton->activeSelf());
    EXPECT_TRUE(gameOver->WinUI->activeSelf());
    EXPECT_FALSE(gameOver->FailUI->activeSelf());
    EXPECT_TRUE(IsOpen("WinPanel"));
    EXPECT_FALSE(IsOpen("LostPanel"));
    // Saved as it stands.
    PlayerDataSerializeable saved = Saved();
    EXPECT_EQ(saved.PlayerGold, after.gold);
    EXPECT_EQ(saved.PlayerCash, after.cash);
    EXPECT_EQ(saved.xpoints, after.xp);
    EXPECT_EQ(saved.LastUnlockedLevel, 4);
    gameOver->gameObject().SetActive(false);
    UIManager::Instance().HidePanel("WinPanel");
    Run(0.6);
  }
}

// Off a race (no standings in the scene) neither result panel shows a finishing place.
TEST_F(GameOverMenuManagerTest, OffARaceTheResultPanelsShowNoPlace) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    OnLevel(3, 3);
    EndRun(won);
    Frame();
    BasePanel* panel = UIManager::Instance().GetPanel(won ? "WinPanel" : "LostPanel");
    ASSERT_NE(panel, nullptr);
    engine::Transform* badge = panel->transform().Find("Form/Card/PlaceBadge");
    ASSERT_NE(badge, nullptr);
    // Looks at the badge's own flag, so a panel that is itself inactive cannot make this pass.
    EXPECT_FALSE(badge->gameObject().activeSelf());
    gameOver->gameObject().SetActive(false);
    UIManager::Instance().HidePanel(won ? "WinPanel" : "LostPanel");
    Run(0.6);
  }
}

TEST_F(GameOverMenuManagerTest, AWinOnAnEarlierLevelUnlocksNothingMore) {
  // Level 2 lies below the highest unlocked, 5, so neither the unlock count nor the selection
  // moves; a win on 3 of 3 moves both to 4.
  OnLevel(2, 5);
  EndRun(true);
  EXPECT_EQ(Data().LastUnlockedLevel, 5);
  EXPECT_EQ(Data().currentSelectLevel, 2);
}

TEST_F(GameOverMenuManagerTest, ALossPaysCashAndExperienceAndGoldOnlyInFreeMode) {
  struct Case {
    GAME_MODES mode;
    int goldMin, goldMax;
  };
  // Equal bounds of 0 and 0 demand that a level loss pays exactly no gold, while free mode must
  // pay 20 to 49.
  for (Case k : {Case{GAME_MODES::LEVEL, 0, 0}, Case{GAME_MODES::FREE, 20, 49}}) {
    for (unsigned seed : {11u, 12u, 13u, 14u}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(k.mode)) + " seed " + std::to_string(seed));
      engine::Random::InitState(seed);
      MConstants::CurrentGameMode = k.mode;
      OnLevel(1, 1);
      const Wallet before = Now();
      EndRun(false);
      const Wallet after = Now();
      EXPECT_GE(after.gold - before.gold, k.goldMin);
      EXPECT_LE(after.gold - before.gold, k.goldMax);
      EXPECT_GE(after.cash - before.cash, 500);
      EXPECT_LE(after.cash - before.cash, 999);
      EXPECT_GE(after.xp - before.xp, 200);
      EXPECT_LE(after.xp - before.xp, 299);
      // The label is written even when nothing was earned: a level loss shows 0.
      EXPECT_EQ(gameOver->freeMode->text, std::to_string(after.gold - before.gold));
      EXPECT_EQ(Data().LastUnlockedLevel, 1);
      EXPECT_TRUE(IsOpen("LostPanel"));
      EXPECT_TRUE(gameOver->FailUI->activeSelf());
      EXPECT_FALSE(gameOver->WinUI->activeSelf());
      EXPECT_EQ(Saved().PlayerCash, after.cash);
      gameOver->gameObject().SetActive(false);
      UIManager::Instance().HidePanel("LostPanel");
      Run(0.6);
    }
  }
}

TEST_F(GameOverMenuManagerTest, TheBestStarsOfALevelAreKeptAfterAWinOrALoss) {
  struct Case {
    int best;
    float driven;  // of 100 s: 10 leaves 90 % (3 stars), 80 leaves 20 % (2), 95 leaves 5 % (1)
    bool won;
    int kept;
  };
  // The kept value is the larger of the old best and this run's stars. A best of 2 with a 1-star
  // run stays 2, and a lost run counts too: best 1 with 80 s driven becomes 2.
  const Case cases[] = {{2, 10, true, 3}, {2, 95, true, 2}, {0, 95, false, 1}, {1, 80, false, 2}, {3, 80, true, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.best) + " then " + std::to_string(k.driven));
    OnLevel(4, 6);
    // The list counts from 0, so level 4 is entry 3; OnLevel has already grown the list that far.
    Data().StarsList[3] = k.best;
    EndRun(k.won, k.driven);
    EXPECT_EQ(Data().StarsList[3], k.kept);
    EXPECT_EQ(Saved().StarsList[3], k.kept);
    EXPECT_EQ(gameOver->lastLevel, 3);
    gameOver->gameObject().SetActive(false);
    UIManager::Instance().HidePanel(k.won ? "WinPanel" : "LostPanel");
    Run(0.6);
  }
}

TEST_F(GameOverMenuManagerTest, TheClassicStarsFillOneByOneWithTheLevelsBest) {
  OnLevel(2, 2);
  Data().StarsList[1] = 2;
  EndRun(true, 95);  // a 1-star run: the record's 2 stars show
  // Reads the slot at the moment of the call, so the same index can be checked again as time
  // passes.
  auto sprite = [&](int i) { return gameOver->starsList[static_cast<size_t>(i)]->sprite; };
  const auto& full = gameOver->starsSpriteList[0];
  const auto& empty = gameOver->starsSpriteList[1];
  // The checks close in on each step from the run's end: none at 0.95 s, the first by 1.05 s, then
  // one more every half second.
  Run(0.95);
  EXPECT_EQ(gameOver->starsCount, 0);
  Run(0.1);  // 1.05 s
  EXPECT_EQ(gameOver->starsCount, 1);
  EXPECT_EQ(sprite(0), full);
  Run(0.5);  // 1.55 s
  EXPECT_EQ(gameOver->starsCount, 2);
  EXPECT_EQ(sprite(1), full);
  EXPECT_NE(sprite(2), full);
  Run(0.5);  // 2.05 s
  // The counter counts slots dealt with, not stars earned: it reaches 3 although the third slot
  // gets the empty sprite.
  EXPECT_EQ(gameOver->starsCount, 3);
  EXPECT_EQ(sprite(2), empty);
  // Another second proves that the counter stops at the last slot.
  Run(1.0);
  EXPECT_EQ(gameOver->starsCount, 3);
}

TEST_F(GameOverMenuManagerTest, TheSkipShowsOnlyAfterALossOnTheHighestLevelWith500Gold) {
  struct Case {
    int gold;
    bool won;
    int level, unlocked;
    bool shown;
  };
  // The first row meets every condition and the second sits on the exact price. Each row after
  // that breaks just one condition: one gold short, a win, or a level below the highest unlocked.
  const Case cases[] = {{600, false, 3, 3, true},  {500, false, 3, 3, true}, {499, false, 3, 3, false},
                        {600, true, 3, 3, false},  {600, false, 2, 3, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.gold) + (k.won ? " won" : " lost") + " on " + std::to_string(k.level));
    OnLevel(k.level, k.unlocked);
    Data().PlayerGold = k.gold;
    EndRun(k.won);
    EXPECT_EQ(gameOver->skipButton->activeSelf(), k.shown);
    gameOver->gameObject().SetActive(false);
    UIManager::Instance().HidePanel(k.won ? "WinPanel" : "LostPanel");
    Run(0.6);
  }
}

TEST_F(GameOverMenuManagerTest, SkippingWith600GoldLeaves100AndStartsTheNextLevel) {
  OnLevel(3, 3);
  Data().PlayerGold = 600;
  EndRun(false);
  Run(0.5);
  // The results bar stays reachable above the lose panel.
  ASSERT_TRUE(Click(gameOver->skipButton.get()));
  EXPECT_TRUE(gameOver->SkipUI->activeSelf());
  ASSERT_TRUE(Click(Find("FailUI/SkipUI/YesBtn")));
  EXPECT_FALSE(gameOver->SkipUI->activeSelf());
  // 600 - 500 = 100 also shows that the lost run paid no gold of its own.
  EXPECT_EQ(Data().PlayerGold, 100);
  EXPECT_EQ(Saved().PlayerGold, 100);
  EXPECT_EQ(Data().LastUnlockedLevel, 4);
  EXPECT_EQ(Data().currentSelectLevel, 4);
  // The level to play must move along with the record's selection, or the reloaded scene would
  // start level 3 again.
  EXPECT_EQ(MConstants::CurrentLevelNumber, 4);
  EXPECT_TRUE(loadingOverlay->activeSelf());
  // The overlay is on at once, but the scene change is seen only after a frame.
  Frame();
  EXPECT_EQ(Scene(), "Vaulter_Levels");
  // The lose panel does not follow the player into the next level.
  Run(0.6);
  EXPECT_FALSE(IsOpen("LostPanel"));
}

TEST_F(GameOverMenuManagerTest, TheSkipQuestionCanBeDeclined) {
  OnLevel(3, 3);
  Data().PlayerGold = 900;
  EndRun(false);
  Run(0.5);
  ASSERT_TRUE(Click(gameOver->skipButton.get()));
  ASSERT_TRUE(Click(Find("FailUI/SkipUI/NoBtn")));
  EXPECT_FALSE(gameOver->SkipUI->activeSelf());
  EXPECT_EQ(Data().PlayerGold, 900);
  EXPECT_EQ(Data().LastUnlockedLevel, 3);
  // A skip asked for without the gold (a binding of its own) leaves no debt.
  Data().PlayerGold = 499;
  // Charging here would leave 499 - 500 = -1, so the call must change neither the gold nor the
  // level.
  gameOver->skipLevelYesClick();
  EXPECT_EQ(Data().PlayerGold, 499);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
}

TEST_F(GameOverMenuManagerTest, WithoutTheSaveRecordThePanelAndTheRewardTextStillShow) {
  engine::Destroy(&PlayerDataController::Instance->gameObject());
  // The destroyed record is gone only after a frame. From here on the test must not call OnLevel
  // or Data, which go through the instance.
  Frame();
  ASSERT_FALSE(PlayerDataController::Instance);
  EndRun(true);
  EXPECT_TRUE(IsOpen("WinPanel"));
  // With no record to compare before and after, the label is the only witness of the reward.
  const int gold = std::stoi(gameOver->goldReward->text);
  EXPECT_GE(gold, 100);
  EXPECT_LE(gold, 149);
  // Longer than the roughly 2 s in which all three stars normally appear, so a count of 0 means
  // the filling never began.
  Run(3);
  EXPECT_EQ(gameOver->starsCount, 0);
}

struct ClassicCase {
  const char* action;
  int environment;
  int levelBefore, unlocked, levelAfter;
  const char* scene;  // "" when nothing loads
};

class ClassicControlsTest : public GameOverMenuManagerTest, public ::testing::WithParamInterface<ClassicCase> {};

TEST_P(ClassicControlsTest, LoadTheirSceneWithTheLoadingOverlayOn) {
  const ClassicCase& k = GetParam();
  MConstants::CurrentLevelNumber = k.levelBefore;
  Data().LastUnlockedLevel = k.unlocked;
  Data().CurrentEnvironment = k.environment;
  // The flag is static and outlives a test, so it is cleared before the action and again at the
  // end.
  GarageRequest::isGoToGrage = false;
  std::string loaded;
  // The callback writes to a local by reference, so it has to be removed before the test returns.
  int id = engine::SceneManager::AddSceneLoaded([&](const engine::Scene& s) { loaded = s.name; });
  // As a std::string the comparisons below compare text; on the raw pointers they would compare
  // addresses.
  const std::string action = k.action;
  if (action == "Retry") gameOver->Retry();
  else if (action == "NextLevel") gameOver->NextLevel();
  else gameOver->Continue();
  // Holds for each row, even the one whose environment loads no scene.
  EXPECT_TRUE(loadingOverlay->activeSelf());
  EXPECT_EQ(MConstants::CurrentLevelNumber, k.levelAfter);
  EXPECT_EQ(GarageRequest::isGoToGrage, std::string(k.action) == "Continue");
  Frame();
  EXPECT_EQ(loaded, k.scene);
  engine::SceneManager::RemoveSceneLoaded(id);
  GarageRequest::isGoToGrage = false;
}

// Retry keeps the level. NextLevel adds one but stops at the highest unlocked: 2 of 4 becomes 3, 4
// of 4 stays 4. Environments 1 to 3 load the level scene, and Retry in environment 4 loads
// nothing.
INSTANTIATE_TEST_SUITE_P(Actions, ClassicControlsTest,
                         ::testing::Values(ClassicCase{"Retry", 1, 2, 4, 2, "Vaulter_Levels"},
                                           ClassicCase{"Retry", 3, 2, 4, 2, "Vaulter_Levels"},
                                           ClassicCase{"Retry", 4, 2, 4, 2, ""},
                                           ClassicCase{"NextLevel", 2, 2, 4, 3, "Vaulter_Levels"},
                                           ClassicCase{"NextLevel", 1, 4, 4, 4, "Vaulter_Levels"},
                                           ClassicCase{"Continue", 1, 2, 4, 2, "UIScene"}));

TEST_F(GameOverMenuManagerTest, NeverRatingMarksTheRecordWithoutSaving) {
  gameOver->NeverShoRateUS();
  EXPECT_TRUE(Data().isRateUSDone);
  // Cleared so that the next check shows whether closing the question sets the flag by itself.
  Data().isRateUSDone = false;
  gameOver->closeRateUs();
  EXPECT_FALSE(Data().isRateUSDone);
  // Neither saves: the next save writes the flag.
  EXPECT_FALSE(Saved().isRateUSDone);
}

}  // namespace
}  // namespace game::testing
