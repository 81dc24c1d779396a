// WAV decoding (formats, layouts, broken files), clips named in prefab files, and when a file's samples are decoded.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/core.h"
#include "tests/engine/audio/wav_builder.h"

namespace engine {
namespace {

using test::MakeWav;
using test::WavLayout;

// Builds small WAV files byte by byte, in memory or in a scratch folder, and checks what AudioClip
// makes of them. The in-memory tests go through Decode, which hands the bytes to
// AudioClip::FromWav under the name test.wav and returns the clip, or null with the reason in
// *error. The on-disk tests share ClipFileTest, which points Resources at a temporary asset root
// and puts it back afterwards. A clip loaded from disk holds no samples until a heard mixer starts
// it or data() is read, so the order of loading, rewriting and reading a file matters in those
// tests.
std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
  std::string e;
  auto clip = AudioClip::FromWav(bytes.data(), bytes.size(), "test.wav", &e);
  if (error) *error = e;
  return clip;
}

// Copies each float's bit pattern with memcpy, because reading a float through an integer pointer
// is undefined behaviour. For example, 0.25f goes out as the word 0x3E800000.
std::vector<uint8_t> Floats32(std::initializer_list<float> v) {
  std::vector<uint8_t> b;
  for (float f : v) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    test::Put32(b, u);
  }
  return b;
}

struct DecodeCase {
  const char* what;
  WavLayout layout;
  // The raw bytes of the data chunk. They must fit layout: a 24-bit sample takes three bytes here,
  // a 32-bit one four.
  std::vector<uint8_t> pcm;
  std::vector<float> expected;  // interleaved
};

TEST(AudioClipTest, DecodesEverySupportedSampleLayout) {
  // 64-bit floats are written as two 32-bit halves, low half first, because WAV data is
  // little-endian. 0.5 is 0x3FE0000000000000, so a zero word goes out before 0x3FE00000.
  std::vector<uint8_t> f64;
  for (double d : {0.5, -0.25}) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    test::Put32(f64, static_cast<uint32_t>(u));
    test::Put32(f64, static_cast<uint32_t>(u >> 32));
  }
  // Expected values are the stored number over full scale. 8-bit samples are unsigned around 128,
  // so 192 gives (192 - 128) / 128 = 0.5 and 0 gives -1. The 24-bit bytes 00 00 40 read as
  // 0x400000, half of 2^23. Format 0xFFFE keeps the real format in subFormat. In the partial-frame
  // row a stereo frame takes 4 bytes, so 6 bytes hold one whole frame and the last 2 are dropped.
  const DecodeCase cases[] = {
      {"8-bit mono (unsigned)", {.bits = 8}, {128, 192, 64, 0}, {0, 0.5f, -0.5f, -1}},
      {"16-bit mono", {}, test::Pcm16({16384, -32768, 0, -8192}), {0.5f, -1, 0, -0.25f}},
      {"16-bit stereo", {.channels = 2}, test::Pcm16({16384, -16384, 8192, 0}), {0.5f, -0.5f, 0.25f, 0}},
      {"24-bit mono", {.bits = 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
      {"32-bit integer mono", {.bits = 32}, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xE0}, {0.5f, -0.25f}},
      {"32-bit float stereo", {.format = 3, .channels = 2, .bits = 32}, Floats32({0.25f, -1.0f}), {0.25f, -1}},
      {"64-bit float mono", {.format = 3, .bits = 64}, f64, {0.5f, -0.25f}},
      {"extensible 16-bit stereo", {.format = 0xFFFE, .subFormat = 1, .channels = 2}, test::Pcm16({16384, 8192}),
       {0.5f, 0.25f}},
      {"extensible float", {.format = 0xFFFE, .subFormat = 3, .bits = 32}, Floats32({0.75f}), {0.75f}},
      {"odd-sized chunk before fmt", {.junkBefore = {1, 2, 3}}, test::Pcm16({16384}), {0.5f}},
      {"a partial last frame is left out", {.channels = 2}, {0x00, 0x40, 0x00, 0x40, 0x00, 0x40}, {0.5f, 0.5f}},
  };
  for (const DecodeCase& c : cases) {
    std::string error;
    auto clip = Decode(MakeWav(c.layout, c.pcm), &error);
    ASSERT_TRUE(clip) << c.what << ": " << error;
    EXPECT_EQ(clip->channels(), c.layout.channels) << c.what;
    EXPECT_EQ(clip->frequency(), 44100) << c.what;
    // samples() counts frames, not single values: the 16-bit stereo row has 2 frames × 2 channels
    // = 4 values. This is an ASSERT because the loop below indexes data() up to expected.size().
    ASSERT_EQ(clip->samples() * clip->channels(), static_cast<int64_t>(c.expected.size())) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->data()[i], c.expected[i], 1e-6f) << c.what << " [" << i << "]";
  }
}

