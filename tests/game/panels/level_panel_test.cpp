// Level selection: locks, spending stamina, pages.
#include "game/panels/level_panel.h"

#include "engine/ui/image.h"

#include "game/state/player_data_controller.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Sets up the save record beside the wallet: unlocked levels and stamina come from BrawnManager,
// the selected level and best stars from PlayerDataController. Tests fill both before opening the
// panel, or call SetUnLockingStatus to make an open panel read them again.
class LevelPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The tests reach the record through PlayerDataController::Instance, so the prefab must be
    // instantiated before any of them runs.
    ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  }
  // Finds the lock overlay by position, as the button's second child, so anything added to a
  // button must go after it.
  static engine::GameObject* Lock(const engine::Ref<engine::GameObject>& button) {
    return &button->transform().GetChild(1)->gameObject();
  }
  static bool Interactable(const engine::Ref<engine::GameObject>& button) {
    return button->GetComponent<engine::ui::Button>()->interactable;
  }
  // One flag per page in page order, so a single comparison shows both which page is on and that
  // the others are off.
  std::vector<bool> ActivePages(LevelPanel* p) {
    std::vector<bool> out;
    for (auto& page : p->pages) out.push_back(page->activeSelf());
    return out;
  }
};

TEST_F(LevelPanelTest, WithOneUnlockedLevelOnlyTheFirstButtonWorks) {
  BrawnManager::Instance().Levels(1);
  LevelPanel* panel = Open<LevelPanel>();
  ASSERT_EQ(panel->levelButtons.size(), 7u);
  for (size_t i = 0; i < panel->levelButtons.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Interactable(panel->levelButtons[i]), i == 0);
    EXPECT_EQ(Lock(panel->levelButtons[i])->activeSelf(), i != 0);
  }
  // A locked level cannot be started.
  BrawnManager::Instance().Brawns(5);
  Click(panel->levelButtons[1].get());
  EXPECT_EQ(BrawnManager::Instance().Brawns(), 5);
  Frame();
  // An empty name means that no scene was loaded, even after the frame in which a requested load
  // would show.
  EXPECT_EQ(Scene(), "");
}

TEST_F(LevelPanelTest, UnlockingMoreOnlyEverUnlocks) {
  BrawnManager::Instance().Levels(3);
  LevelPanel* panel = Open<LevelPanel>();
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Interactable(panel->levelButtons[i]), i < 3);
  BrawnManager::Instance().Levels(4);
  // An open panel does not follow the wallet by itself; this call reads the count again. Going
  // from 3 to 4 frees the button at index 3 and keeps the earlier ones free.
  panel->SetUnLockingStatus();
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Interactable(panel->levelButtons[i]), i < 4);
  BrawnManager::Instance().Levels(99);  // more than there are buttons
  // A count of 99 must stop at the seven buttons instead of indexing past them.
  panel->SetUnLockingStatus();
  for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(Interactable(panel->levelButtons[i]));
}

TEST_F(LevelPanelTest, TheLastStaminaPointStartsALevelAndThenTheStaminaOfferOpens) {
  engine::PlayerPrefs::SetInt("FirstKestraValue", 1);  // not the first start: the hub leaves stamina alone
  BrawnManager& bm = BrawnManager::Instance();
  bm.Levels(2);
  bm.Brawns(1);
  // Starts at level 1, so the change to 2 after the click is visible.
  PlayerDataController::Instance->playerData.currentSelectLevel = 1;
  LevelPanel* panel = Open<LevelPanel>();
  // Buttons count from 0 and levels from 1, so index 1 starts level 2.
  ASSERT_TRUE(Click(panel->levelButtons[1].get()));
  EXPECT_EQ(bm.Brawns(), 0);
  // The spent point must also reach the stored preference, not just the value in memory.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Brawns"), 0);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
  EXPECT_EQ(PlayerDataController::Instance->playerData.currentSelectLevel, 2);
  EXPECT_EQ(BrawnManager::Instance().tempLevelId, 2);
  Frame();
  EXPECT_EQ(Scene(), "LoadScene");

  // Back at the hub, a second try opens the stamina offer and takes nothing.
  engine::SceneManager::LoadScene("UIScene");
  // Waits for the old level panel to go as well as for the scene, so the next Open gives a panel
  // of the new scene.
  ASSERT_TRUE(RunUntil([&] { return Scene() == "UIScene" && !UIManager::Instance().GetPanel<LevelPanel>(); }));
  panel = Open<LevelPanel>();
  engine::Debug::Capture log;
  // This button stands for level 1, so the level number staying at 2 shows that the refused start
  // changed nothing.
  ASSERT_TRUE(Click(panel->levelButtons[0].get()));
  EXPECT_EQ(bm.Brawns(), 0);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
  // Accepts either setup: without a template for the stamina panel the log must name it, and with
  // one the panel must be open.
  if (!engine::Resources::Exists("UI/BrawnPanel", ".json")) EXPECT_TRUE(log.Contains("\"UI/BrawnPanel\""));
  else EXPECT_NE(UIManager::Instance().GetPanel("BrawnPanel"), nullptr);
  Frame();
  EXPECT_EQ(Scene(), "UIScene");
}

TEST_F(LevelPanelTest, InitTakesTheCurrentLevelFromTheSaveRecord) {
  PlayerDataController::Instance->playerData.currentSelectLevel = 5;
  Open<LevelPanel>();
  EXPECT_EQ(MConstants::CurrentLevelNumber, 5);
}

