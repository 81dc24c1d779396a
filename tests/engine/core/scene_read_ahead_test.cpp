// A scene read ahead on a worker loads exactly as one read at its load: the same objects, the same message for a
// broken file, and the document is used once.
#include "engine/core/scene_read_ahead.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/core/scene_file.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

class Gauge : public Component {
 public:
  int level = 0;
};
REFLECT(Gauge, level);

class SceneReadAheadTest : public CoreFixture {};

TEST_F(SceneReadAheadTest, ASceneReadAheadIsBuiltFromTheReadAndTakenOnce) {
  MakeAssets({{"scenes/Hub.json",
               R"({"objects":[{"name":"Panel","components":[{"type":"Gauge","level":7}],"children":[{"name":"Icon"}]}]})"}});
  SceneReadAhead::Start("Hub");
  SceneReadAhead::Start("Hub");  // asked again while it reads: one read
  EXPECT_EQ(SceneReadAhead::waiting(), 1u);
  ASSERT_TRUE(SceneManager::LoadScene("Hub"));
  rt->RunFrame(0.016);
  EXPECT_EQ(SceneReadAhead::waiting(), 0u) << "the load takes the document read ahead";
  GameObject* panel = Objects::Find("Panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->GetComponent<Gauge>(), nullptr);
  EXPECT_EQ(panel->GetComponent<Gauge>()->level, 7);
  EXPECT_NE(Objects::Find("Icon"), nullptr);

  // A later load of the same scene reads the file again (it may have changed since).
  std::optional<Json> scene;
  EXPECT_FALSE(SceneReadAhead::Take(Resources::FullPath("scenes/Hub", ".json"), &scene, nullptr));
  ASSERT_TRUE(SceneManager::LoadScene("Hub"));
  rt->RunFrame(0.016);
  EXPECT_NE(Objects::Find("Panel"), nullptr);
}

TEST_F(SceneReadAheadTest, ABrokenSceneReadAheadGivesTheMessageOfAPlainRead) {
  const std::string dir = MakeAssets({{"scenes/Bad.json", R"({"objects":[{"name":"A","layer":40}]})"}});
  const std::string path = dir + "/scenes/Bad.json";
  std::string plain;
  ASSERT_FALSE(SceneFile::Read(path, &plain));
  SceneReadAhead::Start("Bad");
  std::optional<Json> scene;
  std::string error;
  ASSERT_TRUE(SceneReadAhead::Take(path, &scene, &error));
  EXPECT_FALSE(scene);
  EXPECT_EQ(error, plain);

  // Through a load: the same logged message, nothing built.
  SceneReadAhead::Start("Bad");
  Debug::Capture log;
  ASSERT_TRUE(SceneManager::LoadScene("Bad"));
  rt->RunFrame(0.016);
  EXPECT_TRUE(log.Contains(plain)) << (log.lines().empty() ? "" : log.lines().back());
  EXPECT_EQ(Objects::Find("A"), nullptr);
}

TEST_F(SceneReadAheadTest, NothingIsReadForASceneThatIsNotThere) {
  MakeAssets({{"scenes/Hub.json", R"({"objects":[]})"}});
  SceneReadAhead::Start("Nowhere");
  EXPECT_EQ(SceneReadAhead::waiting(), 0u);
  std::optional<Json> scene;
  EXPECT_FALSE(SceneReadAhead::Take(Resources::FullPath("scenes/Hub", ".json"), &scene, nullptr));
}

}  // namespace
}  // namespace engine
