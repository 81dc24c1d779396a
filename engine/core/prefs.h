// Vaulter engine — preferences (the key-value store).
#pragma once

#include <string>

namespace engine {

// ---- PlayerPrefs: the key-value store --------------------------------------------------------------------------
/// Int, float and string keys in <data folder>/prefs.json. Save() replaces the file atomically (temp file, fsync,
/// rename), so a crash during a save leaves the previous file. An unreadable file is kept aside under a new name,
/// a log line says so, and the store starts empty.
namespace PlayerPrefs {
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
/// Writes the store to disk now.
void Save();
/// Forgets the in-memory store; the next access reads the file again (a restart, in tests).
void Reload();
/// Every key with its value, for state dumps: {"key": 5, "other": "text"}.
std::string ToJson();
}  // namespace PlayerPrefs

}  // namespace engine
