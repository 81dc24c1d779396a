/*
 * Holds the process-wide settings and the desktop services behind them: data folder, language,
 * frame rate, quitting and opening addresses. The data folder is settled on first use unless
 * SetPersistentDataPath chose one before. A language override wins over the environment variables.
 * OpenURL checks the start of the address, then hands it to the installed opener or, without one,
 * to xdg-open in a child process.
 */
#include "engine/core/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/own_environment.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"

namespace engine::Application {

namespace {
std::string& DataPath() {
  static std::string p;
  return p;
}
std::optional<SystemLanguage>& LanguageOverride() {
  static std::optional<SystemLanguage> l;
  return l;
}
std::function<void(const std::string&)>& Opener() {
  static std::function<void(const std::string&)> f;
  return f;
}
int g_targetFrameRate = 60;

std::string DefaultDataPath() {
  // A variable that is set but empty counts as unset. With only HOME=/home/me the result is
  // /home/me/.local/share/vaulter.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/vaulter";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/vaulter";
  return "./vaulter-data";
}

void SpawnXdgOpen(const std::string& url) {
  // An argument vector, never a shell: the address cannot become a command.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  std::vector<char*> env = OwnEnvironment::ForChildren();  // the browser gets the player's environment
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), env.data()) != 0) {
    Debug::LogWarning("Could not start xdg-open for " + url);
    return;
  }
  // Reap it when it ends, without holding up the frame: every child left unreaped stays behind as a zombie.
  std::thread([pid] {
    // A signal can interrupt the wait, so EINTR tries again, while any other error ends the
    // thread. The pid is captured by copy because SpawnXdgOpen returns before the child ends.
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
}  // namespace

const std::string& persistentDataPath() {
  std::string& p = DataPath();
  // An empty string means that no folder has been chosen yet. The reference returned is to the
  // shared string itself, so a later SetPersistentDataPath changes what its holder sees.
  if (p.empty()) {
    p = DefaultDataPath();
    files::MakeDirs(p);
  }
  return p;
}

void SetPersistentDataPath(const std::string& dir) {
  DataPath() = dir;
  files::MakeDirs(dir);
  // Comes after the new path is stored, so that a reload asking for persistentDataPath() gets the
  // new folder.
  PlayerPrefs::Reload();
}

SystemLanguage LanguageFromLocale(const std::string& locale) {
  std::string l;
  for (char c : locale) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (l.rfind("zh", 0) == 0) {
    // Region or script decides between the two: "zh_TW.UTF-8" is lowercased, contains "tw" and
    // gives Traditional, while "zh_CN.UTF-8" matches none of the four and gives Simplified.
    if (l.find("tw") != std::string::npos || l.find("hk") != std::string::npos ||
        l.find("mo") != std::string::npos || l.find("hant") != std::string::npos)
      return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  if (l.rfind("ja", 0) == 0) return SystemLanguage::Japanese;
  if (l.rfind("ko", 0) == 0) return SystemLanguage::Korean;
  if (l.rfind("fr", 0) == 0) return SystemLanguage::French;
  if (l.rfind("de", 0) == 0) return SystemLanguage::German;
  if (l.rfind("es", 0) == 0) return SystemLanguage::Spanish;
  if (l.rfind("ru", 0) == 0) return SystemLanguage::Russian;
  if (l.rfind("it", 0) == 0) return SystemLanguage::Italian;
  if (l.rfind("pt", 0) == 0) return SystemLanguage::Portuguese;
  if (l.rfind("en", 0) == 0) return SystemLanguage::English;
  return SystemLanguage::Unknown;
}

SystemLanguage systemLanguage() {
  if (LanguageOverride()) return *LanguageOverride();
  // The first set variable wins, as for every program on the desktop.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) {
      std::string s = v;
      // These locales name no language, and LanguageFromLocale would return Unknown for them, so
      // they are caught first.
      if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return SystemLanguage::English;
      return LanguageFromLocale(s);
    }
  return SystemLanguage::English;
}

void SetSystemLanguage(SystemLanguage lang) { LanguageOverride() = lang; }

void Quit() {
  // Without a runtime there is nothing to stop, and the call does nothing.
  if (auto* rt = Runtime::CurrentOrNull()) rt->RequestQuit();
}

void OpenURL(const std::string& url) {
  bool allowed = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("mailto:", 0) == 0 ||
                 url.rfind("market://", 0) == 0;
  if (!allowed) {
    Debug::LogWarning("Not opening an address that is not a web or mail address: " + url);
    return;
  }
  Debug::Log("OpenURL " + url);
  if (Opener()) Opener()(url);
  else SpawnXdgOpen(url);
}

// Passing an empty function brings xdg-open back, since OpenURL tests the opener before calling
// it.
void SetUrlOpener(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }

std::string platform() { return "LinuxPlayer"; }
int targetFrameRate() { return g_targetFrameRate; }
void targetFrameRate(int fps) { g_targetFrameRate = fps; }
std::string version() { return "1.0.0"; }

}  // namespace engine::Application
