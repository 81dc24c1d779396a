// The game as a process: a second copy on a data folder in use leaves it alone.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/data_folder_lock.h"

// Runs the built game as a child process on a temporary data folder, first while this process
// holds the folder's lock and again once the lock's scope has ended. RunGame discards the child's
// stdout, sends its stderr to a file, waits for it and returns exit status and error text. Listing
// gives the names under the folder, to compare before and after. The stderr file lies beside the
// data folder, not in it, so it stays out of that comparison.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Exit {
  // Stays -1 when the spawn fails or a signal ends the child; a real exit status is never
  // negative.
  int status = -1;
  std::string err;
};

Exit RunGame(const std::vector<std::string>& args, const std::string& errFile) {
  const std::string exe = std::string(VAULTER_BIN_DIR) + "/vaulter";
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of all, so that vector must not change before the spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  Exit e;
  if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  e.err = ss.str();
  return e;
}

std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().lexically_relative(dir).string());
  return names;
}

TEST(GameApp, ASecondCopyOnAFolderInUseExitsWithStatusThreeTouchingNothing) {
  const fs::path base = fs::temp_directory_path() / ("vaulter-app-lock-" + std::to_string(getpid()));
  fs::remove_all(base);
  const fs::path data = base / "data";
  fs::create_directories(data);
  const std::string err = (base / "stderr.txt").string();
  {
    std::string why;
    // The lock object lives to the end of this block; the run after it counts on the folder being
    // free again.
    auto held = engine::DataFolderLock::Acquire(data.string(), &why);  // the first copy, still running
    ASSERT_TRUE(held) << why;
    const auto before = Listing(data);
    Exit second = RunGame({"--headless", "--data-dir", data.string(), "--seconds", "0.1"}, err);
    EXPECT_EQ(second.status, 3) << second.err;
    EXPECT_NE(second.err.find("the data folder " + data.string() + " is in use"), std::string::npos) << second.err;
    EXPECT_EQ(Listing(data), before) << "no log, no preferences, no save";
  }
  Exit alone = RunGame({"--headless", "--data-dir", data.string(), "--seconds", "0.1"}, err);
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_TRUE(fs::exists(data / "vaulter.log")) << "the folder is the game's again once the first copy has gone";
  fs::remove_all(base);
}

}  // namespace
