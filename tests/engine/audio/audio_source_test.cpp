// Sources on the null and manual devices: playback clocks on real time, the mix they produce, listeners and
// distance, and the SDL device with its fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"

namespace engine {
namespace {

// Runs a whole engine frame by frame and checks AudioSource by what it reports, isPlaying and
// time, and by the samples AudioSystem renders. Source makes a speaker with a constant-valued
// clip, Frames advances the engine and Mix pulls output. Tests that open no device stay on the
// null one, where frames alone carry playback forward; those that check samples call OpenManual
// first. Changes to volume, mute or position are followed by Frames(1) before the next Mix, while
// Play and Stop show at once. Constant samples make each expected value a plain product or sum of
// gains.
class AudioFixture : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    rt = std::make_unique<Runtime>();
  }
  void TearDown() override { rt.reset(); }

  // The default step of 1/64 s is exact in binary, so 16 frames add up to precisely 0.25 s and
  // clock checks near a clip's end don't suffer from rounding.
  void Frames(int n, double dt = 1.0 / 64.0) {
    for (int i = 0; i < n; ++i) rt->RunFrame(dt);
  }
  /// A source on a new object; `seconds` of a constant `value` at 48 kHz.
  AudioSource* Source(float seconds = 1, float value = 0.5f, const std::string& name = "Speaker") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    // The clip's rate equals the 48000 Hz given to OpenManual, so the mix needs no resampling and
    // returns the value unchanged.
    s->clip = AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * 48000), value), 1, 48000, "tone");
    return s;
  }
  // Returns interleaved stereo: element 0 is the first frame's left sample and element 1 its
  // right.
  std::vector<float> Mix(int frames = 16) {
    std::vector<float> out(2 * frames);
    rt->System<AudioSystem>().Render(out.data(), frames);
    return out;
  }
};

TEST_F(AudioFixture, ClipTimeAndIsPlayingFollowRealTimeOnTheNullDevice) {
  AudioSource* s = Source(0.5f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  Time::timeScale(0);  // a paused game still hears its music: audio runs on real time
  Frames(16);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.25f, 1e-6f);
  // The second 16 frames bring the clock to 0.5 s, exactly the clip's length. Playback ends there
  // and time() goes back to 0.
  Frames(16);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(rt->System<AudioSystem>().mixer().voiceCount(), 0);  // the null device ran the voice out too
}

