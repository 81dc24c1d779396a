// Particle systems without a window: emission counts when playing, stopped and paused, the end of one-shot effects,
// the pool limit, and kinds checked when a scene loads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

class ParticleTest : public RenderFixture {
 protected:
  ParticleSystem* Make(bool playOnAwake, float rate, float life) {
    // Configured while inactive, the way a scene file's fields are in place before the object wakes.
    GameObject* g = GameObject::Create("Effect");
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->emissionRate = rate;
    ps->lifetime = life;
    g->SetActive(true);
    return ps;
  }
  void Run(double seconds) { rt->Advance(seconds, 0.02); }
};

TEST_F(ParticleTest, EmitsAtItsRateWhilePlayingAndNothingWhenStopped) {
  struct Case {
    const char* what;
    bool play;
    bool stopAfterStart;
    bool emission;
    int minCount, maxCount;  // after 1 s at 50/s with a 10 s life
  };
  const Case cases[] = {
      {"playing", true, false, true, 45, 51},
      {"never started", false, false, true, 0, 0},
      {"stopped at once", true, true, true, 0, 1},
      {"emission switched off", true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    ParticleSystem* ps = Make(false, 50, 10);
    ps->enableEmission = c.emission;
    if (c.play) ps->Play();
    if (c.stopAfterStart) ps->Stop();
    Run(1.0);
    EXPECT_GE(ps->particleCount(), c.minCount) << c.what;
    EXPECT_LE(ps->particleCount(), c.maxCount) << c.what;
    EXPECT_EQ(ps->isPlaying(), c.play && !c.stopAfterStart) << c.what;
    Destroy(&ps->gameObject());
    Frame();
  }
}

TEST_F(ParticleTest, StoppedParticlesFadeOutAndPlayStartsAgain) {
  ParticleSystem* ps = Make(true, 100, 0.5f);
  Run(0.4);
  int alive = ps->particleCount();
  EXPECT_GT(alive, 20);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  Run(0.1);
  EXPECT_GT(ps->particleCount(), 0);  // still fading out
  EXPECT_LE(ps->particleCount(), alive);
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Run(0.2);
  EXPECT_GT(ps->particleCount(), 10);
}

TEST_F(ParticleTest, OneShotPlaysForItsDurationThenEndsWhenTheLastParticleDies) {
  ParticleSystem* ps = Make(false, 0, 0.5f);
  ps->looping = false;
  ps->duration = 0.3f;
  ps->burstCount = 40;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 40);
  EXPECT_TRUE(ps->isPlaying());
  Run(0.35);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // its particles are still alive
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, GameTimeDrivesItSoAPausedGameFreezesIt) {
  ParticleSystem* ps = Make(true, 50, 10);
  Time::timeScale(0);
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  Time::timeScale(1);
  Run(0.5);
  EXPECT_GT(ps->particleCount(), 20);
}

TEST_F(ParticleTest, NeverHoldsMoreThanMaxParticles) {
  ParticleSystem* ps = Make(true, 1000, 10);
  ps->maxParticles = 64;
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 64);
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 64);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(5);  // works playing or not
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, DeactivatingClearsAndPlayOnAwakeRestarts) {
  ParticleSystem* ps = Make(true, 50, 10);
  Run(0.5);
  ASSERT_GT(ps->particleCount(), 0);
  ps->gameObject().SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, RainFallsAndSmokeRises) {
  RenderWorld::Get().drawn = true;  // as under a window's RenderSystem
  ParticleSystem* rain = Make(false, 0, 5);
  rain->kind = "rain";
  rain->startSpeed = 10;
  rain->Emit(20);
  ParticleSystem* smoke = Make(false, 0, 5);
  smoke->kind = "smoke";
  smoke->Emit(20);
  Run(0.5);
  for (int i = 0; i < rain->particleCount(); ++i) EXPECT_LT(rain->particles()[i].position.y, -1.0f);
  for (int i = 0; i < smoke->particleCount(); ++i) EXPECT_GT(smoke->particles()[i].position.y, 0.0f);
  // Smoke swells as it ages.
  const auto& p = smoke->particles()[0];
  EXPECT_GT(smoke->SizeOf(p), p.size);
}

TEST_F(ParticleTest, WithNothingDrawingThemParticlesAgeButStayWhereTheyWereBorn) {
  ParticleSystem* rain = Make(false, 0, 1);
  rain->kind = "rain";
  rain->startSpeed = 10;
  rain->lifetime = 1;
  rain->Emit(20);
  std::vector<Vector3> born;
  for (int i = 0; i < rain->particleCount(); ++i) born.push_back(rain->particles()[i].position);
  Run(0.5);
  ASSERT_EQ(rain->particleCount(), 20);
  for (int i = 0; i < rain->particleCount(); ++i) {
    EXPECT_GT(rain->particles()[i].age, 0.4f);
    EXPECT_EQ(rain->particles()[i].position.y, born[static_cast<size_t>(i)].y);
  }
  Run(1.0);  // lifetimes are 0.8–1.2 s
  EXPECT_EQ(rain->particleCount(), 0);
}

TEST_F(ParticleTest, SceneFilesNameKnownKindsOnly) {
  Json good = Json::parse(R"({"name": "Rain", "components": [{"type": "ParticleSystem", "kind": "rain",
      "emissionRate": 300, "playOnAwake": true, "boxSize": [30, 1, 30], "worldSpace": false}]})");
  GameObject* g = InstantiateNode(good, "scenes/Test.json", nullptr, false);
  ASSERT_NE(g, nullptr);
  auto* ps = g->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->kindId(), ParticleSystem::Kind::Rain);
  EXPECT_TRUE(ps->isPlaying());

  Json bad = Json::parse(R"({"name": "Fog", "components": [{"type": "ParticleSystem", "kind": "fog"}]})");
  std::string error = Resources::Validate(bad, "scenes/Test.json");
  EXPECT_NE(error.find("scenes/Test.json"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown particle kind \"fog\""), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