TEST(AudioClipTest, LengthFollowsFramesAndRate) {
  WavLayout s;
  s.rate = 8000;
  // The default layout is 16-bit mono, so 8000 zero bytes are 4000 frames, and at 8000 Hz they
  // last 0.5 s.
  auto clip = Decode(MakeWav(s, std::vector<uint8_t>(2 * 4000)));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 4000);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->name(), "test");
}

struct BadCase {
  const char* what;
  std::vector<uint8_t> bytes;
  // A part of the expected error rather than its full text, since the message also carries the
  // file name.
  const char* message;
};

TEST(AudioClipTest, BrokenFilesAreRefusedWithAReason) {
  auto pcm = test::Pcm16({1, 2});
  // Makes a bare 12-byte RIFF header whose size field, 4, covers just the form tag. With no chunks
  // behind it, the tag is what the decoder has to object to.
  auto withRiff = [](const char* tag) {
    std::vector<uint8_t> b;
    test::PutTag(b, "RIFF");
    test::Put32(b, 4);
    test::PutTag(b, tag);
    return b;
  };
  // pcm is two 16-bit samples, 4 bytes, so dataSizeExtra = 100 makes the header declare 104. Block
  // align has to equal channels × bits / 8, which is 2 for 16-bit mono, so 4 is refused.
  const BadCase cases[] = {
      {"empty", {}, "not a WAV file (no RIFF header)"},
      {"other container", withRiff("AVI "), "a RIFF file but not WAVE audio (\"AVI \")"},
      {"no fmt", MakeWav({.withFmt = false}, pcm), "no \"fmt \" chunk"},
      {"no data", MakeWav({.withData = false}, pcm), "no \"data\" chunk"},
      {"short fmt", MakeWav({.fmtSize = 14}, pcm), "shorter than 16"},
      {"compressed", MakeWav({.format = 2}, pcm), "sample format 2 is not supported"},
      {"12-bit", MakeWav({.bits = 12, .blockAlign = 2}, pcm), "12-bit PCM samples are not supported"},
      {"16-bit float", MakeWav({.format = 3, .bits = 16}, pcm), "16-bit float samples are not supported"},
      {"surround", MakeWav({.channels = 6}, pcm), "6 channels; only mono and stereo"},
      {"no channels", MakeWav({.channels = 0, .blockAlign = 2}, pcm), "0 channels"},
      {"rate 0", MakeWav({.rate = 0}, pcm), "sample rate 0 Hz is out of range"},
      {"block align", MakeWav({.blockAlign = 4}, pcm), "block align 4 does not match 1 channels of 16 bits"},
      {"truncated", MakeWav({.dataSizeExtra = 100}, pcm), "chunk \"data\" declares 104 bytes but only 4 remain"},
      {"short extensible", MakeWav({.format = 0xFFFE, .fmtSize = 18}, pcm), "extensible \"fmt \" chunk shorter than 40"},
  };
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    // rfind with start position 0 can match at the very beginning or not at all, so this holds
    // only if the message starts with the file name.
    EXPECT_EQ(error.rfind("test.wav: ", 0), 0u) << c.what << ": the message names the file: " << error;
  }
}

