// Reading files that come from outside, and writes that never share a temporary file.
#include "engine/core/file_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

using FileUtilTest = CoreFixture;

// A refusal must come with the exact message, and both readers must give the same one.
TEST_F(FileUtilTest, LimitedReadsRefuseDevicesFoldersAndBigFiles) {
  const std::string small = dataDir + "/small.txt";
  std::ofstream(small) << "12345";
  std::string error;
  // The limit is inclusive: 5 bytes pass a limit of 5, and the same file fails at 4 below.
  EXPECT_EQ(files::ReadLimited(small, 5, &error).value_or("?"), "12345");
  struct Case {
    std::string path;
    size_t limit;
    std::string error;
  } cases[] = {
      {small, 4, small + ": is 5 bytes, more than the 4 allowed"},
      {"/dev/zero", 1 << 20, "/dev/zero: is not a regular file"},
      {dataDir, 1 << 20, dataDir + ": is not a regular file"},
      {dataDir + "/missing", 1 << 20, dataDir + "/missing: cannot be read (No such file or directory)"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(files::ReadLimited(c.path, c.limit, &error)) << c.path;
    EXPECT_EQ(error, c.error);
    size_t size = 0;
    // Asks for just 2 bytes, yet the limit still applies to the whole file, so the 5-byte file is
    // refused at 4.
    EXPECT_FALSE(files::ReadHead(c.path, 2, c.limit, &size, &error)) << c.path << ": a head is checked the same";
    EXPECT_EQ(error, c.error);
  }
  size_t size = 0;
  EXPECT_EQ(files::ReadHead(small, 2, 5, &size, &error).value_or("?"), "12");
  EXPECT_EQ(size, 5u) << "the whole file's size beside its head";
  // Asking for more than the file holds gives the whole file, not an error.
  EXPECT_EQ(files::ReadHead(small, 64, 5, &size, &error).value_or("?"), "12345");
  EXPECT_EQ(size, 5u);
}

TEST_F(FileUtilTest, ALimitedReadOfAFileItsOwnSizeHoldsNoMore) {
  // A 6 MB sound read whole once held a buffer of twice its size.
  const std::string big = dataDir + "/big.bin";
  std::ofstream(big, std::ios::binary) << std::string(3 << 20, 'x');
  auto data = files::ReadLimited(big, 8 << 20);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size(), 3u << 20);
  // Capacity, not size, shows the memory held. The 4096 bytes of slack allow some rounding, but
  // not a buffer grown by doubling far past the 3 MB.
  EXPECT_LT(data->capacity(), (3u << 20) + 4096);
}

TEST_F(FileUtilTest, WritersOfOneFileNeverShareATemporary) {
  // Many writers replacing one file at once: every read sees one writer's whole text, never a mix or a cut.
  const std::string file = dataDir + "/prefs.json";
  // Written before the threads start, so the reader has a whole file to find from its first pass.
  ASSERT_TRUE(files::WriteAtomic(file, std::string(5000, 'a')));
  std::vector<std::thread> writers;
  // Each writer lowers running when its 400 writes are done, so the loop below keeps reading until
  // the last of the four finishes.
  std::atomic<int> running{4}, failed{0};
  for (char c : {'b', 'c', 'd', 'e'})
    writers.emplace_back([&, c] {
      for (int i = 0; i < 400; ++i)
        if (!files::WriteAtomic(file, std::string(5000, c))) ++failed;
      --running;
    });
  int reads = 0, torn = 0;
  while (running > 0) {
    std::string text = files::Read(file).value_or("");
    ++reads;
    // Each writer repeats a single letter 5000 times, so a short text means a cut and a second
    // letter means a mix.
    if (text.size() != 5000u || text.find_first_not_of(text[0]) != std::string::npos) ++torn;
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(failed, 0) << "every write succeeds";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  // The folder belongs to this test and logging to a file is off, so any other name here would
  // come from WriteAtomic.
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dataDir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"prefs.json"}) << "no temporary file is left behind";
}

}  // namespace
}  // namespace engine
