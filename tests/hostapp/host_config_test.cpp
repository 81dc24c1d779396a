// The channel configuration file of the desktop host: defaults, broken files, broken keys.
#include "hostapp/host_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/core.h"

namespace hostapp {
namespace {

class HostConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("vaulter-hostcfg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the link to a device made
  // below is cleared without touching the device.
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& text) {
    auto p = dir / "host.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. The name is fixed, and a second call replaces the first file.
    std::ofstream(p) << text;
    return p.string();
  }
  std::filesystem::path dir;
};

TEST_F(HostConfigTest, AbsentFileGivesTheDesktopDefaults) {
  std::vector<std::string> problems;
  HostConfig c = LoadHostConfig((dir / "missing.json").string(), &problems);
  // A missing file is a normal state and not a problem to report.
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(c.showExit);
  EXPECT_TRUE(c.ysclBtn);
  // No support address until one is configured: the settings show no mail line.
  EXPECT_FALSE(c.showMail);
  EXPECT_TRUE(c.mail.empty());
  EXPECT_EQ(c.safeSize, 0);
  EXPECT_EQ(c.platform, "Pc");
}

TEST_F(HostConfigTest, FileValuesReplaceDefaults) {
  // "Ohter" is the spelling the loader accepts; the table in the next test expects "Other" to be
  // refused.
  HostConfig c = LoadHostConfig(Write(R"({"channelName": "oppo", "showExit": false, "safeSize": 40,
                                          "mail": "a@b.c", "platform": "Ohter", "moreGames": true})"));
  EXPECT_EQ(c.channelName, "oppo");
  EXPECT_FALSE(c.showExit);
  EXPECT_EQ(c.safeSize, 40);
  EXPECT_EQ(c.mail, "a@b.c");
  EXPECT_EQ(c.platform, "Ohter");
  EXPECT_TRUE(c.moreGames);
  EXPECT_TRUE(c.ysclBtn);  // not in the file: default
}

TEST_F(HostConfigTest, BrokenFilesAndKeysAreNamedAndFallBack) {
  struct Case {
    const char* text;
    const char* mentions;  // the problem line names this
  };
  // Each text holds one fault, so exactly one problem is expected. "Oppo" differs from the
  // accepted "oppo" just in its capital letter.
  const Case cases[] = {
      {"{ not json", "not valid JSON"},
      {"[1, 2]", "expected a JSON object"},
      {R"({"showExit": "yes"})", "\"showExit\""},
      {R"({"safeSize": 1.5})", "\"safeSize\""},
      {R"({"safeSize": -3})", "\"safeSize\""},
      {R"({"channelName": "Oppo"})", "\"channelName\""},
      {R"({"platform": "Other"})", "\"platform\""},
      {R"({"mail": 5})", "\"mail\""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    std::vector<std::string> problems;
    engine::Debug::Capture log;
    std::string path = Write(k.text);
    HostConfig c = LoadHostConfig(path, &problems);
    // ASSERT stops here if the list is empty, before problems[0] is read.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(path), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(k.mentions), std::string::npos) << problems[0];
    EXPECT_TRUE(log.Contains(path));
    HostConfig d;
    // Comparing the JSON forms covers the whole channel answer at once, not just the key that was
    // broken.
    EXPECT_EQ(c.ToChannelJson(), d.ToChannelJson());  // everything broken stays at its default
  }
}

TEST_F(HostConfigTest, ABadKeyKeepsTheGoodOnes) {
  std::vector<std::string> problems;
  HostConfig c = LoadHostConfig(Write(R"({"showExit": 1, "safeSize": 24, "extra": true})"), &problems);
  // The default is true as well, so this line alone cannot tell a refused 1 from one converted to
  // true. The problem count below makes the difference.
  EXPECT_TRUE(c.showExit);
  EXPECT_EQ(c.safeSize, 24);
  EXPECT_EQ(problems.size(), 2u);  // the bad flag and the unknown key
}

TEST_F(HostConfigTest, DefaultPathFollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer getenv returned. After that, old serves just
  // to tell whether the variable was set.
  std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg-here", 1);
  EXPECT_EQ(DefaultConfigPath(), "/tmp/cfg-here/vaulter/host.json");
  // Put back for the tests that follow in this process. An unset variable is unset again, which is
  // not the same as setting it to an empty text.
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(HostConfigTest, WhatIsNoSmallSettingsFileIsRefusedUnread) {
  const auto link = dir / "host.json";
  // The cases share this one path and depend on their order: the link is tested first, then
  // replaced by a folder, then by a regular file. The last two overwrite that regular file, so
  // they cannot come earlier, when the path still led to the device.
  std::filesystem::create_symlink("/dev/zero", link);
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"a device", [] {}, "is not a regular file"},
      {"a folder", [&] { std::filesystem::remove(link), std::filesystem::create_directory(link); }, "is not a regular file"},
      {"a huge file",
       [&] {
         std::filesystem::remove(link);
         // 1 << 20 is 1,048,576 letters, far above the limit of 65,536 bytes. The 60,000 brackets
         // of the next case stay below it, so there the depth is what gets refused.
         std::ofstream(link) << "{\"mail\": \"" << std::string(1 << 20, 'm') << "\"}";
       },
       "bytes, more than the 65536 allowed"},
      {"nested deep", [&] { std::ofstream(link) << std::string(60000, '['); }, "nested deeper than 8 levels"},
      {"a number out of range", [&] { std::ofstream(link) << R"({"safeSize": 1e999})"; },
       "safeSize: the number 1e999 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    std::vector<std::string> problems;
    HostConfig config = LoadHostConfig(link.string(), &problems);
    ASSERT_EQ(problems.size(), 1u);
    // The failure text is cut to 200 characters in case a problem line repeats much of a huge
    // input.
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0].substr(0, 200);
    EXPECT_NE(problems[0].find("using the default channel configuration"), std::string::npos);
    EXPECT_TRUE(config.showExit) << "the defaults hold";
  }
}

TEST(HostConfigJson, ChannelAnswerCarriesEveryKeyTheGameReads) {
  // A default configuration must already carry the full set of keys, without a file to supply
  // them.
  auto j = HostConfig{}.ToChannelJson();
  for (const char* key : {"channelName", "mail", "moreGames", "ysclBtn", "showMail", "showAdIcon", "showExit",
                          "showLogout", "platform", "showSideCard", "safeSize"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_TRUE(j["safeSize"].is_number_integer());
  EXPECT_TRUE(j["showExit"].is_boolean());
}

}  // namespace
}  // namespace hostapp
