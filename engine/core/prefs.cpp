/*
 * Keeps a process-wide map of typed key/value settings, held in memory and stored as one JSON file
 * in the application's persistent data folder. Getters, setters and Save reach the map through
 * Loaded(), which reads the file on first use, so no explicit initialisation call is needed.
 * Setters and deletes change memory only; the file changes when Save() runs. A file that cannot be
 * read cleanly is set aside and whatever Parse() could recover is used.
 */
#include "engine/core/prefs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/json_input.h"

namespace engine::PlayerPrefs {

namespace {
using Value = std::variant<int, float, std::string>;

// `loaded` means that a read was attempted, not that it succeeded. While it is false, `values` may
// still hold stale entries, so callers go through Loaded() rather than store().
struct Store {
  std::map<std::string, Value> values;
  bool loaded = false;
};
Store& store() {
  static Store s;
  return s;
}

std::string FilePath() { return Application::persistentDataPath() + "/prefs.json"; }

// 4 << 20 is 4194304 bytes (4 MiB). It bounds both the file read and the JSON parse.
constexpr size_t kMaxFileBytes = 4 << 20;

// The file keeps each type apart so that an int stays an int across a restart. A key that cannot be read is dropped
// (and named in `problems`) while every other key is kept; a stored number outside its type's range reads as the
// nearest one that fits. nullopt only when the text is not a JSON object at all.
std::optional<std::map<std::string, Value>> Parse(const std::string& text, std::string* why,
                                                  std::vector<std::string>* problems) {
  JsonLimits limits;
  limits.maxBytes = kMaxFileBytes;
  limits.maxDepth = 8;
  auto j = ParseJsonInput(text, limits, why);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    *why = "not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, Value> out;
  // A key present in two sections ends up once in `out`, with the value and type of the section
  // visited last.
  for (auto it = j->begin(); it != j->end(); ++it) {
    const std::string& section = it.key();
    if (section != "ints" && section != "floats" && section != "strings") {
      problems->push_back("unknown section \"" + Excerpt(section) + "\" dropped");
      continue;
    }
    if (!it.value().is_object()) {
      problems->push_back("section \"" + section + "\" is not an object; dropped");
      continue;
    }
    for (auto kv = it.value().begin(); kv != it.value().end(); ++kv) {
      const auto& v = kv.value();
      const std::string where = "\"" + Excerpt(kv.key()) + "\" in \"" + section + "\"";
      // A whole number is required here: 3 is accepted, while 3.0 is a JSON float and falls
      // through to the wrong-type branch.
      if (section == "ints" && v.is_number_integer()) {
        // Whole numbers beyond an int read as the nearest int.
        long long n = v.is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                   v.get<unsigned long long>(), std::numeric_limits<long long>::max()))
                                             : v.get<long long>();
        // For example, 3000000000 becomes 2147483647. The recorded problem also makes Loaded() set
        // the file aside, although the key itself is kept.
        int clamped = static_cast<int>(std::clamp<long long>(n, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
        if (clamped != n) problems->push_back(where + ": " + Excerpt(v) + " is out of range, read as " + std::to_string(clamped));
        out[kv.key()] = clamped;
      } else if (section == "floats" && v.is_number()) {
        double d = v.get<double>();
        // Clamping happens while the value is still a double, because converting a double beyond
        // float's range is undefined behaviour.
        float f = static_cast<float>(std::clamp(d, -static_cast<double>(std::numeric_limits<float>::max()),
                                                static_cast<double>(std::numeric_limits<float>::max())));
        if (std::fabs(d) > std::numeric_limits<float>::max())
          problems->push_back(where + ": " + Excerpt(v) + " is out of range, read as " + std::to_string(f));
        out[kv.key()] = f;
      } else if (section == "strings" && v.is_string()) {
        out[kv.key()] = v.get<std::string>();
      } else {
        problems->push_back(where + " has the wrong type (" + Excerpt(v) + "); dropped");
      }
    }
  }
  return out;
}

Store& Loaded() {
  Store& s = store();
  if (s.loaded) return s;
  // Set before the read, so a missing or broken file is handled once and not retried on each
  // access until Reload().
  s.loaded = true;
  s.values.clear();
  std::string path = FilePath();
  if (!files::Exists(path)) return s;
  std::string why;
  auto text = files::ReadLimited(path, kMaxFileBytes, &why);
  std::vector<std::string> problems;
  std::optional<std::map<std::string, Value>> parsed;
  if (text) parsed = Parse(*text, &why, &problems);
  // Even one dropped or clamped key takes the path below, since the next Save() writes only what
  // is in the map.
  if (parsed && problems.empty()) {
    s.values = std::move(*parsed);
    return s;
  }
  // Keep the file as it was, so nothing a person wrote there is lost, and go on with what could be read.
  std::string aside = files::KeepAside(path);
  std::string keptAs = aside.empty() ? std::string("(could not rename)") : aside;
  if (parsed) {
    s.values = std::move(*parsed);
    for (const std::string& p : problems) Debug::LogError("Preferences file " + path + ": " + p);
    Debug::LogError("Preferences file " + path + ": kept aside as " + keptAs + " (the original); the other " +
                    std::to_string(s.values.size()) + " keys were read");
    return s;
  }
  Debug::LogError("Preferences file " + path + " is broken (" + why + "); kept aside as " + keptAs +
                  ", starting with empty preferences");
  return s;
}

// The stored type must match exactly, with no conversion: after SetInt("x", 5), GetFloat("x",
// 1.0f) returns 1.0f. The lookup uses find, so asking for an absent key does not create it.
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
// Assignment replaces the type along with the value, so a key holds one type at a time.
void SetInt(const std::string& key, int v) { Loaded().values[key] = v; }
void SetFloat(const std::string& key, float v) {
  // Infinity or NaN would be written as null and cost the whole file on the next start.
  if (!std::isfinite(v)) {
    Debug::LogError("PlayerPrefs.SetFloat(\"" + key + "\"): " + std::to_string(v) + " is not a finite number; the key keeps its value");
    return;
  }
  Loaded().values[key] = v;
}
void SetString(const std::string& key, const std::string& v) { Loaded().values[key] = v; }
bool HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }
void DeleteKey(const std::string& key) { Loaded().values.erase(key); }
void DeleteAll() { Loaded().values.clear(); }

// Rewrites the whole file from the map, so deleted keys disappear from it. The three sections are
// written even when empty, and they must match the names Parse() accepts.
void Save() {
  nlohmann::json j = {{"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()},
                      {"strings", nlohmann::json::object()}};
  for (auto& [k, v] : Loaded().values) {
    if (auto* i = std::get_if<int>(&v)) j["ints"][k] = *i;
    else if (auto* f = std::get_if<float>(&v)) {
      if (std::isfinite(*f)) j["floats"][k] = *f;
    }
    else j["strings"][k] = std::get<std::string>(v);
  }
  std::string error;
  // The `replace` handler substitutes invalid UTF-8 in keys or strings; the default handler would
  // throw from dump().
  if (!files::WriteAtomic(FilePath(), j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), &error)) Debug::LogError("Preferences not saved: " + error);
}

// The next access clears the map and reads the file again, so changes not yet saved are lost.
void Reload() { store().loaded = false; }

// Produces one flat object without the type sections, so Parse() would not accept it as a
// preferences file. {"ints": {"a": 1}, "strings": {"b": "x"}} comes out as {"a":1,"b":"x"}.
std::string ToJson() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& entry : Loaded().values) std::visit([&](auto& x) { j[entry.first] = x; }, entry.second);
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::PlayerPrefs
