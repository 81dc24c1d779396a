// The win panel: what opening it unlocks, where next and replay go, what the host hears.
#include "game/panels/win_panel.h"

#include "game/state/level_catalog.h"
#include "game/ui/bk_music.h"
#include "game/ui/language_manager.h"
#include "tests/game/panels/run_fixture.h"

namespace game::testing {
namespace {

// Opens the win panel over a level and checks both halves of its work. Opening it already raises
// the unlocked count and moves CurrentLevelNumber on to the next level; the buttons then spend
// stamina and start a load. Each case therefore has to set the unlocked count, the stamina or the
// level just won before it opens the panel.
class WinPanelTest : public RunPanelTest {};

TEST_F(WinPanelTest, NextStartsTheLevelAfterTheWinAndReplayTheLevelJustWon) {
  struct Case {
    const char* button;
    int unlockedBefore, won, unlockedAfter, starts;
  };
  // A win opens the level after the one won and never takes an unlock back.
  const Case cases[] = {{"nextBtn", 3, 3, 4, 4}, {"restartBtn", 3, 3, 4, 3}, {"nextBtn", 5, 3, 5, 4},
                        {"restartBtn", 5, 3, 5, 3}, {"restartBtn", 9, 7, 9, 7}};
  // The count after a win is the larger of the old count and the level won plus one: winning 3
  // with 3 unlocked gives 4, but with 5 unlocked it stays 5.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.button) + " after winning " + std::to_string(k.won));
    BrawnManager::Instance().Levels(k.unlockedBefore);
    BrawnManager::Instance().Brawns(3);
    MConstants::CurrentLevelNumber = k.won;
    WinPanel* win = Open<WinPanel>();
    EXPECT_EQ(BrawnManager::Instance().Levels(), k.unlockedAfter);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("KestraLevels"), k.unlockedAfter);

    ASSERT_TRUE(Click(std::string(k.button) == "nextBtn" ? win->nextBtn.get() : win->restartBtn.get()));
    // The point is taken at the press, before the bar runs.
    EXPECT_EQ(Brawns(), 2);
    EXPECT_TRUE(IsOpen("LoadPanel"));
    EXPECT_FALSE(gamePanel->gameObject().activeSelf());
    EXPECT_EQ(NextLoad(), "LoadScene");
    // Opening the panel had moved the number on to the level after the win, so replay has to step
    // back: after winning 3 it goes from 4 to 3.
    EXPECT_EQ(MConstants::CurrentLevelNumber, k.starts);
    EXPECT_EQ(Placements("108"), 1u);  // back in game
    EXPECT_FALSE(IsOpen("WinPanel"));

    // Stand in a level again for the next case.
    RunUntil([&] { return !IsOpen("LoadPanel"); });
    // The press switched the old game panel off, so the fixture's pointer is renewed for the next
    // case's checks.
    gamePanel = UIManager::Instance().ShowPanel<GamePanel>();
    Frame();
    host.ClearCalls();
  }
}

TEST_F(WinPanelTest, AWinOnTheLastLevelCarriesOnAtLevelOneAndUnlocksNothingPastIt) {
  const int last = LevelCatalog::LastLevel();
  ASSERT_GE(last, 7) << "the level files";
  struct Case {
    int won, next;
  };
  // Both rows end with every level unlocked: a win on the level before the last opens the last,
  // and a win on the last adds nothing while the next level wraps to 1.
  for (Case k : {Case{last - 1, last}, Case{last, 1}}) {
    SCOPED_TRACE(k.won);
    BrawnManager::Instance().Levels(k.won);
    MConstants::CurrentLevelNumber = k.won;
    Open<WinPanel>();
    EXPECT_EQ(MConstants::CurrentLevelNumber, k.next);
    EXPECT_EQ(BrawnManager::Instance().Levels(), last);
    UIManager::Instance().HidePanel<WinPanel>();
    Run(0.6);
  }
  // Winning over and over never unlocks more levels than there are.
  for (int i = 0; i < 20; ++i) {
    // Set again in each round, because opening the panel has just wrapped the number to 1.
    MConstants::CurrentLevelNumber = last;
    Open<WinPanel>();
    UIManager::Instance().HidePanel<WinPanel>();
    Run(0.6);
  }
  EXPECT_EQ(BrawnManager::Instance().Levels(), last);
}

