// Vaulter engine — the application: data folder, language, quitting, web addresses.
#pragma once

#include <functional>
#include <string>

namespace engine {

// ---- Application --------------------------------------------------------------------------------------------------
enum class SystemLanguage : int {
  Unknown = 0, English, Chinese, ChineseSimplified, ChineseTraditional, Japanese, Korean, French, German, Spanish,
  Russian, Italian, Portuguese
};

namespace Application {
/// Folder for saves, preferences and the log. Default $XDG_DATA_HOME/vaulter (or ~/.local/share/vaulter).
const std::string& persistentDataPath();
/// Sets the folder (created if missing) and reloads the preferences from it.
void SetPersistentDataPath(const std::string& dir);
/// Language of the system, from LC_ALL, LC_MESSAGES, LANG (zh_TW/zh_HK: Traditional, other zh: Simplified).
SystemLanguage systemLanguage();
void SetSystemLanguage(SystemLanguage lang);  // --lang, tests
SystemLanguage LanguageFromLocale(const std::string& locale);
/// Asks the main loop to end after this frame.
void Quit();
/// Opens a web address in the system browser (xdg-open with an argument vector, never a shell). Only http(s) and
/// mailto addresses are opened. Tests replace the opener.
void OpenURL(const std::string& url);
void SetUrlOpener(std::function<void(const std::string&)> opener);
/// "Android" on the phone; here "LinuxPlayer".
std::string platform();
int targetFrameRate();
void targetFrameRate(int fps);
std::string version();
}  // namespace Application

}  // namespace engine
