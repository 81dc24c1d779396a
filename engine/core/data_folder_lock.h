// Vaulter engine — one copy of the game per data folder.
//
// Two copies writing the same saves and preferences would overwrite each other's progress. The running game holds an
// exclusive lock on "<folder>/vaulter.lock" for its whole run; the kernel drops it when the process ends, even after a
// crash or kill -9, so a stale lock file never keeps the game out.
#pragma once

#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  /// Takes the folder's lock. nullptr with `error` naming the folder when another process holds it (or the lock file
  /// cannot be opened); nothing in the folder is changed then.
  static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string* error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
