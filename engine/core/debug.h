// Vaulter engine — the debug log.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// ---- Debug log ------------------------------------------------------------------------------------------------------
/// Lines go to standard error and to <data folder>/vaulter.log.
namespace Debug {
enum class Level { Log, Warning, Error };
/// Lines longer than 8 KB are cut (saying how long they were); <data folder>/vaulter.log rotates to vaulter.log.1
/// past 8 MB, so nothing a host or a file sends can fill the disk.
void Log(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);
/// Receives every line (tests capture the log this way). Returns an id for RemoveListener.
int AddListener(std::function<void(Level, const std::string&)> listener);
void RemoveListener(int id);
/// Stops writing to standard error (quiet tests, headless runs); the log file and listeners still get every line.
void SetEchoToStderr(bool on);
/// Log-file switch (tests turn it off).
void SetWriteLogFile(bool on);

/// Collects log lines while it lives.
class Capture {
 public:
  Capture();
  ~Capture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;

 private:
  int id_;
  std::vector<std::string> lines_;
};
}  // namespace Debug

}  // namespace engine