TEST_F(AudioFixture, LoopPitchPauseAndStop) {
  AudioSource* s = Source(0.5f);
  s->loop = true;
  s->pitch = 2;
  s->Play();
  Frames(40);  // 0.625 s real at double speed: 1.25 s of clip, looped
  EXPECT_TRUE(s->isPlaying());
  // 1.25 s of clip is two full passes of 0.5 s plus 0.25 s.
  EXPECT_NEAR(s->time(), 0.25f, 1e-5f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(16);
  EXPECT_NEAR(s->time(), 0.25f, 1e-5f);
  s->UnPause();
  s->pitch = 1;
  // 8 frames are 0.125 s at normal pitch, added to the 0.25 s kept through the pause.
  Frames(8);
  EXPECT_NEAR(s->time(), 0.375f, 1e-5f);
  s->loop = false;
  // With looping off, 0.375 s + 0.25 s passes the 0.5 s end, so the source stops instead of
  // wrapping round.
  Frames(16);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, NothingToPlayAndDisabledSources) {
  AudioSource* s = Source();
  s->clip.reset();
  Debug::Capture log;
  s->Play();  // no clip: silence, no message
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.lines().empty());
  AudioSource* off = Source(1, 0.5f, "Off");
  // Unlike a missing clip, which is passed over quietly, playing a disabled source logs a message
  // naming its object.
  off->enabled(false);
  off->Play();
  EXPECT_FALSE(off->isPlaying());
  EXPECT_TRUE(log.Contains("AudioSource on \"Off\": cannot play while disabled or inactive"));
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
  GameObject* g = GameObject::Create("Music");
  // The object is inactive while the component is added, so the clip can be assigned before the
  // source first becomes enabled. The test never sets playOnAwake and so relies on it being on by
  // default.
  g->SetActive(false);
  auto* s = g->AddComponent<AudioSource>();
  s->clip = AudioClip::FromSamples(std::vector<float>(4800, 0.1f), 1, 48000, "bgm");
  EXPECT_FALSE(s->isPlaying());
  g->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  g->SetActive(false);  // deactivating stops it
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, VolumeMuteAndMasterVolumeShapeTheMix) {
  auto& sys = rt->System<AudioSystem>();
  sys.OpenManual(48000);
  AudioSource* s = Source(1, 0.5f);
  s->volume = 0.5f;
  s->Play();
  EXPECT_FLOAT_EQ(Mix()[0], 0.25f);
  s->mute = true;
  Frames(1);
  EXPECT_FLOAT_EQ(Mix()[0], 0.0f);
  EXPECT_TRUE(s->isPlaying());  // muted, not stopped
  s->mute = false;
  AudioListener::volume(0.5f);
  Frames(1);
  auto out = Mix();
  // Sample 0.5 × source volume 0.5 × master 0.5 = 0.125, the same in both ears because the source
  // is not spatial.
  EXPECT_FLOAT_EQ(out[0], 0.125f);
  EXPECT_FLOAT_EQ(out[1], 0.125f);
  AudioListener::volume(0);
  Frames(1);
  EXPECT_FLOAT_EQ(Mix()[0], 0.0f);
  // Out-of-range volumes are clamped, so 7 reads back as 1. That also leaves the master at full
  // volume after the zero above.
  AudioListener::volume(7);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioFixture, OneShotsOverlapAndDieWithTheirObject) {
  auto& sys = rt->System<AudioSystem>();
  sys.OpenManual(48000);
  AudioSource* s = Source(1, 0.25f, "SoundTempObj");
  auto click = AudioClip::FromSamples(std::vector<float>(48000, 0.5f), 1, 48000, "click");
  s->PlayOneShot(click);
  s->PlayOneShot(click, 0.5f);
  EXPECT_FALSE(s->isPlaying());  // one-shots are not the source's clip
  // The two clicks add up: 0.5 + 0.5 × 0.5 = 0.75. Starting the source's own clip adds its 0.25
  // without cutting them off.
  EXPECT_FLOAT_EQ(Mix()[0], 0.75f);
  s->Play();
  EXPECT_FLOAT_EQ(Mix()[0], 1.0f);
  Destroy(&s->gameObject());
  // The destroyed object's voices are silenced in the course of a frame, so one has to run before
  // the mix is checked.
  Frames(1);
  EXPECT_FLOAT_EQ(Mix()[0], 0.0f);
  EXPECT_EQ(sys.mixer().voiceCount(), 0);
}

TEST_F(AudioFixture, StopCutsOffOneShotsToo) {
  rt->System<AudioSystem>().OpenManual(48000);
  AudioSource* s = Source();
  s->PlayOneShot(s->clip);
  s->Stop();
  // No frame runs between Stop and this mix: the cut must reach the mixer directly.
  EXPECT_FLOAT_EQ(Mix()[0], 0.0f);
}

struct SpatialCase {
  const char* what;
  float blend, minD, maxD;
  // Position relative to a listener at the origin whose right is +x.
  Vector3 source;
  float left, right;
};

