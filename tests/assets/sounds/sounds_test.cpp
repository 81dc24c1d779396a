// Checks the packaged sound clips in assets/Sounds/: every clip the game loads by name is there, is a WAV the mixer
// reads (16-bit PCM, 44100 Hz), does not click where it starts, stops or loops, fits the time the game gives it, and
// sits at a level consistent with the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Pcm {
  int channels = 0;
  int rate = 0;
  std::vector<std::vector<double>> samples;  // per channel, -1 .. 1

  size_t Frames() const { return samples.empty() ? 0 : samples[0].size(); }
  double Seconds() const { return rate ? double(Frames()) / rate : 0.0; }
};

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Parses a RIFF/WAVE file, walking its chunks. Returns an empty result and sets `error` for anything the game's
// mixer would not play: a broken header, a compressed or float format, another sample size, or a data chunk that runs
// past the end of the file.
std::optional<Pcm> ParseWav(const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  bool have_fmt = false;
  int format = 0, channels = 0, rate = 0, bits = 0, block_align = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = Le32(chunk + 4);
    if (size > bytes.size() - pos - 8) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end of the file";
      return std::nullopt;
    }
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "fmt chunk too short";
        return std::nullopt;
      }
      format = Le16(body);
      channels = Le16(body + 2);
      rate = int(Le32(body + 4));
      block_align = Le16(body + 12);
      bits = Le16(body + 14);
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_fmt) {
        error = "data chunk before fmt chunk";
        return std::nullopt;
      }
      if (format != 1) {
        error = "format tag " + std::to_string(format) + " is not PCM";
        return std::nullopt;
      }
      if (bits != 16) {
        error = std::to_string(bits) + "-bit samples, expected 16";
        return std::nullopt;
      }
      if (channels < 1 || channels > 2 || block_align != channels * 2) {
        error = "bad channel count or block alignment";
        return std::nullopt;
      }
      if (size % block_align != 0) {
        error = "data size is not a whole number of frames";
        return std::nullopt;
      }
      Pcm pcm;
      pcm.channels = channels;
      pcm.rate = rate;
      pcm.samples.assign(channels, {});
      const size_t frames = size / block_align;
      for (auto& c : pcm.samples) c.reserve(frames);
      for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
          pcm.samples[c].push_back(int16_t(Le16(body + f * block_align + c * 2)) / 32768.0);
      return pcm;
    }
    pos += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  error = have_fmt ? "no data chunk" : "no fmt chunk";
  return std::nullopt;
}

std::string AssetDir() {
  if (const char* env = std::getenv("VAULTER_ASSET_DIR"); env && *env) return env;
  return VAULTER_ASSET_DIR;
}

std::string ClipPath(const std::string& name) { return AssetDir() + "/Sounds/" + name + ".wav"; }

std::optional<Pcm> LoadClip(const std::string& name, std::string& error) {
  std::ifstream in(ClipPath(name), std::ios::binary);
  if (!in) {
    error = "cannot open " + ClipPath(name);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto pcm = ParseWav(bytes, error);
  if (!pcm) error = ClipPath(name) + ": " + error;
  return pcm;
}

double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-12)); }

double Peak(const Pcm& pcm) {
  double p = 0.0;
  for (const auto& c : pcm.samples)
    for (double v : c) p = std::max(p, std::abs(v));
  return p;
}

// RMS of the loudest 50 ms of the first channel: how loud a clip feels, whatever its length.
double LoudestWindowRms(const Pcm& pcm) {
  const auto& x = pcm.samples[0];
  const size_t w = std::min<size_t>(x.size(), size_t(pcm.rate / 20));
  if (w == 0) return 0.0;
  std::vector<double> prefix(x.size() + 1, 0.0);
  for (size_t i = 0; i < x.size(); ++i) prefix[i + 1] = prefix[i] + x[i] * x[i];
  double best = 0.0;
  for (size_t i = 0; i + w <= x.size(); ++i) best = std::max(best, prefix[i + w] - prefix[i]);
  return std::sqrt(best / double(w));
}

// How a clip is used decides what it must satisfy.
enum class Use {
  kCutAtOneSecond,  // one-shot through the front end's PlaySound, whose sound object goes after 1 s
  kOneShot,         // one-shot that plays to its end (gates, crashes, pick-ups, voice cues)
  kLoop,            // looping source (music, engine, tyres): its end must run straight into its start
};

struct Clip {
  const char* name;
  Use use;
  int channels;  // 0: mono or stereo both fine
};

// Every clip the game loads: the front end's fixed names, the four announcer cues of its voice chain, and the
// in-game sounds that the levels and cars refer to.
const Clip kClips[] = {
    {"Button", Use::kCutAtOneSecond, 1},    {"FDBtn", Use::kCutAtOneSecond, 1},
    {"Win", Use::kCutAtOneSecond, 1},       {"Lost", Use::kCutAtOneSecond, 1},
    {"BGM", Use::kLoop, 0},                 {"VoiceGo", Use::kOneShot, 1},
    {"VoiceYeah", Use::kOneShot, 1},        {"VoiceWow", Use::kOneShot, 1},
    {"VoiceNice", Use::kOneShot, 1},        {"Engine", Use::kLoop, 1},
    {"TyreSqueal", Use::kLoop, 1},          {"Crash", Use::kOneShot, 1},
    {"Crash2", Use::kOneShot, 1},           {"Crash3", Use::kOneShot, 1},
    {"Checkpoint", Use::kOneShot, 1},       {"Countdown", Use::kOneShot, 1},
    {"CountdownGo", Use::kOneShot, 1},      {"Explosion", Use::kOneShot, 1},
    {"Coin", Use::kOneShot, 1},             {"HealthKit", Use::kOneShot, 1},
};