TEST_F(LevelPanelTest, PagesWrapBothWaysAndEveryFlipAsksForThePlacement) {
  LevelPanel* panel = Open<LevelPanel>();
  ASSERT_EQ(panel->pages.size(), 2u);
  EXPECT_EQ(ActivePages(panel), (std::vector<bool>{true, false}));
  host.ClearCalls();
  struct Step {
    bool next;
    int index;
  };
  // From page 0: next gives 1, next wraps to 0, previous wraps to 1, previous gives 0, previous
  // wraps to 1 again. Both directions cross the end of the two-page list.
  const Step steps[] = {{true, 1}, {true, 0}, {false, 1}, {false, 0}, {false, 1}};
  size_t flips = 0;
  for (Step s : steps) {
    ASSERT_TRUE(Click(s.next ? panel->NextBtn.get() : panel->PrevBtn.get()));
    ++flips;
    EXPECT_EQ(panel->pageIndex, s.index);
    std::vector<bool> expected(2, false);
    expected[static_cast<size_t>(s.index)] = true;
    EXPECT_EQ(ActivePages(panel), expected);
    // Calls add up since the clear before the loop, so after the third flip three are expected; a
    // flip that asked twice or not at all would break the count.
    EXPECT_EQ(Calls("ADShowNative", "105").size(), flips);
  }
}

TEST_F(LevelPanelTest, ThePageIndexStartsAtZeroWhateverPageTheTemplateShows) {
  // Shown without the frame that runs Init, which leaves room to put the panel in an odd state
  // first.
  LevelPanel* panel = UIManager::Instance().ShowPanel<LevelPanel>();
  ASSERT_NE(panel, nullptr);
  // Before the panel starts: the second page showing and the index pointing at it.
  panel->pages[0]->SetActive(false);
  panel->pages[1]->SetActive(true);
  panel->pageIndex = 1;
  Frame();  // Init
  EXPECT_EQ(panel->pageIndex, 0);
  EXPECT_EQ(ActivePages(panel), (std::vector<bool>{false, true}));  // the pages are left alone
  panel->PageNext();  // relative to page 0: the second page, not a wrap to the first
  EXPECT_EQ(panel->pageIndex, 1);
  EXPECT_EQ(ActivePages(panel), (std::vector<bool>{false, true}));
}

TEST_F(LevelPanelTest, CloseGoesHomeWithoutTouchingTheWallet) {
  BrawnManager::Instance().Brawns(3);
  LevelPanel* panel = Open<LevelPanel>();
  host.ClearCalls();
  ASSERT_TRUE(Click(panel->CloseBtn.get()));
  EXPECT_EQ(Calls("ADShowNative", "106").size(), 1u);
  // Gives the closing animation time to end before the panel is looked up.
  Run(1.0);
  EXPECT_EQ(UIManager::Instance().GetPanel<LevelPanel>(), nullptr);
  EXPECT_EQ(BrawnManager::Instance().Brawns(), 3);
}


// The best stars under the unlocked levels: earned ones bright, the others dimmed, none under a locked level; a
// level unlocked later gets its row, and opening again does not add a second row.
TEST_F(LevelPanelTest, UnlockedLevelsShowTheirBestStars) {
  BrawnManager::Instance().Levels(3);
  // One entry per level, from level 1. The fourth has 2 stars although only three levels are
  // unlocked, so its row must stay away until the unlock further down.
  PlayerDataController::Instance->playerData.StarsList = {3, 1, 0, 2};
  LevelPanel* panel = Open<LevelPanel>();
  // Gives null when the button has no row yet, which is allowed for a locked level.
  auto stars = [&](size_t level) -> engine::Transform* {
    return panel->levelButtons[level]->transform().Find("Stars");
  };
  // Tells earned stars from dimmed ones by the alpha of their image; a missing row counts as 0.
  auto lit = [&](size_t level) {
    int n = 0;
    engine::Transform* row = stars(level);
    for (int k = 0; row && k < row->childCount(); ++k)
      if (row->GetChild(k)->gameObject().GetComponent<engine::ui::Image>()->color.a > 0.9f) ++n;
    return n;
  };
  const int expected[] = {3, 1, 0};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(stars(i), nullptr);
    EXPECT_TRUE(stars(i)->gameObject().activeSelf());
    // The row holds three stars however many were earned: level 2 has one bright and two dimmed,
    // level 3 three dimmed.
    EXPECT_EQ(stars(i)->childCount(), 3);
    EXPECT_EQ(lit(i), expected[i]);
  }
  // The lock overlay stays the button's second child, as the locking reads it.
  EXPECT_EQ(panel->levelButtons[0]->transform().GetChild(1)->gameObject().name(), "Lock");
  for (size_t i = 3; i < panel->levelButtons.size(); ++i)
    EXPECT_TRUE(stars(i) == nullptr || !stars(i)->gameObject().activeSelf()) << i;

  BrawnManager::Instance().Levels(4);
  // Level 4 is unlocked now, so this call must build its row with the 2 stars from the record.
  panel->SetUnLockingStatus();
  ASSERT_NE(stars(3), nullptr);
  EXPECT_EQ(lit(3), 2);
  panel->SetUnLockingStatus();
  // Find would stop at the first match and miss a duplicate, so the children named Stars are
  // counted one by one.
  int rows = 0;
  for (int k = 0; k < panel->levelButtons[0]->transform().childCount(); ++k)
    rows += panel->levelButtons[0]->transform().GetChild(k)->gameObject().name() == "Stars";
  EXPECT_EQ(rows, 1);
}

}  // namespace
}  // namespace game::testing