TEST(SpatialGainTest, DistanceFadesAndSidePans) {
  const Vector3 right = Vector3::right();
  // Full-blend gain is min distance over distance, with distance held between min and max: 2 / 4 =
  // 0.5, and 1 / 20 = 0.05 however far beyond 20. A source fully to one side reaches the far ear
  // at 0.3 of that. Half blend lies midway between flat and spatial: (1 + 0.25) / 2 = 0.625. At
  // the listener there is no direction, so no panning applies.
  const SpatialCase cases[] = {
      {"flat sound ignores distance", 0, 1, 500, {0, 0, 100}, 1, 1},
      {"inside min distance", 1, 2, 500, {0, 0, 1.5f}, 1, 1},
      {"twice min distance", 1, 2, 500, {0, 0, 4}, 0.5f, 0.5f},
      {"ten times min distance", 1, 1, 500, {0, 0, -10}, 0.1f, 0.1f},
      {"beyond max distance stays at min/max", 1, 1, 20, {0, 0, 400}, 0.05f, 0.05f},
      {"hard right", 1, 1, 500, {2, 0, 0}, 0.5f * 0.3f, 0.5f},
      {"hard left", 1, 1, 500, {-1, 0, 0}, 1, 0.3f},
      {"half blend", 0.5f, 1, 500, {0, 0, 4}, 0.625f, 0.625f},
      {"at the listener", 1, 1, 500, {0, 0, 0}, 1, 1},
  };
  for (const SpatialCase& c : cases) {
    StereoGain g = SpatialGain(c.blend, c.minD, c.maxD, c.source, Vector3::zero(), right);
    EXPECT_NEAR(g.left, c.left, 1e-5f) << c.what;
    EXPECT_NEAR(g.right, c.right, 1e-5f) << c.what;
  }
}

TEST_F(AudioFixture, SoundsInTheWorldAreHeardFromTheListener) {
  auto& sys = rt->System<AudioSystem>();
  sys.OpenManual(48000);
  GameObject* ears = GameObject::Create("Camera");
  ears->AddComponent<AudioListener>();
  // Keeps the listener away from the origin, so that measuring distance from the wrong point would
  // give a different gain.
  ears->transform().position({10, 0, 0});
  AudioSource* s = Source(1, 0.5f);
  s->spatialBlend = 1;
  s->minDistance = 1;
  s->transform().position({10, 0, 4});  // 4 m straight ahead of the listener
  s->Play();
  auto out = Mix();
  EXPECT_NEAR(out[0], 0.5f * 0.25f, 1e-6f);
  EXPECT_NEAR(out[1], 0.5f * 0.25f, 1e-6f);
  s->transform().position({14, 0, 0});  // 4 m to its right, applied at the end of the frame
  Frames(1);
  out = Mix();
  EXPECT_NEAR(out[0], 0.5f * 0.25f * 0.3f, 1e-6f);
  EXPECT_NEAR(out[1], 0.5f * 0.25f, 1e-6f);
  ears->GetComponent<AudioListener>()->enabled(false);  // heard from the origin: 14 m away
  Frames(1);
  EXPECT_NEAR(Mix()[1], 0.5f / 14, 1e-6f);
}

TEST_F(AudioFixture, TheSdlDeviceOpensAndAMissingDriverFallsBackToTheNullDevice) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because setenv may invalidate the pointer getenv returned. After this,
  // before just tells whether the variable was set.
  const std::string saved = before ? before : "";
  auto& sys = rt->System<AudioSystem>();
  AudioSource* s = Source(0.25f);
  s->Play();

  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Debug::Capture log;
  EXPECT_FALSE(sys.Open(true));
  EXPECT_EQ(sys.device(), AudioSystem::Device::Null);
  EXPECT_TRUE(log.Contains("Audio: no sound"));
  EXPECT_TRUE(s->isPlaying());  // carries on, unheard

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(sys.Open(true)) << (log.lines().empty() ? "" : log.lines().back());
  EXPECT_EQ(sys.device(), AudioSystem::Device::Sdl);
  EXPECT_GT(sys.sampleRate(), 0);
  Frames(8);
  EXPECT_TRUE(s->isPlaying());
  // 8 frames of 1/64 s give 0.125 s. The clock follows engine frames even with a real device open,
  // and the clip begun on the null device carries on through the switch.
  EXPECT_NEAR(s->time(), 0.125f, 1e-5f);
  sys.Close();
  EXPECT_EQ(sys.device(), AudioSystem::Device::Null);
  EXPECT_TRUE(s->isPlaying());
  // An unset variable is not the same as an empty one, so it is removed again if it wasn't there
  // before. The checks above are EXPECTs, which let a failing test still reach this.
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
