// Particle systems without a window: emission counts when playing, stopped and paused, the end of one-shot effects,
// the pool limit, and kinds checked when a scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// Drives particle systems through game time and checks how many particles live, where they are,
// and when an effect counts as playing. Make() sets up an effect that Run() then advances with the
// whole runtime, while the side-by-side test disables its components and calls Simulate() itself.
// Whether anything draws the effects is a flag on the shared RenderWorld, and positions only move
// while it is set. Particle counts must not depend on it. Lifetimes vary by about a fifth around
// the set value, so the chosen times keep clear of that spread.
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
    // Waking comes last: with playOnAwake set, the effect starts here and must already see its
    // rate and lifetime.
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
  // With a 10 s life nothing dies during the 1 s run, so the count equals what was emitted: 50/s
  // for 1 s is 50, and 45 to 51 leaves room for how steps and fractions fall.
  const Case cases[] = {
      {"playing", true, false, true, 45, 51},
      {"never started", false, false, true, 0, 0},
      {"stopped at once", true, true, true, 0, 1},
      {"emission switched off", true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // playOnAwake is off so that only the case's own Play() can start the effect.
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
  // 100/s for 0.4 s gives about 40 particles, and hardly any has reached the end of a life near
  // 0.5 s.
  Run(0.4);
  int alive = ps->particleCount();
  EXPECT_GT(alive, 20);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  Run(0.1);
  EXPECT_GT(ps->particleCount(), 0);  // still fading out
  EXPECT_LE(ps->particleCount(), alive);
  // This makes 1.1 s since Stop(), well past the longest life, so even the last particle emitted
  // is gone.
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Run(0.2);
  EXPECT_GT(ps->particleCount(), 10);
}

TEST_F(ParticleTest, OneShotPlaysForItsDurationThenEndsWhenTheLastParticleDies) {
  // A rate of 0 leaves the burst as the only source, so the count is exactly 40 straight after
  // Play(), before any time has passed.
  ParticleSystem* ps = Make(false, 0, 0.5f);
  ps->looping = false;
  ps->duration = 0.3f;
  ps->burstCount = 40;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 40);
  EXPECT_TRUE(ps->isPlaying());
  // 0.35 s lies between the 0.3 s duration and the shortest life of about 0.4 s (0.8 × 0.5). That
  // is the window in which emission is over but the effect still counts as playing.
  Run(0.35);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // its particles are still alive
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, GameTimeDrivesItSoAPausedGameFreezesIt) {
  ParticleSystem* ps = Make(true, 50, 10);
  // The runtime still advances by a full second here; only game time stands still, so an effect
  // driven by real time would have emitted about 50 particles.
  Time::timeScale(0);
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  Time::timeScale(1);
  // Half a second at 50/s is about 25 particles, so a bound of 20 also shows that the paused
  // second was not made up in one go.
  Run(0.5);
  EXPECT_GT(ps->particleCount(), 20);
}

TEST_F(ParticleTest, NeverHoldsMoreThanMaxParticles) {
  ParticleSystem* ps = Make(true, 1000, 10);
  // The limit is set after the effect has started, so it has to hold for a running system. At
  // 1000/s the 64 places fill in about 0.064 s, and the 10 s life keeps them full.
  ps->maxParticles = 64;
  Run(1.0);
  EXPECT_EQ(ps->particleCount(), 64);
  // Emit() into a full pool drops the extra particles; it neither grows the pool nor fails.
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
  // Deactivating takes effect at once: count and playing state are checked without a frame in
  // between.
  ps->gameObject().SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, RainFallsAndSmokeRises) {
  // Without this flag particles would stay at the emitter and the position checks below would
  // fail.
  RenderWorld::Get().drawn = true;  // as under a window's RenderSystem
  ParticleSystem* rain = Make(false, 0, 5);
  rain->kind = "rain";
  rain->startSpeed = 10;
  rain->Emit(20);
  ParticleSystem* smoke = Make(false, 0, 5);
  smoke->kind = "smoke";
  smoke->Emit(20);
  Run(0.5);
  // Falling at 10 units/s for 0.5 s covers about 5 units, so -1 is passed with room to spare. A
  // life of 5 s means no particle has died by then.
  for (int i = 0; i < rain->particleCount(); ++i) EXPECT_LT(rain->particles()[i].position.y, -1.0f);
  for (int i = 0; i < smoke->particleCount(); ++i) EXPECT_GT(smoke->particles()[i].position.y, 0.0f);
  // Smoke swells as it ages.
  const auto& p = smoke->particles()[0];
  EXPECT_GT(smoke->SizeOf(p), p.size);
}

TEST_F(ParticleTest, WithNothingDrawingThemParticlesOnlyAgeAndWaitAtTheEmitter) {
  ParticleSystem* rain = Make(false, 0, 1);
  rain->kind = "rain";
  rain->startSpeed = 10;
  rain->lifetime = 1;
  rain->transform().position({3, 40, -2});
  rain->Emit(20);
  // Half a second is below the shortest life of 0.8 s, so all 20 must still be there, aged but not
  // moved.
  Run(0.5);
  ASSERT_EQ(rain->particleCount(), 20);
  for (int i = 0; i < rain->particleCount(); ++i) {
    EXPECT_GT(rain->particles()[i].age, 0.4f);
    EXPECT_EQ(rain->particles()[i].position, (Vector3{3, 40, -2}));
  }
  Run(1.0);  // lifetimes are 0.8–1.2 s
  EXPECT_EQ(rain->particleCount(), 0);
}