void PrintTo(const Clip& clip, std::ostream* os) { *os << clip.name; }

class SoundClipTest : public ::testing::TestWithParam<Clip> {};

TEST_P(SoundClipTest, IsPlayablePcmWithoutClicksAtAConsistentLevel) {
  const Clip& clip = GetParam();
  std::string error;
  auto pcm = LoadClip(clip.name, error);
  ASSERT_TRUE(pcm) << error;

  EXPECT_EQ(pcm->rate, 44100);
  if (clip.channels) {
    EXPECT_EQ(pcm->channels, clip.channels);
  }
  ASSERT_GT(pcm->Frames(), size_t(pcm->rate / 50)) << "clip shorter than 20 ms";

  // Heard, but never clipped: full-scale samples mean the clip was pushed into distortion.
  const double peak = Peak(*pcm);
  EXPECT_LT(Db(peak), -0.5) << "peak " << Db(peak) << " dBFS";
  const double loud = Db(LoudestWindowRms(*pcm));
  EXPECT_GT(loud, -24.0) << "loudest 50 ms at " << loud << " dBFS: too quiet next to the other clips";
  EXPECT_LT(loud, -8.0) << "loudest 50 ms at " << loud << " dBFS: too loud next to the other clips";

  for (int c = 0; c < pcm->channels; ++c) {
    const auto& x = pcm->samples[c];
    if (clip.use == Use::kLoop) {
      // The sample after the last one is the first again: that step must look like any other step of the clip.
      double sum = 0.0;
      for (size_t i = 1; i < x.size(); ++i) sum += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
      const double step_rms = std::sqrt(sum / double(x.size() - 1));
      const double seam = std::abs(x.front() - x.back());
      EXPECT_LE(seam, 3.0 * step_rms + 1e-4)
          << "channel " << c << ": jump of " << seam << " at the loop point (typical step " << step_rms << ")";
    } else {
      EXPECT_LT(std::abs(x.front()), 0.01) << "channel " << c << " starts with a step";
      EXPECT_LT(std::abs(x.back()), 0.01) << "channel " << c << " stops with a step";
    }
  }

  if (clip.use == Use::kCutAtOneSecond) {
    // The front end removes the sound object one second after PlaySound: the whole sound has to fit.
    EXPECT_LE(pcm->Seconds(), 1.0) << "would be cut off mid-sound";
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundClipTest, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundMusic, IsALongSoftStereoLoop) {
  std::string error;
  auto pcm = LoadClip("BGM", error);
  ASSERT_TRUE(pcm) << error;
  EXPECT_GE(pcm->Seconds(), 30.0);
  EXPECT_LE(pcm->Seconds(), 60.0);
  // Headroom for the sound effects that play over it.
  EXPECT_LE(Db(Peak(*pcm)), -3.0);
  EXPECT_EQ(pcm->channels, 2);
}

TEST(EngineLoop, IsShortEnoughToFollowTheRevs) {
  // The car scripts bend the engine's pitch with its revs every frame, which a short loop follows without lag.
  std::string error;
  auto pcm = LoadClip("Engine", error);
  ASSERT_TRUE(pcm) << error;
  EXPECT_GE(pcm->Seconds(), 0.5);
  EXPECT_LE(pcm->Seconds(), 3.0);
}

// The checks above are only worth something if broken files fail them.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint16_t bits, uint32_t data_bytes,
                             uint32_t declared_data_bytes) {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i])); };
  tag("RIFF");
  put32(36 + data_bytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(format);
  put16(channels);
  put32(44100);
  put32(44100u * channels * bits / 8);
  put16(uint16_t(channels * bits / 8));
  put16(bits);
  tag("data");
  put32(declared_data_bytes);
  b.insert(b.end(), data_bytes, 0);
  return b;
}

TEST(WavParser, AcceptsPlainPcmAndRejectsWhatTheMixerCannotPlay) {
  std::string error;
  auto ok = ParseWav(MakeWav(1, 2, 16, 400, 400), error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->channels, 2);
  EXPECT_EQ(ok->Frames(), 100u);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message_part;
  };
  const Case cases[] = {
      {"float samples", MakeWav(3, 1, 32, 400, 400), "not PCM"},
      {"8-bit samples", MakeWav(1, 1, 8, 400, 400), "expected 16"},
      {"truncated data", MakeWav(1, 1, 16, 100, 400), "past the end"},
      {"half a frame", MakeWav(1, 2, 16, 402, 402), "whole number of frames"},
      {"no header", std::vector<uint8_t>(20, 0), "not a RIFF"},
  };
  for (const auto& c : cases) {
    error.clear();
    EXPECT_FALSE(ParseWav(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.message_part), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
