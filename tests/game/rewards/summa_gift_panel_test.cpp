// The one-time gift: a watched video unlocks the third car in the save file and the button stays claimed for good;
// a refused video changes nothing; the box rewards of OnDraw.
#include "game/rewards/summa_gift_panel.h"

#include "game/panels/main_panel.h"
#include "game/panels/tips_panel.h"
#include "game/state/player_data_controller.h"
#include "tests/game/panels/template_checks.h"

namespace game::testing {
namespace {

// Plays one claim of the gift from end to end: a test opens the panel, clicks its button, answers
// the recorded ad request in place of the video host, and then looks at what changed. The outcome
// shows in four places: the button with its text and marker, the "SummaGift" preference, the
// alerts sent to the host, and the car list of the save record. That record exists twice, live in
// the controller and on disk, and the two are checked apart because an unlock that was never saved
// would be gone at the next start.
class SummaGiftPanelTest : public TemplateTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // 1 is the value the first-run set-up leaves behind, so these tests start as a game that has
    // been played before.
    engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
    // Waking the controller sets the static Instance, which Record() dereferences without a check,
    // so this has to come before any test body.
    ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  }
  static PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }
  /// Whether the save file (not the live record) has car 3 unlocked.
  static bool GiftCarUnlockedOnDisk() {
    // Load() replaces the live record with the file's content. The copy taken here is put back
    // below, so a test can look at the disk and still go on with its in-memory state.
    PlayerDataSerializeable live = Record();
    PlayerDataController::Instance->Load();
    const bool unlocked = !Record().CarsList[2].isLocked;
    Record() = live;
    return unlocked;
  }
  SummaGiftPanel* OpenGift() {
    SummaGiftPanel* gift = Open<SummaGiftPanel>();
    Run(0.8);
    return gift;
  }
  // Checks that the panel asked for a "buy" video before answering it, then runs one frame before
  // the caller looks at the effects. A failed ASSERT_NE leaves only this helper, not the calling
  // test.
  void Answer(bool watched) {
    const auto* request = host.Last();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->method, "TestADShowVideo");
    EXPECT_EQ(request->text, "buy");
    host.Answer(*request, watched ? "callMsg" : "callFail", watched ? "ok" : "");
    Frame();
  }
  static engine::GameObject* Marker(SummaGiftPanel* gift) {
    // Found by position: the marker must stay the second child of the button, or the checks on it
    // would look at another object.
    return &gift->rewardBtn->transform().children().at(1)->gameObject();
  }
  // Holds each alert since the last ClearCalls(), which is why the tests clear the host's calls
  // before they click.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> out;
    for (auto& c : host.CallsTo("ADShowAlert")) out.push_back(c.text);
    return out;
  }
};

TEST_F(SummaGiftPanelTest, TheTemplateBuildsWithEveryFieldSetAndTheMarkerSecond) {
  for (Language lang : {Language::English, Language::Chinese}) {
    SCOPED_TRACE(LanguageName(lang));
    CurrentLanguage::value = lang;
    SummaGiftPanel* gift = OpenGift();
    EXPECT_EQ(EmptyFields(*gift), std::vector<std::string>{});
    EXPECT_GE(gift->rewardBtn->transform().children().size(), 2u);
    EXPECT_NE(gift->rewardText->transform().parent(), nullptr);
    CheckTexts(gift->gameObject(), lang, [](const engine::ui::Text&, const engine::ui::Text&) { return true; });
    UIManager::Instance().HidePanel<SummaGiftPanel>();
    Run(1.0);
  }
}

TEST_F(SummaGiftPanelTest, AWatchedVideoUnlocksCarThreeOnceAndForGood) {
  struct Case {
    Language language;
    const char* reward;
    const char* rewarded;
    const char* alert;
  };
  for (const Case& k : {Case{Language::English, "Reward", "Rewarded", " Rewarded for successfully"},
                        Case{Language::Chinese, "领取", "已领取", "奖励获取成功"}}) {
    SCOPED_TRACE(k.rewarded);
    CurrentLanguage::value = k.language;
    // The first language's round leaves the gift claimed and the car open. Both are undone here,
    // or the second round would begin with a dead button.
    engine::PlayerPrefs::DeleteKey("SummaGift");
    Record().CarsList[2].isLocked = true;
    // The locked car must reach the file as well. Otherwise the unlock saved in the first round
    // would still be there and the disk check would pass without a new save.
    PlayerDataController::Instance->Save();

    SummaGiftPanel* gift = OpenGift();
    EXPECT_EQ(gift->rewardText->text, k.reward);
    EXPECT_TRUE(Marker(gift)->activeSelf());
    EXPECT_TRUE(gift->rewardBtn->interactable);
    host.ClearCalls();
    ASSERT_TRUE(Click(gift->rewardBtn.get()));
    Answer(true);
    EXPECT_TRUE(GiftCarUnlockedOnDisk());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SummaGift"), 1);
    EXPECT_EQ(Alerts(), std::vector<std::string>{k.alert});
    EXPECT_FALSE(gift->rewardBtn->interactable);
    EXPECT_EQ(gift->rewardText->text, k.rewarded);
    EXPECT_FALSE(Marker(gift)->activeSelf());

    // Opened again (also after a restart of the preferences), it reads as claimed at once.
    UIManager::Instance().HidePanel<SummaGiftPanel>();
    Run(1.0);
    engine::PlayerPrefs::Reload();
    gift = OpenGift();
    EXPECT_FALSE(gift->rewardBtn->interactable);
    EXPECT_EQ(gift->rewardText->text, k.rewarded);
    EXPECT_FALSE(Marker(gift)->activeSelf());
    UIManager::Instance().HidePanel<SummaGiftPanel>();
    Run(1.0);
  }
}

TEST_F(SummaGiftPanelTest, ARefusedVideoChangesNothing) {
  // Locked both in memory and on disk, so an unlock in either place would be noticed below.
  Record().CarsList[2].isLocked = true;
  PlayerDataController::Instance->Save();
  SummaGiftPanel* gift = OpenGift();
  host.ClearCalls();
  ASSERT_TRUE(Click(gift->rewardBtn.get()));
  Answer(false);
  EXPECT_FALSE(GiftCarUnlockedOnDisk());
  EXPECT_TRUE(Record().CarsList[2].isLocked);
  // HasKey and not GetInt, because GetInt reads 0 for an absent key and could not tell it from a
  // stored 0.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("SummaGift"));
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Watch videos to earn rewards"});
  EXPECT_TRUE(gift->rewardBtn->interactable);
  EXPECT_TRUE(Marker(gift)->activeSelf());
}

TEST_F(SummaGiftPanelTest, AClaimWithTheCarAlreadyOwnedStillMarksTheGiftTaken) {
  // Opened in memory only, with no Save(), so the disk check below relies on the claim writing the
  // record even though the car was already owned.
  Record().CarsList[2].isLocked = false;
  SummaGiftPanel* gift = OpenGift();
  host.ClearCalls();
  ASSERT_TRUE(Click(gift->rewardBtn.get()));
  Answer(true);
  EXPECT_TRUE(GiftCarUnlockedOnDisk());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("SummaGift"), 1);
}

TEST_F(SummaGiftPanelTest, OnDrawPaysEachBoxAndShowsItInTheRewardNotice) {
  struct Case {
    int id;
    int coins, brawns;
    int kind, shown;
  };
  // Even ids up to 8 pay coins (kind 1), odd ids up to 7 pay (id + 1) / 2 brawns (kind 2), so id 3
  // pays 2. Ids 9 and -1 have no prize: nothing is paid, yet the notice still opens with 0 and the
  // first sprite.
  const Case cases[] = {{0, 100, 0, 1, 100}, {1, 0, 1, 2, 1},   {2, 200, 0, 1, 200}, {3, 0, 2, 2, 2},
                        {4, 300, 0, 1, 300}, {5, 0, 3, 2, 3},   {6, 400, 0, 1, 400}, {7, 0, 4, 2, 4},
                        {8, 2000, 0, 1, 2000}, {9, 0, 0, 1, 0}, {-1, 0, 0, 1, 0}};
  SummaGiftPanel* gift = OpenGift();
  MainPanel* hub = Open<MainPanel>();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    // Starting from zero makes the balances after the draw equal to what this one box paid.
    BrawnManager::Instance().Coins(0);
    BrawnManager::Instance().Brawns(0);
    gift->OnDraw(k.id);
    EXPECT_EQ(BrawnManager::Instance().Coins(), k.coins);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), k.brawns);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("New_GirdBox" + std::to_string(k.id)), 1);
    TipsPanel* tips = UIManager::Instance().GetPanel<TipsPanel>();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->countText->text, std::to_string(k.shown));
    EXPECT_EQ(tips->image->sprite, tips->sprites[k.kind == 2 ? 1 : 0]);
    // Taking it refreshes the hub's counters.
    Run(0.8);
    ASSERT_TRUE(Click(tips->getBtn.get()));
    // The counter must follow each round: after box 0 it reads 100, and after box 1, which pays
    // brawns only, it must be back at 0.
    EXPECT_EQ(hub->coins->text, std::to_string(k.coins));
    Run(1.0);
  }
}

}  // namespace
}  // namespace game::testing
