// Vaulter desktop host — the distribution channel configuration it reports to the game.
//
// On the phone the channel (store) decides which buttons the game shows: its own exit dialog, the privacy policy,
// the support e-mail, more games, logout, a safe-area inset. On the desktop the same answers come from
// $XDG_CONFIG_HOME/vaulter/host.json (~/.config/vaulter/host.json without XDG_CONFIG_HOME), for instance:
//
//   { "channelName": "other", "platform": "Pc", "mail": "help@vaulter.games", "showMail": true,
//     "showExit": true, "ysclBtn": true, "moreGames": false, "showLogout": false, "showAdIcon": false,
//     "showSideCard": false, "safeSize": 0 }
//
// Every key is optional. A missing file gives the defaults below; a file that is not a JSON object, or a key with a
// value of the wrong type, is logged with the file name and the key, and the default is used for what is broken.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hostapp {

struct HostConfig {
  std::string channelName = "other";
  std::string platform = "Pc";
  /// The support address; none by default (a desktop build has no store support desk until one is configured).
  std::string mail;
  bool moreGames = false;
  bool ysclBtn = true;
  bool showMail = false;
  bool showAdIcon = false;
  bool showLogout = false;
  bool showExit = true;
  bool showSideCard = false;
  int safeSize = 0;

  /// The channel answer as the game's receiver reads it ("callChannel").
  nlohmann::json ToChannelJson() const;
};

/// $XDG_CONFIG_HOME/vaulter/host.json, or ~/.config/vaulter/host.json; empty when neither variable is set.
std::string DefaultConfigPath();

/// Reads `path`. Problems are appended to `problems` (each naming the file, and the key when there is one) and
/// also go to the debug log; what could not be read keeps its default.
HostConfig LoadHostConfig(const std::string& path, std::vector<std::string>* problems = nullptr);

}  // namespace hostapp