TEST_F(WinPanelTest, TheLineUnderTheTrophyPromisesOnlyWhatTheWinOpened) {
  struct Case {
    int won, unlocked;
    Language language;
    const char *subtitle, *next;
  };
  const int last = LevelCatalog::LastLevel();
  // The subtitle has three outcomes. Winning 6 with 6 unlocked opens level 7, which needs at least
  // seven levels; winning the last has nothing left to open, so the button names level 1; winning
  // 3 with 9 unlocked changes no count.
  for (Case k : {Case{6, 6, Language::English, "Next level unlocked!", "NEXT"},
                 Case{last, last, Language::English, "Every level cleared!", "LEVEL 1"},
                 Case{6, 6, Language::Chinese, "下一关已解锁！", "下一关"},
                 Case{last, last, Language::Chinese, "全部关卡已通关！", "第1关"},
                 // A replayed early level unlocks nothing new.
                 Case{3, 9, Language::English, "Level cleared!", "NEXT"},
                 Case{3, 9, Language::Chinese, "关卡完成！", "下一关"}}) {
    SCOPED_TRACE(std::to_string(k.won) + " " + k.subtitle);
    LanguageManager::mLanguage = k.language;
    BrawnManager::Instance().Levels(k.unlocked);
    MConstants::CurrentLevelNumber = k.won;
    WinPanel* win = Open<WinPanel>();
    ASSERT_NE(win->subtitle.get(), nullptr);
    EXPECT_EQ(win->subtitle->GetComponent<engine::ui::Text>()->text, k.subtitle);
    EXPECT_EQ(win->nextBtn->GetComponentInChildren<engine::ui::Text>()->text, k.next);
    UIManager::Instance().HidePanel<WinPanel>();
    Run(0.6);
  }
  // The language is static and would otherwise keep the last row's Chinese after the loop.
  LanguageManager::mLanguage = Language::English;
}

TEST_F(WinPanelTest, ShowingItPlaysTheJingleAndTellsTheHostALevelWasWon) {
  Open<WinPanel>();
  EXPECT_EQ(Calls("onReqOperate", "3").size(), 1u);
  EXPECT_EQ(Calls("TestADShowNative", "103").size(), 1u);
  bool jingle = false;
  // The jingle is recognised by its clip, since other sounds may carry the same tag.
  for (engine::GameObject* g : engine::Objects::FindGameObjectsWithTag("TempSounds"))
    if (auto* s = g->GetComponent<engine::AudioSource>(); s && s->clip &&
                                                          s->clip == engine::Resources::LoadAsset<engine::AudioClip>("Sounds/Win"))
      jingle = true;
  EXPECT_TRUE(jingle);
}

TEST_F(WinPanelTest, NextWithoutStaminaOpensTheStaminaOfferAndStays) {
  BrawnManager::Instance().Brawns(0);
  MConstants::CurrentLevelNumber = 2;
  WinPanel* win = Open<WinPanel>();
  ASSERT_TRUE(Click(win->nextBtn.get()));
  EXPECT_TRUE(IsOpen("BrawnPanel"));
  EXPECT_EQ(Brawns(), 0);
  EXPECT_FALSE(IsOpen("LoadPanel"));
  EXPECT_EQ(NextLoad(1.5), "");
  EXPECT_TRUE(IsOpen("WinPanel"));
  EXPECT_TRUE(gamePanel->gameObject().activeSelf());
  // Opening the panel moved the number from 2 to 3, and the refused press leaves it there.
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
}

}  // namespace
}  // namespace game::testing
