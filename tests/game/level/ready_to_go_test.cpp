// The run start: a level with a story camera waits on its mission panel; one without starts at once.
#include "game/level/ready_to_go.h"

#include "engine/vehicle/driving_buttons.h"
#include "game/host/language.h"
#include "game/level/mission_description.h"
#include "tests/game/level/level_play_fixture.h"

namespace game::testing {
namespace {

// Builds a complete run start by hand and checks both ways into a run. Make assembles level, HUD,
// car, buttons and mission panel around a ReadyToGO, and its flag decides whether the level has a
// story camera. Each test calls Make once and then Frame before it looks at anything, and Released
// gathers the outward signs of a started run in one answer.
class ReadyToGOTest : public LevelPlayTest {
 protected:
  void Make(bool withStory) {
    // A static flag, cleared before anything is built so that a true found later can only come
    // from this run's own release.
    MConstants::isGameStarted = false;
    MakeLevel({90, true, false});
    MakeHud();
    MakeCameraAndSpawner();
    if (withStory) {
      story = engine::GameObject::Create("StoryCamera");
      story->SetActive(false);
      story->transform().SetParent(&level->transform());
      auto* mission = story->AddComponent<MissionDescription>();
      mission->titleZh = "走钢丝";
      mission->titleEn = "Tightrope";
      mission->textZh = "沿着窄梁开到终点。";
      mission->textEn = "Follow the narrow beams to the finish.";
      level->storyCamera = story;
    }
    engine::GameObject* g = engine::GameObject::Create("RunStart");
    // Kept inactive while its references are filled and the car is made. Switching it on is the
    // last step of Make, so the component first runs with everything in place.
    g->SetActive(false);
    ready = g->AddComponent<ReadyToGO>();
    buttonsObj = engine::GameObject::Create("DrivingButtons");
    gas = engine::GameObject::Create("Gas");
    gas->transform().SetParent(&buttonsObj->transform());
    buttons = buttonsObj->AddComponent<engine::DrivingButtons>();
    buttons->gasButton = gas;
    ready->drivingButtons = buttons;
    info = engine::GameObject::Create("MissionInfo");
    info->SetActive(false);
    title = engine::GameObject::Create("Title", true)->AddComponent<engine::ui::Text>();
    body = engine::GameObject::Create("Text", true)->AddComponent<engine::ui::Text>();
    ready->MissionInfo = info;
    ready->missionTitle = title;
    ready->missionText = body;
    cover = engine::GameObject::Create("BlackImage");
    ready->blackImage = cover;
    // The countdown objects, like the cover above, are left active here, so Released finds them
    // off only if the release has switched them off.
    for (int i = 0; i < 3; ++i) texts.push_back(engine::GameObject::Create("Count" + std::to_string(i)));
    for (auto* t : texts) ready->TextArray.push_back(t);
    car = MakeCar("Car", {0, 0.5f, 0});
    Drive(car);
    g->SetActive(true);
  }
  // Demands every sign together: flag set, panel and cover gone, buttons enabled and shown, car
  // controllable, no countdown object left. A release that forgets one of them fails here.
  bool Released() const {
    return MConstants::isGameStarted && !info->activeSelf() && buttons->enabled() && buttons->buttonsShown() &&
           gas->activeSelf() && !cover->activeSelf() && car->canControl &&
           std::none_of(texts.begin(), texts.end(), [](engine::GameObject* t) { return t->activeSelf(); });
  }

  ReadyToGO* ready = nullptr;
  engine::GameObject* story = nullptr;
  engine::GameObject* buttonsObj = nullptr;
  engine::GameObject* gas = nullptr;
  engine::DrivingButtons* buttons = nullptr;
  engine::GameObject* info = nullptr;
  engine::GameObject* cover = nullptr;
  engine::ui::Text* title = nullptr;
  engine::ui::Text* body = nullptr;
  std::vector<engine::GameObject*> texts;
  engine::CarController* car = nullptr;
};

TEST_F(ReadyToGOTest, ALevelWithoutAStoryCameraStartsAtOnce) {
  Make(false);
  Frame();
  EXPECT_TRUE(ready->released());
  EXPECT_TRUE(Released());
  Run(1);
  EXPECT_GT(timer->time, 0.9f);
}

TEST_F(ReadyToGOTest, TheMissionPanelHoldsTheCarAndTheClockUntilStart) {
  CurrentLanguage::value = Language::English;
  Make(true);
  Frame();
  EXPECT_TRUE(story->activeSelf());
  EXPECT_TRUE(info->activeSelf());
  EXPECT_EQ(title->text, "Tightrope");
  EXPECT_EQ(body->text, "Follow the narrow beams to the finish.");
  EXPECT_FALSE(MConstants::isGameStarted);
  EXPECT_FALSE(buttons->enabled());
  EXPECT_FALSE(gas->activeSelf());
  EXPECT_FALSE(car->canControl);
  const float clock = timer->time;
  Run(5);
  // Exact equality is meant: a held clock must not creep at all. Had it run, the label below would
  // have dropped about five seconds from 01 : 29.
  EXPECT_EQ(timer->time, clock);
  EXPECT_EQ(timerLabel->text, "01 : 29");

  info->SendMessage("StartGame");  // not the panel's message: the start control targets the run-start object
  ready->gameObject().SendMessage("StartGame");
  // No frame passes between the message and this check, so the release has to be complete when the
  // call returns.
  EXPECT_TRUE(Released());
  EXPECT_FALSE(story->activeSelf());
  Run(1);
  // Counts on from the held value, so the five seconds spent on the panel cost the player nothing.
  EXPECT_NEAR(timer->time, clock + 1.0f, 0.05f);
}

TEST_F(ReadyToGOTest, TheMissionTextFollowsTheLanguage) {
  // Set before Make, so the language is already in force when the panel's texts are filled in.
  CurrentLanguage::value = Language::Chinese;
  Make(true);
  Frame();
  EXPECT_EQ(title->text, "走钢丝");
  EXPECT_EQ(body->text, "沿着窄梁开到终点。");
}

}  // namespace
}  // namespace game::testing
