// The autopilot and the headless autoplay run (engine/vehicle/autopilot.*).
#include "engine/vehicle/autopilot.h"

#include <sstream>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace engine {
namespace {

TEST_F(VehicleFixture, AutopilotCompletesTheTestTrack) {
  ASSERT_TRUE(SceneManager::LoadScene("TestTrack"));
  AutoplayResult r = RunAutoplay(*rt, 200.0);
  std::printf("[ figures  ] test track: %s\n", r.Json().c_str());
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.targets, 18);
  EXPECT_EQ(r.targetsReached, r.targets);
  EXPECT_GT(r.distance, 600.0);
  EXPECT_LT(r.simulatedSeconds, 80.0) << "a sensible pace, not a crawl";
  // It stopped at the end, still on the track.
  CarController* car = Objects::FindObjectOfType<CarController>();
  ASSERT_NE(car, nullptr);
  EXPECT_GT(car->transform().position().y, -1.0f);
}

TEST_F(VehicleFixture, HeadlessAutoplayPrintsOneJsonLine) {
  ASSERT_TRUE(SceneManager::LoadScene("TestTrack"));
  std::ostringstream out;
  int code = RunAutoplayHeadless(*rt, out, 200.0);
  EXPECT_EQ(code, 0);
  std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "exactly one line";
  Json j = Json::parse(text);
  for (const char* key : {"targetsReached", "targets", "distance", "simulatedSeconds", "ratio"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["targetsReached"], j["targets"]);
  EXPECT_GT(j["ratio"].get<double>(), 0.0);
}

TEST_F(VehicleFixture, ASceneWithoutAutopilotReportsNoTargets) {
  Ground();
  std::ostringstream out;
  EXPECT_EQ(RunAutoplayHeadless(*rt, out, 1.0), 1);
  Json j = Json::parse(out.str());
  EXPECT_EQ(j["targets"], 0);
  EXPECT_EQ(j["targetsReached"], 0);
}

TEST_F(VehicleFixture, AutopilotDrivesOnlyThroughThePlayersInputs) {
  Ground();
  CarController* c = Car("Car3", {0, 1, 0}, false);
  std::vector<Transform*> route;
  for (Vector3 p : {Vector3{0, 0, 40}, Vector3{30, 0, 80}, Vector3{30, 0, 140}}) {
    GameObject* t = GameObject::Create("T");
    t->transform().position(p);
    route.push_back(&t->transform());
  }
  GameObject* g = GameObject::Create("Pilot");
  auto* ap = g->AddComponent<Autopilot>();
  ap->Engage(c, route);
  EXPECT_TRUE(c->externalInput) << "it takes the wheel through SetInputs";
  Seconds(30.0);
  EXPECT_TRUE(ap->finished());
  EXPECT_EQ(ap->targetsReached(), 3);
  EXPECT_LT(c->speed(), 1.0f) << "it stops after the last target";
  // Taken away while driving: the car goes back to its player.
  ap->enabled(false);
  EXPECT_FALSE(c->externalInput);
}

TEST_F(VehicleFixture, AutopilotWithoutACanControlCarDoesNothing) {
  Ground();
  CarController* c = Car("Car1", {0, 1, 0});
  c->canControl = false;
  GameObject* t = GameObject::Create("T");
  t->transform().position({0, 0, 50});
  GameObject* g = GameObject::Create("Pilot");
  g->SetActive(false);
  auto* ap = g->AddComponent<Autopilot>();
  ap->targets.push_back(Ref<Transform>(&t->transform()));
  g->SetActive(true);  // engages: no car can be controlled, so there is nothing to drive
  EXPECT_FALSE(ap->engaged());
  ap->Engage(c);  // a car given outright is driven, but a car that cannot be controlled does not move
  Seconds(3.0);
  EXPECT_LT(c->speed(), 0.5f);
  EXPECT_EQ(ap->targetsReached(), 0);
}

}  // namespace
}  // namespace engine
