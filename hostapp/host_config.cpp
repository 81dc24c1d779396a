/*
 * Turns the host's settings file into a HostConfig, and that into the JSON channel answer.
 * LoadHostConfig starts from the defaults and overwrites a field only after its value passed a
 * check, so each return hands back a complete configuration. A small reader does the type checks
 * and sends its complaints to the debug log and, if given, to the caller's list. A failure of the
 * whole file ends the load early, while a bad key costs only that key.
 */
#include "hostapp/host_config.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/json_input.h"

namespace hostapp {

using nlohmann::json;

// These are the keys LoadHostConfig accepts, apart from "operations". A new field has to be added
// here, to the reads there and to kKnown, or it is not sent, not read or reported as unknown.
json HostConfig::ToChannelJson() const {
  return json{{"channelName", channelName}, {"mail", mail},           {"moreGames", moreGames},
              {"ysclBtn", ysclBtn},         {"showMail", showMail},   {"showAdIcon", showAdIcon},
              {"showExit", showExit},       {"showLogout", showLogout}, {"platform", platform},
              {"showSideCard", showSideCard}, {"safeSize", safeSize}};
}

std::string DefaultConfigPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A variable set to nothing counts as unset: with an empty XDG_CONFIG_HOME and HOME=/home/p the
  // result is /home/p/.config/vaulter/host.json.
  if (xdg && *xdg) return std::string(xdg) + "/vaulter/host.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/vaulter/host.json";
  // LoadHostConfig takes this empty path as "no file" and returns the defaults without a warning.
  return {};
}

namespace {

// Copies checked values out of one JSON object. A missing key leaves `out` alone silently and a
// wrong type leaves it alone with a problem, so `out` must hold the default beforehand. `file` is
// a reference, so the string has to outlive the reader.
struct Reader {
  const std::string& file;
  std::vector<std::string>* problems;

  void Problem(const std::string& what) const {
    std::string line = "host: " + file + ": " + what;
    engine::Debug::LogWarning(line);
    if (problems) problems->push_back(line);
  }

  void Flag(const json& j, const char* key, bool& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else Problem(std::string("key \"") + key + "\" must be true or false; using the default");
  }
  void Text(const json& j, const char* key, std::string& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else Problem(std::string("key \"") + key + "\" must be a string; using the default");
  }
  void Integer(const json& j, const char* key, int& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The type test comes first: 3.5, 20.0 and "20" are refused before any conversion. The range
    // is tested as long long, so 5000000000 fails here rather than being narrowed to int first.
    if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 10000)
      out = it->get<int>();
    else
      Problem(std::string("key \"") + key + "\" must be a whole number from 0 to 10000; using the default");
  }
};

const std::vector<std::string> kChannels = {
    "Null",       "vivo",         "huawei",     "huawei_o",     "huawei_blank", "test",      "xiaomi",
    "oppo",       "honor",        "honor_o",    "douyin",       "douyin_rpk",   "vivo_rpk",  "vivo_o_rpk",
    "oppo_rpk",   "oppo_o_rpk",   "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk",   "huawei_o_rpk",
    "honor_rpk",  "honor_o_rpk",  "google",     "g233",         "wx",           "other"};
const std::vector<std::string> kPlatforms = {"Android", "Ios", "WebGL", "Rpk", "Ohter", "Pc", "Null"};

bool IsKnown(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names)
    if (n == name) return true;
  return false;
}

}  // namespace

HostConfig LoadHostConfig(const std::string& path, std::vector<std::string>* problems) {
  HostConfig config;
  if (path.empty()) return config;
  if (!engine::files::Exists(path)) return config;  // no file: the defaults, silently
  Reader r{path, problems};
  // A settings file is a few hundred bytes: anything that is no small regular file (a device such as /dev/zero, a
  // folder, a huge file) is refused unread.
  constexpr size_t kMaxBytes = 64 * 1024;
  std::string why;
  auto text = engine::files::ReadLimited(path, kMaxBytes, &why);
  if (!text) {
    const std::string line = "host: " + why + "; using the default channel configuration";
    engine::Debug::LogWarning(line);
    if (problems) problems->push_back(line);
    return config;
  }
  engine::JsonLimits limits;
  limits.maxBytes = kMaxBytes;
  limits.maxDepth = 8;
  auto parsed = engine::ParseJsonInput(*text, limits, &why);
  if (!parsed) {
    r.Problem("not valid JSON (" + why + "); using the default channel configuration");
    return config;
  }
  const json& j = *parsed;
  if (!j.is_object()) {
    r.Problem("expected a JSON object; using the default channel configuration");
    return config;
  }
  // The game only accepts the channel and platform names it knows (exact spelling, "Ohter" included); an unknown
  // name would make it drop the whole answer, so it is refused here.
  std::string channel = config.channelName, platform = config.platform;
  // Both names are read into copies that begin as the defaults. With "channelName": 5 the copy
  // stays "other", which is a known channel, so only the type problem is reported and not a second
  // one.
  r.Text(j, "channelName", channel);
  r.Text(j, "platform", platform);
  if (IsKnown(kChannels, channel)) config.channelName = channel;
  else r.Problem("key \"channelName\": \"" + channel + "\" is not a channel; using \"" + config.channelName + "\"");
  if (IsKnown(kPlatforms, platform)) config.platform = platform;
  else r.Problem("key \"platform\": \"" + platform + "\" is not a platform; using \"" + config.platform + "\"");
  r.Text(j, "mail", config.mail);
  r.Flag(j, "moreGames", config.moreGames);
  r.Flag(j, "ysclBtn", config.ysclBtn);
  r.Flag(j, "showMail", config.showMail);
  r.Flag(j, "showAdIcon", config.showAdIcon);
  r.Flag(j, "showLogout", config.showLogout);
  r.Flag(j, "showExit", config.showExit);
  r.Flag(j, "showSideCard", config.showSideCard);
  r.Integer(j, "safeSize", config.safeSize);
  // "operations" belongs to the host's own offers (operation_offers.h).
  static const char* kKnown[] = {"channelName", "platform",   "mail",     "moreGames",    "ysclBtn", "showMail",
                                 "showAdIcon",  "showLogout", "showExit", "showSideCard", "safeSize", "operations"};
  // Unknown keys, a misspelt "showmail" for instance, are only reported; the values read above
  // stand.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKnown) known = known || it.key() == k;
    if (!known) r.Problem("unknown key \"" + engine::Excerpt(it.key()) + "\" ignored");
  }
  return config;
}

}  // namespace hostapp
