/*
 * Holds an exclusive flock on a file in the data folder for as long as the returned object lives.
 * The open descriptor carries the lock, so the destructor only closes it.
 */
#include "engine/core/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string* error) {
  const std::string path = folder + "/vaulter.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot open the lock of the data folder " + folder + ": " + std::strerror(errno);
    return nullptr;
  }
  // LOCK_NB makes a second copy fail at once instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno.
    const int why = errno;
    ::close(fd);
    if (error)
      *error = why == EWOULDBLOCK ? "the data folder " + folder + " is in use by another copy of the game"
                                  : "cannot lock the data folder " + folder + ": " + std::strerror(why);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace engine