// Gives each test its own asset root with a good clip, Sounds/Beep, and a broken one,
// Sounds/Broken, plus a running engine for the prefab tests.
class ClipFileTest : public ::testing::Test {
 protected:
  // Held by pointer so that it can be made after the asset root is set and destroyed before the
  // folder goes.
  std::unique_ptr<Runtime> rt;
  std::filesystem::path dir;
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process reuse the same path, which is why TearDown deletes the folder.
    dir = std::filesystem::temp_directory_path() / ("vaulter-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sounds");
    WriteBeep();
    std::ofstream(dir / "Sounds" / "Broken.wav") << "not audio";
    Resources::SetAssetRoot(dir.string());
    rt = std::make_unique<Runtime>();
  }
  // Writes two frames of 16384, which decode to 0.5 each. Tests that overwrite the file call it
  // again to restore it. The temporary stream closes at the end of its statement, so the bytes are
  // on disk before the next load.
  void WriteBeep() {
    auto bytes = MakeWav({}, test::Pcm16({16384, 16384}));
    std::ofstream(dir / "Sounds" / "Beep.wav", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string error_;
  // Undoes SetUp with the engine first, so the runtime is gone before its asset root changes and
  // its files disappear.
  void TearDown() override {
    rt.reset();
    Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    std::filesystem::remove_all(dir);
  }
};

TEST_F(ClipFileTest, ResourcesLoadClipsByPathAndCacheThem) {
  auto clip = Resources::LoadAsset<AudioClip>("Sounds/Beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Beep");
  EXPECT_EQ(clip->resourcePath(), "Sounds/Beep");
  EXPECT_EQ(clip->samples(), 2);
  // Compares pointers: the second load has to hand back the same clip object, not an equal copy.
  EXPECT_EQ(Resources::LoadAsset<AudioClip>("Sounds/Beep"), clip);
}

TEST_F(ClipFileTest, AFileIsDecodedOnlyWhenAHeardMixerStartsIt) {
  auto clip = AudioClip::Load("Sounds/Beep", &error_);
  ASSERT_TRUE(clip) << error_;
  EXPECT_FALSE(clip->decoded()) << "loading checks the file but keeps no samples yet";
  EXPECT_EQ(clip->samples(), 2);
  // The second argument makes this mixer an unheard one: it moves voices along without producing
  // sound, so it has no use for sample values.
  Mixer silent(48000, false);
  silent.Play(1, 1, clip, 0, 1, 1, 1, 1, false);
  silent.Skip(2);
  EXPECT_FALSE(clip->decoded()) << "the null device never needs the samples";
  Mixer heard(48000);
  heard.Play(1, 1, clip, 0, 1, 1, 1, 1, false);
  // Nothing has been rendered on this mixer yet, so the decoding must have happened inside Play.
  EXPECT_TRUE(clip->decoded()) << "decoded on the game thread as it starts, not in the audio callback";
  EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
  EXPECT_FLOAT_EQ(clip->data()[1], 0.5f);
}

TEST_F(ClipFileTest, LoadingReadsTheHeadOfAFileAndTheWholeOfItWhenItsChunksRunLonger) {
  // A file is checked from its first 64 KB; chunk sizes are held against the whole file.
  std::vector<uint8_t> samples;  // 100 KB of sound at a quarter of full scale
  // 50000 samples of 2 bytes run well past the 64 KB head, and 8192 / 32768 is the 0.25 checked at
  // the end.
  for (int i = 0; i < 50000; ++i) test::Put16(samples, 8192);
  struct Case {
    const char* what;
    WavLayout layout;
    int64_t frames;       // -1: refused
    const char* message;  // of a refusal
  };
  WavLayout longJunk;
  // 70001 bytes exceed the 65536 of the head, so the format can't be found without reading on. The
  // odd length also brings in the RIFF rule that chunks are padded to an even size.
  longJunk.junkBefore = std::vector<uint8_t>(70001, 7);  // "fmt " beyond the head
  WavLayout cut;
  // The header now claims 100010 bytes where 100000 follow. Measuring against the head alone could
  // not tell this case from the first one, whose samples also run beyond it.
  cut.dataSizeExtra = 10;
  const Case cases[] = {
      {"samples beyond the head", {}, 50000, ""},
      {"a long chunk before \"fmt \"", longJunk, 50000, ""},
      {"a data chunk longer than the file", cut, -1, "truncated file?"},
  };
  for (const Case& c : cases) {
    // Each case rewrites Long.wav under the same resource path, so a clip cached from the case
    // before must not stand in for the new file.
    Resources::ClearCache();
    auto bytes = MakeWav(c.layout, samples);
    std::ofstream(dir / "Sounds" / "Long.wav", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto clip = AudioClip::Load("Sounds/Long", &error_);
    if (c.frames < 0) {
      EXPECT_FALSE(clip) << c.what;
      EXPECT_NE(error_.find(c.message), std::string::npos) << c.what << ": " << error_;
      continue;
    }
    ASSERT_TRUE(clip) << c.what << ": " << error_;
    EXPECT_EQ(clip->samples(), c.frames) << c.what;
    // Checks the very last frame, which comes out right only if decoding started at the correct
    // offset and reached the end of the file.
    EXPECT_FLOAT_EQ(clip->data()[c.frames - 1], 0.25f) << c.what;
  }
}

TEST_F(ClipFileTest, ASoundFileSpoiltAfterLoadPlaysAsSilenceAndNamesTheFile) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // Beep had two frames when it was loaded. The first case replaces it with a valid file of three,
  // so the frame count alone gives the change away.
  const Case cases[] = {
      {"longer", MakeWav({}, test::Pcm16({1, 2, 3})), "Beep.wav: the sound changed since it was loaded"},
      {"no longer a WAV", {'n', 'o', 'p', 'e'}, "Beep.wav: not a WAV file"},
  };
  for (const Case& c : cases) {
    Resources::ClearCache();
    auto clip = AudioClip::Load("Sounds/Beep", &error_);
    ASSERT_TRUE(clip) << error_;
    std::ofstream(dir / "Sounds" / "Beep.wav", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    // Capturing must start before data() is called, because that call decodes the file and logs
    // the failure.
    Debug::Capture log;
    // The clip has already reported two frames, so data() must still give two readable values,
    // both zero, rather than null.
    ASSERT_TRUE(clip->data()) << c.what;
    EXPECT_EQ(clip->data()[0], 0.0f) << c.what;
    EXPECT_EQ(clip->data()[1], 0.0f) << c.what;
    EXPECT_TRUE(log.Contains(c.message)) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    // The next case loads Beep afresh and needs the good file back.
    WriteBeep();
  }
}

TEST_F(ClipFileTest, MissingAndBrokenFilesAreNamedInTheError) {
  std::string error;
  // The path is passed without an extension, yet the error names Nope.wav: the loader adds the
  // suffix itself.
  EXPECT_FALSE(AudioClip::LoadFromFile((dir / "Sounds" / "Nope").string(), &error));
  EXPECT_NE(error.find("Sounds/Nope.wav: no such sound file"), std::string::npos) << error;
  EXPECT_FALSE(AudioClip::Load("Sounds/Broken", &error));
  EXPECT_NE(error.find("Sounds/Broken.wav: not a WAV file"), std::string::npos) << error;
  // Reading this link to its end would never finish, so the loader has to look at what kind of
  // file it leads to before reading.
  std::filesystem::create_symlink("/dev/zero", dir / "Sounds" / "Endless.wav");
  EXPECT_FALSE(AudioClip::Load("Sounds/Endless", &error)) << "a sound file that is a device that never ends";
  EXPECT_NE(error.find("Sounds/Endless.wav: is not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(AudioClip::Load("../outside", &error));
  EXPECT_NE(error.find("not a resource path inside the resource folder"), std::string::npos) << error;
}

TEST_F(ClipFileTest, PrefabFieldsNameClipsByResourcePath) {
  // The nested braces build JSON: the components value is an array holding one object, whose pairs
  // become its fields.
  Json node = {{"name", "Music"},
               {"components", {{{"type", "AudioSource"}, {"clip", "Sounds/Beep"}, {"volume", 0.5}, {"loop", true},
                                {"playOnAwake", false}}}}};
  Prefab prefab("test/Music", "Music.json", node);
  GameObject* g = Instantiate(prefab);
  ASSERT_TRUE(g);
  auto* src = g->GetComponent<AudioSource>();
  ASSERT_TRUE(src);
  ASSERT_TRUE(src->clip);
  EXPECT_EQ(src->clip->name(), "Beep");
  EXPECT_FLOAT_EQ(src->volume, 0.5f);
  EXPECT_TRUE(src->loop);
  // Saving turns the clip back into the path it was loaded from, so the prefab survives a round
  // trip without any sample data in it.
  Json saved = SerializeObject(*g);
  EXPECT_EQ(saved["components"][0]["clip"], "Sounds/Beep") << saved.dump();
}

TEST_F(ClipFileTest, APrefabNamingABadClipFailsWithTheFileFieldAndReason) {
  Debug::Capture log;
  Json node = {{"name", "Music"}, {"components", {{{"type", "AudioSource"}, {"clip", "Sounds/Broken"}}}}};
  // One bad clip fails the whole object: the result is null, not a silent AudioSource.
  EXPECT_EQ(Instantiate(Prefab("test/Music", "Music.json", node)), nullptr);
  EXPECT_TRUE(log.Contains("Music.json")) << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_TRUE(log.Contains("sound \"Sounds/Broken\" cannot be loaded"));
  EXPECT_TRUE(log.Contains("not a WAV file"));

  // A number where a path belongs is reported by Validate from the JSON alone, with no object
  // created.
  Json wrongType = {{"name", "Music"}, {"components", {{{"type", "AudioSource"}, {"clip", 5}}}}};
  EXPECT_NE(Resources::Validate(wrongType, "Music.json").find("expected a sound resource path"), std::string::npos);
}

TEST(AudioClipAssetsTest, TheGamesButtonSoundLoads) {
  // This test runs without the fixture, so it sets the real asset root itself.
  Resources::SetAssetRoot(VAULTER_ASSET_DIR);
  std::string error;
  auto clip = AudioClip::Load("Sounds/Button", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_GT(clip->length(), 0.0f);
  EXPECT_EQ(clip->resourcePath(), "Sounds/Button");
}

}  // namespace
}  // namespace engine
