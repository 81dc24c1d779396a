// Opening addresses: the helper program is started without a shell, with the player's environment, and reaped when
// it ends.
#include "engine/core/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/own_environment.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

using ApplicationTest = CoreFixture;

// Children of this process: all of them, or those that ended but were never reaped (zombies).
int Children(bool zombiesOnly) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == ::getpid() && (!zombiesOnly || state == 'Z'))
      ++n;
  }
  return n;
}

TEST_F(ApplicationTest, OpenedAddressesLeaveNoZombies) {
  // A stand-in for xdg-open that records its argument and ends at once.
  const std::string bin = dataDir + "/bin";
  std::filesystem::create_directories(bin);
  {
    std::ofstream script(bin + "/xdg-open");
    script << "#!/bin/sh\necho \"$1\" >> \"" << dataDir << "/opened\"\n";
  }
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  Application::SetUrlOpener(nullptr);
  for (int i = 0; i < 5; ++i) Application::OpenURL("https://example.com/a;touch /tmp/x");
  ::setenv("PATH", oldPath.c_str(), 1);
  // Each helper ends in a few milliseconds; give them up to ten seconds on a loaded machine to be gone entirely.
  int opened = 0;
  for (int wait = 0; wait < 1000; ++wait) {
    std::ifstream in(dataDir + "/opened");
    std::string line;
    opened = 0;
    while (std::getline(in, line)) {
      EXPECT_EQ(line, "https://example.com/a;touch /tmp/x") << "the address reaches the helper as one argument";
      ++opened;
    }
    if (opened == 5 && Children(false) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(opened, 5);
  EXPECT_EQ(Children(true), 0) << "every helper that ended was reaped";
}

TEST_F(ApplicationTest, TheOpenedBrowserGetsThePlayersEnvironment) {
  // What the game set for itself only (as the window's compose table switch) does not reach the browser.
  const std::string bin = dataDir + "/bin";
  std::filesystem::create_directories(bin);
  {
    std::ofstream script(bin + "/xdg-open");
    script << "#!/bin/sh\necho \"${VAULTER_TEST_OWN-unset} $HOME\" > \"" << dataDir << "/env.tmp\"\nmv \"" << dataDir
           << "/env.tmp\" \"" << dataDir << "/env\"\n";
  }
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  OwnEnvironment::Set("VAULTER_TEST_OWN", "game");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  Application::SetUrlOpener(nullptr);
  Application::OpenURL("https://example.com/");
  ::setenv("PATH", oldPath.c_str(), 1);
  std::string line;
  for (int wait = 0; wait < 1000 && line.empty(); ++wait) {
    std::ifstream in(dataDir + "/env");
    std::getline(in, line);
    if (line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const char* home = std::getenv("HOME");
  EXPECT_EQ(line, std::string("unset ") + (home ? home : ""));
}

}  // namespace
}  // namespace engine
