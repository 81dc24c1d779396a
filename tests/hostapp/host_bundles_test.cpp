/*
 * Checks the host's answer to onAbPath: a JSON list of the full paths of the zip files in the data
 * folder's bundles directory, sorted by name. One host is asked twice, first without that
 * directory and then with a mixed one, so it has to look again on the second call. The receiver
 * keeps just the latest text, and a frame runs between a call and its check.
 */
#include "hostapp/host_bundles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/core.h"
#include "hostapp/desktop_host.h"

namespace hostapp {
namespace {

namespace fs = std::filesystem;

class PathsReceiver : public engine::Component {
 public:
  std::string paths;
  void Awake() override {
    RegisterMessage("callAbPath", [this](const std::string& t) { paths = t; });
  }
};

TEST(HostBundles, TheZipFilesOfTheDataFolderInNameOrder) {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  const std::string data = (fs::temp_directory_path() / ("vaulter-hostbundles-" + std::to_string(::getpid()))).string();
  fs::remove_all(data);
  engine::Runtime rt;
  engine::Application::SetPersistentDataPath(data);
  auto* receiver = engine::GameObject::Create("ClientIdeMessage")->AddComponent<PathsReceiver>();
  DesktopHost::Settings s;
  s.configPath = "/nonexistent/vaulter-host.json";
  DesktopHost host(s);

  host.Call("onAbPath", "");
  rt.RunFrame(1.0 / 60);
  EXPECT_EQ(receiver->paths, "[]") << "no bundles folder: no bundles";

  fs::create_directories(data + "/bundles/sub.zip");  // a folder, not a bundle
  // Of these names two qualify: the hidden file, the text file and the upper-case ending are left
  // out. They are created out of order to show the sorting.
  for (const char* name : {"b-track.zip", "a-sky.zip", "readme.txt", ".hidden.zip", "c.ZIP"})
    std::ofstream(data + "/bundles/" + name) << "x";
  host.Call("onAbPath", "");
  rt.RunFrame(1.0 / 60);
  EXPECT_EQ(receiver->paths, engine::Json(std::vector<std::string>{data + "/bundles/a-sky.zip",
                                                                     data + "/bundles/b-track.zip"})
                                 .dump());
  fs::remove_all(data);
}

}  // namespace
}  // namespace hostapp
