// Preferences the player or a crash left odd: each bad key costs only itself, the original file is kept, and no
// number the store writes can break the next start.
#include "engine/core/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/file_util.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

using PrefsTest = CoreFixture;

// Gives the path of the first entry whose name starts with the prefix, or an empty string when
// there is none; rfind with position 0 can match only at the start of the name. Directory order is
// unspecified, so a caller can rely on the answer only while at most one such file exists. The
// looping tests therefore remove it after each case.
std::string KeptAside(const std::string& dir) {
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) return e.path().string();
  return {};
}

TEST_F(PrefsTest, OneBadKeyCostsOnlyItself) {
  struct Case {
    const char* bad;  // one key of the file that cannot be read as stored
    const char* dropped;
  } cases[] = {
      {R"("ints": {"TarnoCoins": 2500.5, "Brawns": 7, "KestraLevels": 3})", "TarnoCoins"},
      {R"("ints": {"TarnoCoins": "many", "Brawns": 7, "KestraLevels": 3})", "TarnoCoins"},
      {R"("ints": {"Brawns": 7, "KestraLevels": 3, "x": null})", "x"},
      {R"("ints": {"Brawns": 7, "KestraLevels": 3}, "floats": {"GameMusicValue": null})", "GameMusicValue"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("{") + c.bad + R"(, "strings": {"BrawnsTime": "2026-12-22 23:59:00"}})";
    std::ofstream(dataDir + "/prefs.json") << text;
    // Reload is called before the log capture exists, so the warning expected below has to come
    // from the first GetInt: the test counts on the file being read at first use, not inside
    // Reload.
    PlayerPrefs::Reload();
    Debug::Capture log;
    EXPECT_EQ(PlayerPrefs::GetInt("Brawns"), 7) << c.bad;
    EXPECT_EQ(PlayerPrefs::GetInt("KestraLevels"), 3) << c.bad;
    EXPECT_EQ(PlayerPrefs::GetString("BrawnsTime"), "2026-12-22 23:59:00") << c.bad;
    EXPECT_FALSE(PlayerPrefs::HasKey(c.dropped)) << c.bad;
    // The key is searched together with its quotes; a bare x could match inside some other word of
    // the message.
    EXPECT_TRUE(log.Contains(std::string("\"") + c.dropped + "\"")) << c.bad << ": the dropped key is named";
    std::string aside = KeptAside(dataDir);
    // ASSERT leaves the test here, because the read and the remove below need a real path.
    ASSERT_FALSE(aside.empty()) << c.bad;
    EXPECT_EQ(*files::Read(aside), text) << "the original file is kept as it was";
    std::filesystem::remove(aside);
  }
}

TEST_F(PrefsTest, StoredNumbersOutsideTheirRangeReadAsTheNearestThatFits) {
  // 99999999999 is beyond a 32-bit int but fits 64 bits. 18446744073709551615 is 2^64 - 1, which a
  // signed 64-bit reader would wrap to -1 instead of the maximum. 1e300 fits a double and only
  // fails as a float.
  std::ofstream(dataDir + "/prefs.json")
      << R"({"ints": {"TarnoCoins": 99999999999, "Low": -99999999999, "Huge": 18446744073709551615},
             "floats": {"F": 1e300}})";
  PlayerPrefs::Reload();
  Debug::Capture log;
  EXPECT_EQ(PlayerPrefs::GetInt("TarnoCoins"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetInt("Low"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetInt("Huge"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("F"), std::numeric_limits<float>::max());
  EXPECT_TRUE(log.Contains("\"TarnoCoins\" in \"ints\": 99999999999 is out of range, read as 2147483647"));
}

TEST_F(PrefsTest, NoNonFiniteNumberIsEverWritten) {
  PlayerPrefs::SetInt("TarnoCoins", 2500);
  PlayerPrefs::SetFloat("GameMusicValue", 0.5f);
  Debug::Capture log;
  // The last value overflows by arithmetic: doubling the largest float gives infinity.
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max() * 2.0f}) {
    PlayerPrefs::SetFloat("GameMusicValue", bad);
    // A refused write must leave the earlier 0.5 in place, neither cleared nor clamped.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameMusicValue"), 0.5f);
  }
  EXPECT_TRUE(log.Contains("GameMusicValue"));
  PlayerPrefs::Save();
  // JSON has no form for infinity or NaN and common writers put null there, which a later start
  // would drop as a bad key.
  EXPECT_EQ(files::Read(dataDir + "/prefs.json")->find("null"), std::string::npos);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("TarnoCoins"), 2500);
  EXPECT_TRUE(KeptAside(dataDir).empty()) << "the file written reads back clean";
}

TEST_F(PrefsTest, AFileThatIsNoStoreAtAllIsKeptAsideWhole) {
  // Here the text itself fails to parse, so no key can be saved: the first is 100000 brackets
  // never closed, the second holds a number too large even for a double, unlike the 1e300 above,
  // which parses and is then limited.
  for (std::string broken : {std::string(100000, '['), std::string("{\"ints\": {\"a\": 1e999}}")}) {
    std::ofstream(dataDir + "/prefs.json") << broken;
    PlayerPrefs::Reload();
    Debug::Capture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(log.Contains("starting with empty preferences"));
    std::string aside = KeptAside(dataDir);
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(*files::Read(aside), broken);
    std::filesystem::remove(aside);
  }
}

}  // namespace
}  // namespace engine
