/*
 * Reads a list of environments from JSON and lays the chosen one's look over a level's LookDef.
 * ApplyCurrent takes the number from the player record and hands it to Apply, which calls Load and
 * copies fields from the matching entry. Nothing is cached between calls, so each Apply reads and
 * parses the file again. Loading is all or nothing: one bad entry gives an empty list, and Apply
 * then leaves the look as it was.
 */
#include "game/track/environment_look.h"

#include "engine/core/core.h"
#include "engine/core/file_util.h"
#include "game/state/player_data_controller.h"

namespace game {

using engine::Json;

std::vector<EnvironmentLook::Entry> EnvironmentLook::Load(std::string* error) {
  std::vector<Entry> out;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    engine::Debug::LogError("EnvironmentLook: " + what);
    return std::vector<Entry>{};
  };
  const std::string path = engine::Resources::FullPath(file, ".json");
  std::string readError;
  auto text = path.empty() ? std::nullopt : engine::files::ReadLimited(path, 1u << 20, &readError);
  if (!text) return fail(file + ".json: cannot be read" + (readError.empty() ? "" : " (" + readError + ")"));
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  Json json = Json::parse(*text, nullptr, false, /*ignore_comments=*/true);
  if (json.is_discarded()) return fail(path + ": not valid JSON");
  const Json* list = json.is_object() && json.contains("environments") ? &json["environments"] : nullptr;
  if (!list || !list->is_array()) return fail(path + ": environments: expected a list");
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    const std::string key = "environments[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer())
      return fail(path + ": " + key + ".id: expected a whole number");
    Entry entry;
    entry.id = e["id"].get<int>();
    // The id must match the position, so a gap, a duplicate or a reordered entry rejects the whole
    // file: the first entry (i = 0) has to carry id 1.
    if (entry.id != static_cast<int>(i) + 1) return fail(path + ": " + key + ".id: environments are numbered 1, 2, 3 in order");
    if (e.contains("name") && e["name"].is_object()) {
      entry.nameEn = e["name"].value("en", "");
      entry.nameZh = e["name"].value("zh", "");
    }
    if (e.contains("look") && !e["look"].is_null()) {
      std::string why;
      auto look = ParseLookDef(e["look"], path, key + ".look", &why);
      if (!look) return fail(why);
      entry.hasLook = true;
      entry.look = *look;
      // Records that the key was present, since Apply overrides weather and lamps only when the
      // file names them.
      entry.setsWeather = e["look"].contains("weather");
      entry.setsLamps = e["look"].contains("lamps");
    }
    out.push_back(std::move(entry));
  }
  return out;
}

void EnvironmentLook::Apply(int environment, LookDef& look) {
  for (const Entry& e : Load()) {
    if (e.id != environment || !e.hasLook) continue;
    const LookDef& over = e.look;
    // From here to the road, fields are copied without asking whether the JSON named them, so
    // whatever ParseLookDef left in an omitted one replaces the level's value too.
    look.sky = over.sky;
    look.skyTop = over.skyTop;
    look.skyHorizon = over.skyHorizon;
    look.skyBottom = over.skyBottom;
    look.fogColor = over.fogColor;
    look.fogStart = over.fogStart;
    look.fogEnd = over.fogEnd;
    look.ambient = over.ambient;
    look.sun = over.sun;
    look.slab = over.slab;
    look.accent = over.accent;
    look.rail = over.rail;
    look.road = over.road;
    if (e.setsWeather) {
      look.weather = over.weather;
      look.randomRain = false;
    }
    // Lamps only fill a gap: a level with a non-zero lampSpacing keeps its own.
    if (e.setsLamps && look.lampSpacing == 0) look.lampSpacing = over.lampSpacing;
  }
}

void EnvironmentLook::ApplyCurrent(LookDef& look) {
  if (PlayerDataController* pdc = PlayerDataController::Instance.get()) Apply(pdc->playerData.CurrentEnvironment, look);
}

}  // namespace game
