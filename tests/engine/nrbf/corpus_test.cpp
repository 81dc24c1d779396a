// Replays the fuzz corpus: the seeds and every input that ever made the fuzz target fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/engine/nrbf/input_check.h"

namespace {

namespace fs = std::filesystem;

TEST(Corpus, EveryInputIsReadOrRefusedCleanly) {
  const fs::path dir = fs::path(VAULTER_SOURCE_DIR) / "tests/engine/nrbf/corpus";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::size_t replayed = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream f(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(nrbf_check::CheckInput(input), "") << entry.path();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "the corpus in " << dir << " is empty";
}

}  // namespace
