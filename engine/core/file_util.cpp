#include "engine/core/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::files {

namespace {
int (*syncFile)(int) = ::fsync;
}  // namespace

void SetFileSyncForTesting(int (*sync)(int)) { syncFile = sync ? sync : ::fsync; }

std::optional<std::string> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {
/// Opens a file that comes from outside for reading: only a regular file of at most `maxBytes`. The descriptor
/// and the file's size, or -1 with the reason in `why`.
int OpenLimited(const std::string& path, size_t maxBytes, size_t* size, std::string* why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *why = "is not a regular file";
    return -1;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    *why = "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    return -1;
  }
  *size = static_cast<size_t>(st.st_size);
  return fd;
}
}  // namespace

std::optional<std::string> ReadLimited(const std::string& path, size_t maxBytes, std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<std::string> {
    if (error) *error = path + ": " + what;
    return std::nullopt;
  };
  size_t fileBytes = 0;
  std::string why;
  int fd = OpenLimited(path, maxBytes, &fileBytes, &why);
  if (fd < 0) return fail(why);
  std::string data;
  data.resize(fileBytes);
  size_t off = 0;
  // A file that grows while it is read stops at the limit (one byte over tells it grew past it). The end is
  // probed into a small buffer, so a file of the size fstat gave is read into one buffer of exactly that size
  // (growing the string there would double its capacity: 12 MB held for a 6 MB sound).
  char probe[4096];
  while (true) {
    const bool full = off == data.size();
    if (full && data.size() > maxBytes) break;
    char* into = full ? probe : data.data() + off;
    const size_t room = full ? std::min(sizeof probe, maxBytes + 1 - data.size()) : data.size() - off;
    ssize_t r = ::read(fd, into, room);
    if (r > 0 && full) data.append(probe, static_cast<size_t>(r));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(fd);
      return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (r == 0) break;
    off += static_cast<size_t>(r);
  }
  ::close(fd);
  if (off > maxBytes) return fail("grew past " + std::to_string(maxBytes) + " bytes while it was read");
  data.resize(off);
  return data;
}

std::optional<std::string> ReadHead(const std::string& path, size_t headBytes, size_t maxBytes, size_t* fileSize,
                                    std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<std::string> {
    if (error) *error = path + ": " + what;
    return std::nullopt;
  };
  size_t fileBytes = 0;
  std::string why;
  int fd = OpenLimited(path, maxBytes, &fileBytes, &why);
  if (fd < 0) return fail(why);
  const size_t wanted = std::min(headBytes, fileBytes);
  std::string data(wanted, '\0');
  size_t off = 0;
  while (off < data.size()) {
    ssize_t r = ::read(fd, data.data() + off, data.size() - off);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(fd);
      return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (r == 0) break;
    off += static_cast<size_t>(r);
  }
  ::close(fd);
  data.resize(off);
  *fileSize = off < wanted ? off : fileBytes;  // shorter than it said: it ends here
  return data;
}

namespace {
// Every write gets its own temporary name: two writers (two copies of the game, or two stores of one) never write
// into each other's half-finished file.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}
}  // namespace

bool WriteAtomic(const std::string& path, const std::string& data, std::string* error) {
  std::string tmp = TemporaryName(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  size_t off = 0;
  while (off < data.size()) {
    ssize_t w = ::write(fd, data.data() + off, data.size() - off);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (error) *error = "cannot write " + tmp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    off += static_cast<size_t>(w);
  }
  // Both always run: a failed flush must not leave the descriptor open.
  const int synced = syncFile(fd);
  const int syncErrno = errno;
  const int closed = ::close(fd);
  if (synced != 0 || closed != 0) {
    if (error) *error = "cannot flush " + tmp + ": " + std::strerror(synced != 0 ? syncErrno : errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::string KeepAside(const std::string& path) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string target = path + ".broken-" + stamp;
  for (int i = 1; Exists(target); ++i) target = path + ".broken-" + stamp + "-" + std::to_string(i);
  if (::rename(path.c_str(), target.c_str()) != 0) return {};
  return target;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool MakeDirs(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace engine::files