TEST_F(ParticleTest, UnseenEffectsCountTheirParticlesExactlyAsDrawnOnes) {
  // Two effects with the same seed and settings, stepped side by side, one drawn and one not: the same number of
  // particles after every step, and the same moment a one-shot effect ends.
  struct Case {
    const char* what;
    std::function<void(ParticleSystem&)> setUp;
    std::function<void(ParticleSystem&, int)> atStep;  // what the game does to the effect before step i
    // The run has 120 steps, so the default of 1000 means the second effect is never drawn.
    int shownFrom = 1000;                              // the undrawn one starts being drawn at this step
  };
  const auto nothing = [](ParticleSystem&, int) {};
  const Case cases[] = {
      {"rain in a box",
       [](ParticleSystem& p) {
         p.kind = "rain";
         p.emissionRate = 700;
         p.lifetime = 1.3f;
         // 700/s with a 1.3 s life settles near 910 particles, so this case stays below its limit;
         // the next one is the case that runs into it.
         p.maxParticles = 1600;
         p.boxSize = {50, 1, 50};
       },
       nothing},
      {"held at its limit", [](ParticleSystem& p) { p.emissionRate = 1000; p.lifetime = 0.5f; p.maxParticles = 64; },
       nothing},
      {"smoke in a sphere", [](ParticleSystem& p) { p.emissionRate = 40; p.lifetime = 2; p.shapeRadius = 0.5f; },
       nothing},
      {"a one-shot burst",
       [](ParticleSystem& p) {
         p.looping = false;
         p.duration = 0.3f;
         p.burstCount = 60;
         p.emissionRate = 20;
         p.lifetime = 0.7f;
       },
       nothing},
      {"stopped, then played again",
       [](ParticleSystem& p) { p.emissionRate = 90; p.lifetime = 0.6f; p.burstCount = 15; },
       [](ParticleSystem& p, int i) {
         // Steps 30 to 59 add up to about 1.08 s, longer than the longest life of about 0.72 s, so
         // the effect is empty before Play() brings a new burst at step 60.
         if (i == 30) p.Stop();
         if (i == 60) p.Play();
       }},
      {"emission paused and extra bursts",
       [](ParticleSystem& p) { p.emissionRate = 60; p.lifetime = 1; },
       [](ParticleSystem& p, int i) {
         // Emission is off from step 20 to step 50. The bursts come at steps 0, 25, 50, 75 and
         // 100, so two of them fall in the gap and must still add particles.
         p.enableEmission = i < 20 || i > 50;
         if (i % 25 == 0) p.Emit(7);
       }},
      {"a window opens while it runs", [](ParticleSystem& p) { p.emissionRate = 120; p.lifetime = 1.1f; }, nothing,
       45},
  };
  // Mostly game frames, with a paused stretch, short frames and a long hitch.
  auto step = [](int i) { return i >= 70 && i < 75 ? 0.0f : i % 7 == 3 ? 1.0f / 60 : i == 40 ? 0.2f : 1.0f / 30; };
  for (const Case& c : cases) {
    ParticleSystem* both[2];
    for (ParticleSystem*& ps : both) {
      GameObject* g = GameObject::Create("Effect");
      g->SetActive(false);
      ps = g->AddComponent<ParticleSystem>();
      ps->enabled(false);  // stepped by hand below
      ps->playOnAwake = false;
      ps->randomSeed = 12345;
      // The case's settings go in after the common ones and before the object wakes, the same for
      // both effects.
      c.setUp(*ps);
      g->SetActive(true);
    }
    ParticleSystem& drawn = *both[0];
    ParticleSystem& unseen = *both[1];
    int most = 0;
    for (int i = 0; i < 120; ++i) {
      for (ParticleSystem* ps : both) {
        // The flag is global, so it is set again before each effect's turn. It must come before
        // Play(), which can emit a burst at once.
        RenderWorld::Get().drawn = ps == &drawn || i >= c.shownFrom;
        if (i == 0) ps->Play();
        c.atStep(*ps, i);
        // Both effects get the same step length. Step 40 really is the 0.2 s hitch, since 40 % 7
        // is 5 and the 1/60 s branch does not catch it first; steps 70 to 74 pass no time.
        ps->Simulate(step(i));
      }
      // An assertion that ends the test, because once the counts part every later step would
      // report the same difference again.
      ASSERT_EQ(unseen.particleCount(), drawn.particleCount()) << c.what << ", step " << i;
      ASSERT_EQ(unseen.isPlaying(), drawn.isPlaying()) << c.what << ", step " << i;
      most = std::max(most, drawn.particleCount());
    }
    // Two effects that emit nothing would also agree, so each case must have reached a real number
    // of particles.
    EXPECT_GT(most, 10) << c.what;
    for (ParticleSystem* ps : both) Destroy(&ps->gameObject());
    RenderWorld::Get().drawn = false;
    Frame();
  }
}

TEST_F(ParticleTest, SceneFilesNameKnownKindsOnly) {
  Json good = Json::parse(R"({"name": "Rain", "components": [{"type": "ParticleSystem", "kind": "rain",
      "emissionRate": 300, "playOnAwake": true, "boxSize": [30, 1, 30], "worldSpace": false}]})");
  GameObject* g = InstantiateNode(good, "scenes/Test.json", nullptr, false);
  ASSERT_NE(g, nullptr);
  auto* ps = g->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->kindId(), ParticleSystem::Kind::Rain);
  // The node was only instantiated and no frame has run, so playOnAwake from the file was in place
  // when the object woke.
  EXPECT_TRUE(ps->isPlaying());

  Json bad = Json::parse(R"({"name": "Fog", "components": [{"type": "ParticleSystem", "kind": "fog"}]})");
  // Validate() returns the problem as text, so a bad kind is found without building the object.
  std::string error = Resources::Validate(bad, "scenes/Test.json");
  EXPECT_NE(error.find("scenes/Test.json"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown particle kind \"fog\""), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
