// The log file stays small whatever is logged: long lines are cut, a full file is rotated.
#include "engine/core/debug.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/file_util.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

using DebugTest = CoreFixture;

TEST_F(DebugTest, LongLinesAreCutAndTheFileRotates) {
  Debug::SetWriteLogFile(true);
  const std::string log = dataDir + "/vaulter.log";
  const std::string huge = "err：" + std::string(1 << 20, 'x');
  Debug::Log(huge);
  const std::string first = files::Read(log).value_or("");
  EXPECT_LT(first.size(), 9000u) << "a megabyte answer is not written whole";
  EXPECT_NE(first.find("(" + std::to_string(huge.size()) + " bytes in all)"), std::string::npos);

  // Twelve megabytes of lines: the file rotates once past eight, and the two files together stay under the bound.
  const std::string line(4000, 'y');
  for (int i = 0; i < 3000; ++i) Debug::Log(line);
  Debug::SetWriteLogFile(false);
  ASSERT_TRUE(files::Exists(log + ".1"));
  EXPECT_LE(std::filesystem::file_size(log + ".1"), (8u << 20) + 8192);
  EXPECT_LE(std::filesystem::file_size(log), (8u << 20) + 8192);
  EXPECT_GT(std::filesystem::file_size(log), 0u);
  EXPECT_FALSE(files::Exists(log + ".2"));
}

}  // namespace
}  // namespace engine
