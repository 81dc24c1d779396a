// Vaulter — the distribution channel and platform the host reports in its channel configuration.
//
// Both are stored as int. The host names members by their exact spelling ("oppo", "Ohter"); the decimal text of a
// member's number ("7") is accepted as that member too. Anything else is not a member.
#pragma once

#include <optional>
#include <string>

namespace game {

enum class Channel : int {
  Null = 0, vivo = 1, huawei = 2, huawei_o = 3, huawei_blank = 4, test = 5, xiaomi = 6, oppo = 7, honor = 8,
  honor_o = 9, douyin = 10, douyin_rpk = 11, vivo_rpk = 12, vivo_o_rpk = 13, oppo_rpk = 14, oppo_o_rpk = 15,
  xiaomi_rpk = 16, xiaomi_o_rpk = 17, huawei_rpk = 18, huawei_o_rpk = 19, honor_rpk = 20, honor_o_rpk = 21,
  google = 22, g233 = 23, wx = 24, other = 25
};

/// The host's spelling of member 4 really is "Ohter".
enum class Platform : int { Android = 0, Ios = 1, WebGL = 2, Rpk = 3, Ohter = 4, Pc = 5, Null = 6 };

/// Member name ("oppo"); the number as text for a value that is no member.
std::string ChannelName(Channel channel);
std::string PlatformName(Platform platform);
/// The member named exactly `text` (case included) or whose number `text` is; nullopt otherwise.
std::optional<Channel> ParseChannel(const std::string& text);
std::optional<Platform> ParsePlatform(const std::string& text);

}  // namespace game
