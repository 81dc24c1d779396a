// The mixer's arithmetic: gains, master volume, resampling, loops, commands, and where clip memory is freed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"

namespace engine {
namespace {

// Feeds Mixer short clips of known samples and compares the rendered frames with values worked out
// by hand, with no engine or device running. Tests queue commands such as Play, SetGroup or Stop,
// then call Render or Skip, after which the effect shows in the output and in voiceCount. Clips
// default to mono at 48000 Hz, the rate of the mixers here, so one output frame uses one source
// frame unless a rate or pitch changes that. Output is interleaved stereo: frame f has its left
// sample at 2 * f and its right one after it.
std::shared_ptr<const AudioClip> Clip(std::vector<float> samples, int channels = 1, int rate = 48000) {
  return AudioClip::FromSamples(std::move(samples), channels, rate, "clip");
}
std::shared_ptr<const AudioClip> Constant(float v, int frames = 1000) { return Clip(std::vector<float>(frames, v)); }

std::vector<float> Render(Mixer& m, int frames) {
  // The filler is far outside the mix range, so a frame that Render skipped, or added to instead
  // of overwriting, would fail the comparison.
  std::vector<float> out(2 * frames, 99.0f);
  m.Render(out.data(), frames);
  return out;
}

struct GainCase {
  float sample, gain, left, right, master, expectLeft, expectRight;
};

TEST(MixerTest, VoiceGainGroupGainsAndMasterMultiply) {
  // Each side is sample × gain × side gain × master. In the fifth row the left is 0.8 × 0.5 × 0.5
  // × 0.5 = 0.1 and the right, with side gain 1, is 0.2.
  const GainCase cases[] = {
      {0.5f, 1, 1, 1, 1, 0.5f, 0.5f},       {0.5f, 0.5f, 1, 1, 1, 0.25f, 0.25f},
      {0.5f, 1, 0.2f, 0.8f, 1, 0.1f, 0.4f}, {0.5f, 1, 1, 1, 0.5f, 0.25f, 0.25f},
      {0.8f, 0.5f, 0.5f, 1, 0.5f, 0.1f, 0.2f}, {0.5f, 1, 1, 1, 0, 0, 0},  // master muted
      {0.5f, 0, 1, 1, 1, 0, 0},              {-0.5f, 1, 1, 0.5f, 1, -0.5f, -0.25f},
  };
  for (const GainCase& c : cases) {
    // A fresh mixer per row keeps the voice of one case out of the sum of the next.
    Mixer m(48000);
    m.SetMasterVolume(c.master);
    m.Play(1, 7, Constant(c.sample), 0, c.gain, c.left, c.right, 1, false);
    auto out = Render(m, 4);
    for (int f = 0; f < 4; ++f) {
      EXPECT_FLOAT_EQ(out[2 * f], c.expectLeft) << c.sample << " × " << c.gain << " × " << c.left << " × " << c.master;
      EXPECT_FLOAT_EQ(out[2 * f + 1], c.expectRight);
    }
  }
}

TEST(MixerTest, VoicesSumAndTheSumIsClipped) {
  Mixer m(48000);
  m.Play(1, 1, Constant(0.25f), 0, 1, 1, 1, 1, false);
  m.Play(2, 2, Constant(0.5f), 0, 1, 1, 1, 1, false);
  EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.75f);
  m.Play(3, 3, Constant(0.9f), 0, 1, 1, 1, 1, false);
  m.Play(4, 4, Constant(-0.1f), 0, 1, 1, 1, 1, false);
  // The four voices add up to 0.25 + 0.5 + 0.9 - 0.1 = 1.55, which is cut to 1.
  auto out = Render(m, 1);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
}

struct ResampleCase {
  int clipRate;
  float pitch;
  std::vector<float> expected;  // first output frames (left)
};

TEST(MixerTest, ResamplesByRateAndPitchWithLinearInterpolation) {
  std::vector<float> ramp;
  // On a ramp the output value gives away the source position: position p reads as p / 64, between
  // samples too.
  for (int i = 0; i < 64; ++i) ramp.push_back(i / 64.0f);
  const float s = 1 / 64.0f;
  // The source moves clip rate / 48000 × pitch frames per output frame. 24000 Hz at pitch 3 gives
  // 0.5 × 3 = 1.5, and pitch 10 moves just 3 because of the cap.
  const ResampleCase cases[] = {
      {48000, 1, {0, s, 2 * s, 3 * s}},
      {24000, 1, {0, 0.5f * s, s, 1.5f * s}},  // half the rate: every source frame twice, interpolated
      {96000, 1, {0, 2 * s, 4 * s, 6 * s}},
      {48000, 2, {0, 2 * s, 4 * s, 6 * s}},  // pitch up an octave
      {48000, 0.25f, {0, 0.25f * s, 0.5f * s, 0.75f * s}},
      {24000, 3, {0, 1.5f * s, 3 * s, 4.5f * s}},
      {48000, 10, {0, 3 * s, 6 * s, 9 * s}},  // pitch is capped at 3
  };
  for (const ResampleCase& c : cases) {
    Mixer m(48000);
    m.Play(1, 1, Clip(ramp, 1, c.clipRate), 0, 1, 1, 1, c.pitch, false);
    auto out = Render(m, static_cast<int>(c.expected.size()));
    for (size_t f = 0; f < c.expected.size(); ++f)
      EXPECT_NEAR(out[2 * f], c.expected[f], 1e-6f) << c.clipRate << " Hz, pitch " << c.pitch << ", frame " << f;
  }
}

TEST(MixerTest, LoopingClipsRepeatAndOneShotsEndInSilence) {
  for (bool loop : {true, false}) {
    Mixer m(48000);
    m.Play(1, 1, Clip({0.1f, 0.2f, 0.3f, 0.4f}), 0, 1, 1, 1, 1, loop);
    auto out = Render(m, 10);
    const float looped[10] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    const float once[10] = {0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0, 0, 0, 0};
    for (int f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(out[2 * f], loop ? looped[f] : once[f]) << "loop " << loop << " frame " << f;
    // Ten frames outlast the four-frame clip, so the one-shot's voice is already removed by the
    // end of the render.
    EXPECT_EQ(m.voiceCount(), loop ? 1 : 0);
  }
}

TEST(MixerTest, LoopInterpolatesAcrossTheSeam) {
  Mixer m(48000);
  m.Play(1, 1, Clip({0.0f, 0.4f}, 1, 24000), 0, 1, 1, 1, 1, true);
  auto out = Render(m, 6);
  // At half the mixer's rate the position moves 0.5 a frame. Position 1.5 lies between the last
  // sample, 0.4, and the first, 0, so it has to read 0.2 rather than hold 0.4.
  const float expected[6] = {0.0f, 0.2f, 0.4f, 0.2f, 0.0f, 0.2f};
  for (int f = 0; f < 6; ++f) EXPECT_NEAR(out[2 * f], expected[f], 1e-6f) << f;
}

TEST(MixerTest, StereoClipsKeepTheirChannels) {
  Mixer m(48000);
  m.Play(1, 1, Clip({0.25f, -0.5f, 0.25f, -0.5f}, 2), 0, 1, 1, 0.5f, 1, false);
  auto out = Render(m, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], -0.25f);
}

TEST(MixerTest, CommandsTakeEffectAtTheNextRender) {
  Mixer m(48000);
  // Voices 1 and 2 share group 10 and voice 3 is alone in group 20, so group commands can be told
  // apart from single-voice ones.
  m.Play(1, 10, Constant(0.5f), 0, 1, 1, 1, 1, false);
  m.Play(2, 10, Constant(0.25f), 0, 1, 1, 1, 1, false);
  m.Play(3, 20, Constant(0.125f), 0, 1, 1, 1, 1, false);
  EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.875f);

