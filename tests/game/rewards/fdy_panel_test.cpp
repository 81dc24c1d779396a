// The lucky-bag rain: the intro, bags every 0.4 s at the spawn points in turn, uncaught bags vanishing uncounted,
// enough catches asking for the video, and twenty seconds without them closing the rain.
#include "game/rewards/fdy_panel.h"

#include "tests/game/rewards/offers_fixture.h"

namespace game::testing {
namespace {

class FDYPanelTest : public OffersTest {
 protected:
  /// Opened by the host with the number of catches it needs, and the rain started from the intro.
  /// `fall` > 0: every bag takes that long to fall.
  FDYPanel* StartRain(int catches, float fall = -1) {
    FDYPanel* p = Offer<FDYPanel>(JOperate::LBR);
    if (!p) return nullptr;
    p->btnMax = catches;
    if (fall > 0) p->rainAnime->minDownSpeed = p->rainAnime->maxDownSpeed = fall;
    Run(1.0);  // the panel has moved in
    EXPECT_TRUE(p->OpenForm->activeSelf());
    EXPECT_FALSE(p->FDYForm->activeSelf());
    EXPECT_TRUE(Click(p->openBtn.get()));
    EXPECT_FALSE(p->OpenForm->activeSelf());
    EXPECT_TRUE(p->FDYForm->activeSelf());
    Frame();  // the rain starts with its view
    return p;
  }
  static std::vector<engine::GameObject*> Bags(FDYPanel* p) {
    std::vector<engine::GameObject*> out;
    for (auto& b : p->rainAnime->buttons)
      if (b) out.push_back(b.get());
    return out;
  }
  static size_t BagsOnCanvas() {
    size_t n = 0;
    engine::Transform* canvas = UIManager::Instance().canvasTrans.get();
    for (int i = 0; i < canvas->childCount(); ++i) n += canvas->GetChild(i)->gameObject().name() == "FDBtn";
    return n;
  }
};

TEST_F(FDYPanelTest, ABagEveryFourTenthsOfASecondAtTheNextSpawnPointInTurn) {
  FDYPanel* p = StartRain(7, 30);  // nothing reaches the bottom during this test
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  RainAnime* rain = p->rainAnime.get();
  const size_t points = rain->downPostions.size();
  ASSERT_GE(points, 3u);
  std::vector<engine::GameObject*> order = Bags(p);
  ASSERT_EQ(order.size(), 1u);  // the first at once
  Run(0.2);
  for (size_t n = 2; n <= points + 2; ++n) {
    Run(0.4);  // halfway between two spawns
    auto bags = Bags(p);
    ASSERT_EQ(bags.size(), n);
    order.push_back(bags.back());
  }
  for (size_t k = 0; k < order.size(); ++k) {
    SCOPED_TRACE(k);
    engine::Vector3 spawn = rain->downPostions[k % points]->position();
    engine::Vector3 at = order[k]->transform().position();
    EXPECT_NEAR(at.x, spawn.x, 0.5f);  // straight down from its spawn point
    EXPECT_LE(at.y, spawn.y + 0.5f);
  }
}

TEST_F(FDYPanelTest, AnUncaughtBagFallsThroughAndVanishesUncounted) {
  FDYPanel* p = StartRain(5);
  ASSERT_NE(p, nullptr);
  RainAnime* rain = p->rainAnime.get();
  engine::Ref<engine::GameObject> first(Bags(p).at(0));
  Run(rain->maxDownSpeed + 0.1);
  EXPECT_FALSE(first);
  EXPECT_EQ(p->btnNum, 0);
  for (auto& b : rain->buttons) EXPECT_TRUE(b);  // the fallen bag left the list too
  EXPECT_TRUE(IsOpen<FDYPanel>());
}

TEST_F(FDYPanelTest, TheThirdCatchAsksForTheVideoClearsTheBagsAndCloses) {
  FDYPanel* p = StartRain(3, 30);
  ASSERT_NE(p, nullptr);
  Run(1.7);
  auto bags = Bags(p);
  ASSERT_GE(bags.size(), 4u);
  ASSERT_TRUE(Click(bags[0]));
  ASSERT_TRUE(Click(bags[1]));
  EXPECT_EQ(p->btnNum, 2);
  EXPECT_EQ(LuckyVideo("Lucky bag rain"), nullptr);
  ASSERT_TRUE(Click(bags[2]));
  EXPECT_NE(LuckyVideo("Lucky bag rain"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Carriers("FDY"), 0u);
  Frame();
  EXPECT_EQ(BagsOnCanvas(), 0u);
  Run(1.0);
  EXPECT_EQ(BagsOnCanvas(), 0u);  // and no more come while the panel fades out
  EXPECT_FALSE(IsOpen<FDYPanel>());

  // A watched video pays one of the six rewards with its notice.
  const int before = Coins() + Brawns();
  host.Send("callMsg", "ok");
  Frame();
  ASSERT_NE(Notice(), nullptr);
  const int paid = Coins() + Brawns() - before;
  EXPECT_TRUE(paid == 100 || paid == 200 || paid == 300 || (paid >= 1 && paid <= 3)) << paid;
}

TEST_F(FDYPanelTest, TwentySecondsWithoutEnoughCatchesEndTheRainWithoutAReward) {
  FDYPanel* p = StartRain(7);
  ASSERT_NE(p, nullptr);
  RainAnime* rain = p->rainAnime.get();
  EXPECT_EQ(rain->timeText->text, "19");
  Click(Bags(p).at(0));
  Run(19.05);
  EXPECT_EQ(rain->timeText->text, "0");
  EXPECT_TRUE(IsOpen<FDYPanel>());
  Run(1.1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Carriers("FDY"), 0u);
  Frame();
  EXPECT_EQ(BagsOnCanvas(), 0u);
  RunUntil([] { return !IsOpen<FDYPanel>(); }, 2);
  EXPECT_FALSE(IsOpen<FDYPanel>());
  EXPECT_EQ(LuckyVideo("Lucky bag rain"), nullptr);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(FDYPanelTest, TheCloseButtonWaitsFiveSecondsAndTakesTheBagsWithThePanel) {
  FDYPanel* p = Offer<FDYPanel>(JOperate::LBR);
  ASSERT_NE(p, nullptr);
  Run(4.9);
  EXPECT_FLOAT_EQ(Scale(p->closeBtn.get()), 0.0f);
  ASSERT_TRUE(Click(p->formBtn.get()));  // the intro picture starts the rain too
  Run(0.2 + p->fadeTime);
  EXPECT_FLOAT_EQ(Scale(p->closeBtn.get()), 1.0f);
  EXPECT_GT(BagsOnCanvas(), 0u);
  ASSERT_TRUE(Click(p->closeBtn.get()));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Frame();
  EXPECT_EQ(BagsOnCanvas(), 0u);
  Run(1.0);
  EXPECT_EQ(BagsOnCanvas(), 0u);
  EXPECT_FALSE(IsOpen<FDYPanel>());
  EXPECT_TRUE(host.CallsTo("ADShowVideo").empty());
}

}  // namespace
}  // namespace game::testing
