// One copy of the game per data folder.
#include "engine/core/data_folder_lock.h"

#include <gtest/gtest.h>

#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

using DataFolderLockTest = CoreFixture;

// The lock lasts as long as the object Acquire returns. A second try is refused even within the
// same process.
TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  std::string error;
  auto first = DataFolderLock::Acquire(dataDir, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(DataFolderLock::Acquire(dataDir, &error));
  EXPECT_EQ(error, "the data folder " + dataDir + " is in use by another copy of the game");
  const std::string other = TempDir("other");
  // This lock is a temporary that ends with the statement, so the folder is free again before it
  // is removed.
  EXPECT_TRUE(DataFolderLock::Acquire(other, &error)) << "another folder is free";
  first.reset();
  EXPECT_TRUE(DataFolderLock::Acquire(dataDir, &error)) << "a released (or crashed) holder leaves the folder free";
  std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace engine
