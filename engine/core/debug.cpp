#include "engine/core/debug.h"

#include <cstdio>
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
  bool inLog = false;
};
LogState& state() {
  static LogState s;
  return s;
}

void Write(Level level, const std::string& message) {
  LogState& s = state();
  if (s.inLog) return;  // a listener that logs must not recurse
  s.inLog = true;
  const char* prefix = level == Level::Error ? "[error] " : level == Level::Warning ? "[warning] " : "";
  if (s.echo) std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
  if (s.writeFile) {
    std::string path = Application::persistentDataPath() + "/vaulter.log";
    if (path != s.filePath) {
      s.file.close();
      s.file.open(path, std::ios::app);
      s.filePath = path;
    }
    if (s.file) {
      s.file << prefix << message << '\n';
      s.file.flush();
    }
  }
  auto listeners = s.listeners;  // a listener may remove itself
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
    state().filePath.clear();
  }
}

Capture::Capture() : id_(AddListener([this](Level, const std::string& m) { lines_.push_back(m); })) {}
Capture::~Capture() { RemoveListener(id_); }
bool Capture::Contains(const std::string& fragment) const {
  for (auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine::Debug
