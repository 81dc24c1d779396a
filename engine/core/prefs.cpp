#include "engine/core/prefs.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/file_util.h"

namespace engine::PlayerPrefs {

namespace {
using Value = std::variant<int, float, std::string>;

struct Store {
  std::map<std::string, Value> values;
  bool loaded = false;
};
Store& store() {
  static Store s;
  return s;
}

std::string FilePath() { return Application::persistentDataPath() + "/prefs.json"; }

// The file keeps each type apart so that an int stays an int across a restart.
std::optional<std::map<std::string, Value>> Parse(const std::string& text, std::string* why) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *why = "not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, Value> out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& section = it.key();
    if (!it.value().is_object()) {
      *why = "section \"" + section + "\" is not an object";
      return std::nullopt;
    }
    for (auto kv = it.value().begin(); kv != it.value().end(); ++kv) {
      const auto& v = kv.value();
      if (section == "ints" && v.is_number_integer()) out[kv.key()] = v.get<int>();
      else if (section == "floats" && v.is_number()) out[kv.key()] = v.get<float>();
      else if (section == "strings" && v.is_string()) out[kv.key()] = v.get<std::string>();
      else {
        *why = "key \"" + kv.key() + "\" in \"" + section + "\" has the wrong type";
        return std::nullopt;
      }
    }
  }
  return out;
}

Store& Loaded() {
  Store& s = store();
  if (s.loaded) return s;
  s.loaded = true;
  s.values.clear();
  std::string path = FilePath();
  if (!files::Exists(path)) return s;
  auto text = files::Read(path);
  std::string why = "cannot be read";
  std::optional<std::map<std::string, Value>> parsed;
  if (text) parsed = Parse(*text, &why);
  if (parsed) {
    s.values = std::move(*parsed);
    return s;
  }
  std::string aside = files::KeepAside(path);
  Debug::LogError("Preferences file " + path + " is broken (" + why + "); kept aside as " +
                  (aside.empty() ? std::string("(could not rename)") : aside) + ", starting with empty preferences");
  return s;
}

template <class T>
T Get(const std::string& key, T def) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  if (it == v.end()) return def;
  if (auto* p = std::get_if<T>(&it->second)) return *p;
  return def;
}
}  // namespace

int GetInt(const std::string& key, int d) { return Get<int>(key, d); }
float GetFloat(const std::string& key, float d) { return Get<float>(key, d); }
std::string GetString(const std::string& key, const std::string& d) { return Get<std::string>(key, d); }
void SetInt(const std::string& key, int v) { Loaded().values[key] = v; }
void SetFloat(const std::string& key, float v) { Loaded().values[key] = v; }
void SetString(const std::string& key, const std::string& v) { Loaded().values[key] = v; }
bool HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }
void DeleteKey(const std::string& key) { Loaded().values.erase(key); }
void DeleteAll() { Loaded().values.clear(); }

void Save() {
  nlohmann::json j = {{"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()},
                      {"strings", nlohmann::json::object()}};
  for (auto& [k, v] : Loaded().values) {
    if (auto* i = std::get_if<int>(&v)) j["ints"][k] = *i;
    else if (auto* f = std::get_if<float>(&v)) j["floats"][k] = *f;
    else j["strings"][k] = std::get<std::string>(v);
  }
  std::string error;
  if (!files::WriteAtomic(FilePath(), j.dump(1), &error)) Debug::LogError("Preferences not saved: " + error);
}

void Reload() { store().loaded = false; }

std::string ToJson() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : Loaded().values) std::visit([&](auto& x) { j[k] = x; }, v);
  return j.dump();
}

}  // namespace engine::PlayerPrefs
