/*
 * Checks that a zip bundle is unpacked into a cache under the data folder and then laid over the
 * game's own resources until it is unloaded. Each test writes an archive or a plain file, loads it
 * by path, and looks at resources through the same lookup the game uses. Refused loads must give a
 * reason. The asset root, data path and limits are shared by the whole process, so the fixture
 * sets them before each test and puts the root and limits back afterwards.
 */
#include "engine/bundle/asset_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bundle_zip.h"
#include "engine/core/core.h"
#include "engine/core/file_util.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::WriteZip;
using testing::ZipEntry;

// Gives each test a small asset folder: base.json exists only in the game, while shared.json is
// also in the bundle, to show which copy wins.
class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    // The process id and the test's name keep test programs running at the same time out of each
    // other's folders.
    dir = (fs::temp_directory_path() / ("vaulter-bundle-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    fs::remove_all(dir);
    fs::create_directories(dir + "/assets/levels");
    files::WriteAtomic(dir + "/assets/levels/base.json", "base");
    files::WriteAtomic(dir + "/assets/levels/shared.json", "from the game");
    Resources::SetAssetRoot(dir + "/assets");
    Application::SetPersistentDataPath(dir + "/data");
    // limits() hands out a reference to shared state, so assigning here undoes whatever an earlier
    // test lowered.
    AssetBundle::limits() = {};
  }
  void TearDown() override {
    AssetBundle::limits() = {};
    Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    fs::remove_all(dir);
  }
  // Asks Resources for the path on each call, so the answer follows bundles as they are loaded and
  // unloaded. An absent file reads as "(missing)" rather than failing the test.
  std::string Read(const std::string& resource) {
    auto text = files::Read(Resources::FullPath(resource, ".json"));
    return text ? *text : "(missing)";
  }
  std::string dir;
  // A plain member: it is built before SetUp and destroyed after TearDown, so it outlives the
  // folder.
  Runtime rt;
};

TEST_F(AssetBundleTest, ALoadedBundleLiesOverTheResourcesUntilItIsUnloaded) {
  // "scenes/" is a bare folder entry, which must unpack without being taken for a file.
  WriteZip(dir + "/bonus.zip", {{"levels/bonus.json", "bonus"}, {"levels/shared.json", "from the bundle"},
                                {"scenes/", ""}, {"scenes/BonusLevel.json", "{}"}});
  std::string error;
  auto bundle = AssetBundle::LoadFromCacheOrDownload(dir + "/bonus.zip", 1, &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(Read("levels/bonus"), "bonus");
  EXPECT_EQ(Read("levels/shared"), "from the bundle");
  EXPECT_EQ(Read("levels/base"), "base");
  EXPECT_TRUE(Resources::Exists("scenes/BonusLevel", ".json"));
  // Unpacked into the bundle cache of the data folder.
  EXPECT_EQ(bundle->folder().rfind(dir + "/data/bundle-cache/bonus-v1-", 0), 0u) << bundle->folder();

  bundle->Unload();
  EXPECT_EQ(Read("levels/shared"), "from the game");
  EXPECT_FALSE(Resources::Exists("levels/bonus", ".json"));

  // The second load reads the cached copy (the archive may even be gone from under it... not here: same stamp).
  auto again = AssetBundle::LoadFromCacheOrDownload("file://" + dir + "/bonus.zip", 1, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->folder(), bundle->folder());
  EXPECT_EQ(Read("levels/bonus"), "bonus");
}

TEST_F(AssetBundleTest, HostileOrBrokenArchivesAreRefusedWithTheirReason) {
  // Each archive pairs with a piece of the error expected for it.
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    const char* reason;
  };
  // In the first row a good entry comes before the bad one; the empty cache checked below shows
  // that it is not left behind either.
  const std::vector<Case> cases = {
      {"climbs out", {{"ok.json", "1"}, {"../escaped.json", "x"}}, "climbs out of the bundle"},
      {"climbs out deeper", {{"levels/../../escaped.json", "x"}}, "climbs out of the bundle"},
      {"absolute path", {{"/tmp/escaped.json", "x"}}, "absolute path"},
      {"backslashes", {{"..\\escaped.json", "x"}}, "absolute path"},
      {"a link", {{"levels/link.json", "/etc/passwd", true}}, "is a link"},
      {"an oversize entry", {{"big.json", std::string(5000, 'a')}}, "unpacks to 5000 bytes, more than 4096"},
      {"too many entries", {{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}, {"e", "1"}}, "holds 5 entries, more than 4"},
  };
  // Lowered so that tiny archives can pass them: 5000 bytes against 4096, and 5 entries against 4.
  AssetBundle::limits().maxEntryBytes = 4096;
  AssetBundle::limits().maxEntries = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same path and version serve every row, so a refusal must not depend on a fresh name.
    const std::string archive = dir + "/hostile.zip";
    WriteZip(archive, c.entries);
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromCacheOrDownload(archive, 1, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(archive), std::string::npos) << "the message names the archive: " << error;
    // Nothing was written anywhere: not beside the data folder, not in the cache.
    EXPECT_FALSE(fs::exists(dir + "/escaped.json"));
    EXPECT_FALSE(fs::exists(dir + "/data/escaped.json"));
    // is_empty throws for a path that does not exist, so the cache folder itself must be there
    // after a refusal.
    EXPECT_TRUE(fs::is_empty(AssetBundle::CacheFolder()));
    EXPECT_EQ(Read("levels/shared"), "from the game");
  }
}

// Three sources fail before any entry matters: a file that is no zip, a path with no file, and a
// web address.
TEST_F(AssetBundleTest, NotABundle) {
  files::WriteAtomic(dir + "/notes.zip", "these are notes, not an archive");
  std::string error;
  EXPECT_FALSE(AssetBundle::LoadFromCacheOrDownload(dir + "/notes.zip", 1, &error));
  EXPECT_NE(error.find("cannot be opened as a zip archive"), std::string::npos) << error;
  EXPECT_FALSE(AssetBundle::LoadFromCacheOrDownload(dir + "/absent.zip", 1, &error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  EXPECT_FALSE(AssetBundle::LoadFromCacheOrDownload("https://example.invalid/b.zip", 1, &error));
  EXPECT_NE(error.find("only bundles on this computer"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