  m.SetGroup(10, 0.5f, 0, 1);
  auto out = Render(m, 1);
  // Group 10 adds up to 0.75 and its left gain is now 0.5, giving 0.375. Its right gain is 0, so
  // the right side carries voice 3 alone.
  EXPECT_FLOAT_EQ(out[0], 0.375f + 0.125f);
  EXPECT_FLOAT_EQ(out[1], 0.125f);

  m.SetPaused(3, true);
  EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.375f);
  // Both commands are queued before one render: group 10 disappears and voice 3 returns in the
  // same step.
  m.StopGroup(10);
  m.SetPaused(3, false);
  EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.125f);
  EXPECT_EQ(m.voiceCount(), 1);
  m.Stop(3);
  EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.0f);
  EXPECT_EQ(m.voiceCount(), 0);
}

TEST(MixerTest, SeekLoopToggleAndSkip) {
  std::vector<float> ramp = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  Mixer m(48000);
  m.Play(1, 1, Clip(ramp), 0, 1, 1, 1, 1, true);
  // The seek is queued behind the Play that creates its voice, and both are applied in order by
  // the next render.
  m.Seek(1, 6);
  auto out = Render(m, 3);
  EXPECT_FLOAT_EQ(out[0], 0.6f);
  EXPECT_FLOAT_EQ(out[2], 0.7f);
  EXPECT_FLOAT_EQ(out[4], 0.0f);  // looped round
  // The render used frames 6, 7 and 0, which leaves the position at 1, so skipping 3 leads to 4.
  m.Skip(3);                      // to frame 4
  EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.4f);
  m.SetLoop(1, false);
  // With looping off, skipping past the 8-frame end removes the voice just as rendering past it
  // would.
  m.Skip(100);
  EXPECT_EQ(m.voiceCount(), 0);
}

TEST(MixerTest, EmptyClipsAndVoicesBeyondTheLimitAreDropped) {
  Mixer m(48000);
  m.Play(1, 1, Clip({}), 0, 1, 1, 1, 1, true);
  m.Play(2, 1, nullptr, 0, 1, 1, 1, 1, true);
  Render(m, 1);
  EXPECT_EQ(m.voiceCount(), 0);
  auto c = Constant(0.001f);
  // Asks for ten voices more than the limit. They loop, so none ends by itself and the count shows
  // the limit alone.
  for (uint32_t i = 0; i < Mixer::kMaxVoices + 10; ++i) m.Play(10 + i, 1, c, 0, 1, 1, 1, 1, true);
  Render(m, 1);
  EXPECT_EQ(m.voiceCount(), Mixer::kMaxVoices);
}

TEST(MixerTest, ClipMemoryIsFreedOnTheGameThreadNotWhileRendering) {
  Mixer m(48000);
  auto clip = Clip({0.5f, 0.5f});
  std::weak_ptr<const AudioClip> watch = clip;
  // Moving the pointer gives the mixer the last strong reference, so watch expires exactly when
  // the mixer lets go.
  m.Play(1, 1, std::move(clip), 0, 1, 1, 1, 1, false);
  Render(m, 8);  // the voice ends here
  EXPECT_EQ(m.voiceCount(), 0);
  // The voice is gone but its clip is still held: freeing memory during a render could stall the
  // audio callback. CollectGarbage drops the clip later.
  EXPECT_FALSE(watch.expired());
  m.CollectGarbage();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine
