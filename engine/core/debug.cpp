/*
 * Sends each log line to standard error, the log file and the listeners, in that order. The three
 * public log calls all go through Write, which shares one LogState with the switches and the
 * listener list. Write opens the file when it is first needed and rotates it once its counted size
 * passes the limit.
 */
#include "engine/core/debug.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/application.h"

namespace engine::Debug {

namespace {
struct LogState {
  std::map<int, std::function<void(Level, const std::string&)>> listeners;
  int nextId = 1;
  bool echo = true;
  bool writeFile = true;
  std::ofstream file;
  std::string filePath;
  // Counted as lines are written, so the size need not be asked of the file system each time.
  std::uintmax_t fileBytes = 0;
  bool inLog = false;
};
LogState& state() {
  static LogState s;
  return s;
}

// A line is cut at this length, and the log file is rotated (vaulter.log becomes vaulter.log.1, the one before that is
// dropped) when it passes kMaxFileBytes: whatever a host or a file sends, the log stays a few megabytes.
constexpr size_t kMaxLine = 8 * 1024;
constexpr std::uintmax_t kMaxFileBytes = 8 << 20;

void OpenFile(LogState& s, const std::string& path) {
  s.file.close();
  s.file.clear();
  s.file.open(path, std::ios::app);
  s.filePath = path;
  std::error_code ec;
  // Lines are appended, so the count starts from what earlier runs left.
  s.fileBytes = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (ec) s.fileBytes = 0;
}

void Rotate(LogState& s) {
  s.file.close();
  std::error_code ec;
  std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
  OpenFile(s, s.filePath);
}

void Write(Level level, const std::string& fullMessage) {
  LogState& s = state();
  // The nested line is dropped entirely: it reaches neither the file nor the listeners.
  if (s.inLog) return;  // a listener that logs must not recurse
  s.inLog = true;
  std::string cut;
  if (fullMessage.size() > kMaxLine)
    cut = fullMessage.substr(0, kMaxLine) + "... (" + std::to_string(fullMessage.size()) + " bytes in all)";
  const std::string& message = cut.empty() ? fullMessage : cut;
  const char* prefix = level == Level::Error ? "[error] " : level == Level::Warning ? "[warning] " : "";
  if (s.echo) std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
  if (s.writeFile) {
    std::string path = Application::persistentDataPath() + "/vaulter.log";
    // The path is compared on every line, so the log follows a change of data folder from the next
    // line on.
    if (path != s.filePath) OpenFile(s, path);
    if (s.file) {
      s.file << prefix << message << '\n';
      s.file.flush();
      // The 1 is the newline: an error "abc" counts 8 + 3 + 1 = 12 bytes.
      s.fileBytes += std::strlen(prefix) + message.size() + 1;
      if (s.fileBytes > kMaxFileBytes) Rotate(s);
    }
  }
  auto listeners = s.listeners;  // a listener may remove itself
  // Listeners get the line after cutting but without its prefix; the level tells them the kind.
  for (auto& [id, l] : listeners) l(level, message);
  s.inLog = false;
}
}  // namespace

void Log(const std::string& m) { Write(Level::Log, m); }
void LogWarning(const std::string& m) { Write(Level::Warning, m); }
void LogError(const std::string& m) { Write(Level::Error, m); }

int AddListener(std::function<void(Level, const std::string&)> l) {
  int id = state().nextId++;
  state().listeners[id] = std::move(l);
  return id;
}
void RemoveListener(int id) { state().listeners.erase(id); }
void SetEchoToStderr(bool on) { state().echo = on; }
void SetWriteLogFile(bool on) {
  state().writeFile = on;
  if (!on) {
    state().file.close();
    // Forgetting the path makes the next Write reopen the file once writing is switched on again.
    state().filePath.clear();
  }
}

// The listener keeps this object's address, so the destructor has to remove it.
Capture::Capture() : id_(AddListener([this](Level, const std::string& m) { lines_.push_back(m); })) {}
Capture::~Capture() { RemoveListener(id_); }
bool Capture::Contains(const std::string& fragment) const {
  for (auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine::Debug
