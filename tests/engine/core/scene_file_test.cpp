// Scene files read as outside input: a hostile or broken one is a message naming the file and the key, and a scene
// load of it builds nothing, instead of a crash, a hang or an endless allocation.
#include "engine/core/scene_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

// A component with one reflected int, so that scene text can name a real type and give its field a
// value of the wrong kind.
class Counter : public Component {
 public:
  int count = 0;
};
REFLECT(Counter, count);

class SceneFileTest : public CoreFixture {};

// One refused text: the label is printed when a check fails, and the fragment is the part of the
// message that proves it was refused for the intended reason.
struct HostileScene {
  const char* what;
  std::string text;
  const char* fragment;  // the message must say this
};

TEST_F(SceneFileTest, HostileTextIsAMessageNamingTheKey) {
  // The brackets are balanced, so depth is the only thing that stops the parser before the end.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string deepNodes = R"({"name":"N"})";
  // Each pass wraps the node in an object and a children array, two JSON levels. After 70 passes
  // there are 71 objects and 70 arrays, 141 levels, and the outer object with its list makes 143.
  // That is over 128 although the nodes themselves are only 71 deep, so the limit has to count
  // JSON levels.
  for (int i = 0; i < 70; ++i) deepNodes = R"({"name":"N","children":[)" + deepNodes + "]}";
  const HostileScene cases[] = {
      {"nested a hundred thousand deep", deep, "nested deeper than 128"},
      {"object nodes nested seventy deep", R"({"objects":[)" + deepNodes + "]}", "nested deeper than 128"},
      {"a number no float can carry", R"({"objects":[{"name":"A","position":[0,1e999,0]}]})",
       "objects[0].position[1]: the number 1e999 is out of range"},
      {"not an object", "[1,2]", "expected {\"name\""},
      {"no object list", R"({"name":"S"})", "objects: missing"},
      {"object list of the wrong type", R"({"objects":{"name":"A"}})", "objects: must be an array"},
      {"a node that is no object", R"({"objects":[{"name":"A"},7]})", "objects[1]: an object node must be"},
      {"a bad child, named by its path", R"({"objects":[{"name":"A"},{"name":"B","children":[{"name":"C","zz":1}]}]})",
       "objects[1]: B/C: unknown key \"zz\""},
      {"a field of the wrong type", R"({"objects":[{"name":"A","components":[{"type":"Counter","count":"x"}]}]})",
       "objects[0]: A · Counter.count"},
      {"a name that is no string", R"({"objects":[{"name":5}]})", "\"name\" must be a string"},
      {"cut short", R"({"objects":[{"name":"A")", "scenes/Evil.json: "},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SceneFile::Parse(c.text, "scenes/Evil.json", &error)) << c.what;
    // The message must start with the name passed to Parse, not merely contain it.
    EXPECT_EQ(error.rfind("scenes/Evil.json: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
    // The deep text is 200000 characters long, so a message that quoted its input whole would fail
    // here.
    EXPECT_LT(error.size(), 2048u) << c.what << ": the message stays short";
  }
}

TEST_F(SceneFileTest, AGoodSceneReadsWhole) {
  std::string error;
  auto j = SceneFile::Parse(R"({"name":"S","objects":[{"name":"A","children":[{"name":"B"}]},{"name":"C"}]})",
                            "scenes/S.json", &error);
  ASSERT_TRUE(j) << error;
  EXPECT_EQ((*j)["objects"].size(), 2u);
  EXPECT_TRUE(error.empty());
}

TEST_F(SceneFileTest, FilesThatAreNoSceneAreRefusedUnread) {
  const std::string dir = MakeAssets({{"scenes/Small.json", R"({"objects":[]})"}});
  const std::string big = dir + "/scenes/Big.json";
  {
    // The stream lives in its own scope so that it is flushed and closed before Read looks at the
    // file.
    std::ofstream out(big);
    out << R"({"objects":[)";
    const std::string node = R"({"name":"A"},)";
    // Only the node bytes are counted. At 13 bytes a node and a limit of 16777216, the loop stops
    // after 1290556 nodes, 16777228 bytes, so the file is over the limit even without its head and
    // tail. The closing node has no comma after it, which keeps the text valid JSON and leaves
    // size as the only ground for refusal.
    for (size_t written = 0; written <= SceneFile::kMaxBytes; written += node.size()) out << node;
    out << R"({"name":"Z"}]})";
  }
  const std::string folder = dir + "/scenes/Folder.json";
  std::filesystem::create_directories(folder);
  const std::string fifo = dir + "/scenes/Pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // a reader that waited on it would never return
  const std::pair<std::string, const char*> cases[] = {
      {big, "more than the 16777216 allowed"},
      {folder, "is not a regular file"},
      {fifo, "is not a regular file"},
  };
  for (const auto& [path, fragment] : cases) {
    std::string error;
    EXPECT_FALSE(SceneFile::Read(path, &error)) << path;
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
  std::string error;
  // The counterpart to the refusals: a small regular file in the same folder is read, even with an
  // empty object list and no scene name.
  EXPECT_TRUE(SceneFile::Read(dir + "/scenes/Small.json", &error)) << error;
}

TEST_F(SceneFileTest, LoadingAHostileSceneLogsTheFileAndBuildsNothing) {
  const std::string dir = MakeAssets({{"scenes/Good.json", R"({"objects":[{"name":"Kept"}]})"},
                                      {"scenes/Evil.json", R"({"objects":[{"name":"A"},{"name":"B","scale":[1,1e999,1]}]})"}});
  ASSERT_TRUE(SceneManager::LoadScene("Good"));
  rt->RunFrame(0.016);
  ASSERT_NE(Objects::Find("Kept"), nullptr);
  int loads = 0;
  // Added after the first scene has loaded, so the count covers the refused load alone.
  int id = SceneManager::AddSceneLoaded([&](const Scene&) { ++loads; });
  Debug::Capture log;
  // LoadScene only accepts the request, so it returns true for a broken file too; the message and
  // the event are looked for after the frame has run.
  ASSERT_TRUE(SceneManager::LoadScene("Evil"));
  rt->RunFrame(0.016);
  // The handler holds a reference to the local counter and must not outlive this test.
  SceneManager::RemoveSceneLoaded(id);
  EXPECT_TRUE(log.Contains(dir + "/scenes/Evil.json: objects[1].scale[1]: the number 1e999 is out of range"))
      << (log.lines().empty() ? "" : log.lines().back());
  // A is well formed and comes before the bad node, so finding it would mean that objects were
  // built before the whole file had been checked.
  EXPECT_EQ(Objects::Find("A"), nullptr) << "nothing of a refused scene is built";
  EXPECT_EQ(loads, 1) << "the scene-loaded event still comes, so the game goes on";
}

TEST_F(SceneFileTest, TheBuildListIsReadWithinBounds) {
  MakeAssets({{"scenes/build.json", R"({"scenes":["One",3]})"}, {"scenes/One.json", R"({"objects":[]})"}});
  Debug::Capture log;
  // "One" is a proper name with a file behind it, yet the count is 0: a single bad entry refuses
  // the whole list.
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
  EXPECT_TRUE(log.Contains("build.json: scenes[1]: every scene must be a name"));

  const std::string dir = MakeAssets({{"scenes/One.json", R"({"objects":[]})"}});
  // A directory stands where the list file should be. This needs the second MakeAssets to give a
  // root without the earlier build.json, and the count to be worked out again, not remembered.
  std::filesystem::create_directories(dir + "/scenes/build.json");
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
  EXPECT_TRUE(log.Contains("build.json: is not a regular file"));
}

}  // namespace
}  // namespace engine
