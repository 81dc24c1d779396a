/*
 * Runs the bonus loading screen against zip bundles, most of them written into the test's data
 * folder. OpenLoader opens the scene and checks that the screen has asked the host for paths;
 * AnswerPaths sends them back as JSON, after which the screen loads the bundles in order, fills
 * its bar and opens its target scene, or shows an error. Mounted bundles, archive limits and
 * receiver targets are static state, so set-up and tear-down reset them. The last test needs the
 * bundle the build produces.
 */
#include "game/host/load_from_file_example.h"

#include <filesystem>

#include "../../engine/bundle/bundle_zip.h"
#include "../game_fixture.h"
#include "engine/ui/event_system.h"
#include "game/host/client_ide_message.h"
#include "game/track/track_builder.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using engine::testing::WriteZip;

class BundleLoaderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto* receiver = engine::GameObject::Create("ClientIdeMessage");
    receiver->AddComponent<ClientIdeMessage>();
    engine::AssetBundle::limits() = {};
  }
  void TearDown() override {
    LoadFromFileExample::Loaded().clear();
    ClientIdeMessage::Targets() = {};
    GameTest::TearDown();
  }
  /// The loader screen of the game, started: it has asked the host for the bundle paths.
  LoadFromFileExample* OpenLoader() {
    engine::SceneManager::LoadScene("BonusLoad");
    // The first frame makes the scene and the second starts the loader, which then sends onAbPath.
    Frame();
    Frame();
    auto all = engine::Objects::FindObjectsOfType<LoadFromFileExample>();
    // ASSERT macros need a void function, so a missing loader is reported here and returned as
    // null, on which callers can stop with their own ASSERT_TRUE.
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(host.CallsTo("onAbPath").size(), 1u);
    return all.empty() ? nullptr : all[0];
  }
  std::string Bundle(const std::string& name, const std::string& level) {
    std::string path = dataDir + "/" + name + ".zip";
    WriteZip(path, {{"levels/" + level + ".json", "{}"}});
    return path;
  }
  void AnswerPaths(const std::vector<std::string>& paths) {
    host.Send("callAbPath", engine::Json(paths).dump());
    Frame();
  }
};

TEST_F(BundleLoaderTest, FourBundlesRaiseTheBarAQuarterAtATimeThenTheSceneOpens) {
  LoadFromFileExample* loader = OpenLoader();
  ASSERT_TRUE(loader);
  // Set before the paths arrive, since loading starts with them. The bundles here hold only an
  // empty level, so the test aims at a scene the game already has.
  loader->sceneName = "UIScene";
  AnswerPaths({Bundle("a", "a"), Bundle("b", "b"), Bundle("c", "c"), Bundle("d", "d")});
  std::vector<float> targets;
  float maxFill = 0;
  while (Scene() == "BonusLoad" && targets.size() < 400) {
    // A target is noted only when it changes, so the frames spent at 0.25 add one entry.
    if (targets.empty() || targets.back() != loader->progressTarget) targets.push_back(loader->progressTarget);
    maxFill = std::max(maxFill, loader->LodingImage->fillAmount);
    Frame();
  }
  EXPECT_EQ(targets, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_GE(maxFill, 1.0f) << "the bar is full before the scene changes";
  EXPECT_EQ(Scene(), "UIScene");
  for (const char* level : {"levels/a", "levels/b", "levels/c", "levels/d"})
    EXPECT_TRUE(engine::Resources::Exists(level, ".json")) << level << " stays mounted";
}

TEST_F(BundleLoaderTest, AFailingBundleStopsTheLoaderBeforeTheScene) {
  struct Case {
    const char* what;
    std::function<std::string()> third;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a missing file", [this] { return dataDir + "/gone.zip"; }, "no such file"},
      {"a hostile archive",
       [this] {
         std::string p = dataDir + "/evil.zip";
         WriteZip(p, {{"../../outside.json", "x"}});
         return p;
       },
       "climbs out of the bundle"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each row starts over from a cleared runtime, which has lost the receiver made in SetUp. The
    // host's calls are cleared as well, because OpenLoader expects exactly one onAbPath.
    rt.Clear();
    LoadFromFileExample::Loaded().clear();
    host.ClearCalls();
    auto* receiver = engine::GameObject::Create("ClientIdeMessage");
    receiver->AddComponent<ClientIdeMessage>();
    LoadFromFileExample* loader = OpenLoader();
    ASSERT_TRUE(loader);
    engine::Debug::Capture log;
    AnswerPaths({Bundle("a", "a"), Bundle("b", "b"), k.third(), Bundle("d", "d")});
    Run(3);
    EXPECT_EQ(Scene(), "BonusLoad") << "the scene is not opened";
    // The target rises when a bundle starts, not when it is done: the failing third one has
    // already moved it to 3 x 0.25 = 0.75.
    EXPECT_FLOAT_EQ(loader->progressTarget, 0.75f) << "the fourth bundle is never started";
    EXPECT_FALSE(engine::Resources::Exists("levels/d", ".json"));
    EXPECT_TRUE(log.Contains(k.reason));
    // The player reads why, and can go back to the hub.
    EXPECT_TRUE(loader->errorView->activeSelf());
    EXPECT_NE(loader->errorText->text.find(k.reason), std::string::npos) << loader->errorText->text;
    // The bad entry's path leads out of the bundle, and no such file may turn up beside the data
    // folder.
    EXPECT_FALSE(fs::exists(fs::path(dataDir).parent_path() / "outside.json"));
    ASSERT_TRUE(engine::ui::SimulateClick(*engine::Objects::Find("BonusLoad/ErrorView/Card/BackBtn")));
    Frame();
    EXPECT_EQ(Scene(), "UIScene");
  }
}

TEST_F(BundleLoaderTest, NoBundlesNamedSaysSo) {
  LoadFromFileExample* loader = OpenLoader();
  // The answer is a JSON array with no entries, which must end in a message rather than open the
  // scene.
  AnswerPaths({});
  Run(1);
  EXPECT_EQ(Scene(), "BonusLoad");
  EXPECT_TRUE(loader->errorView->activeSelf());
  EXPECT_EQ(loader->errorText->text, "No bonus level pack is installed.");
}

// The bundle the build makes from assets/bundles/bonus: its level plays in its own scene, with its own sky.
TEST_F(BundleLoaderTest, TheShippedBonusBundleOpensItsLevel) {
  const std::string shipped = std::string(VAULTER_BIN_DIR) + "/../bundles/vaulter-bonus.zip";
  ASSERT_TRUE(fs::exists(shipped)) << "the build makes " << shipped;
  MConstants::CurrentLevelNumber = 1;
  OpenLoader();
  AnswerPaths({shipped});
  ASSERT_TRUE(RunUntil([&] { return Scene() == "BonusLevel"; }, 5));
  Run(0.5);
  EXPECT_TRUE(engine::Resources::Exists("Sky/aurora", ".png"));
  TrackBuilder* track = TrackBuilder::Active();
  ASSERT_TRUE(track) << "the bonus level is built";
  EXPECT_EQ(track->levelFile, "levels/bonus");
  EXPECT_EQ(track->gameObject().name(), "Level1_AuroraRidge");
}

}  // namespace
}  // namespace game::testing
