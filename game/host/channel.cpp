/*
 * Converts the channel and platform enums to text and back through two name tables, each indexed
 * by the enum's number. Two templates do the work for both tables: ParseMember turns text into an
 * index or -1, and MemberName turns a number into text. The public functions add the casts and
 * turn -1 into nullopt.
 */
#include "game/host/channel.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace game {

namespace {

// Position is the value: "oppo" is entry 7 because Channel::oppo is 7, so table and enum must
// change together.
constexpr std::array<std::string_view, 26> kChannelNames = {
    "Null",       "vivo",       "huawei",       "huawei_o",  "huawei_blank", "test",        "xiaomi",
    "oppo",       "honor",      "honor_o",      "douyin",    "douyin_rpk",   "vivo_rpk",    "vivo_o_rpk",
    "oppo_rpk",   "oppo_o_rpk", "xiaomi_rpk",   "xiaomi_o_rpk", "huawei_rpk", "huawei_o_rpk", "honor_rpk",
    "honor_o_rpk", "google",    "g233",         "wx",        "other"};

constexpr std::array<std::string_view, 7> kPlatformNames = {"Android", "Ios", "WebGL", "Rpk", "Ohter", "Pc", "Null"};

// Index of the member named `text`, or whose decimal number `text` is; -1 when none.
template <size_t N>
int ParseMember(const std::array<std::string_view, N>& names, const std::string& text) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<int>(i);
  if (text.empty()) return -1;
  // std::from_chars takes no leading '+', so the sign is skipped here and a minus is applied by
  // hand below.
  size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (start == text.size()) return -1;
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return -1;
  long long value = 0;
  auto [end, err] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (err != std::errc() || end != text.data() + text.size()) return -1;
  if (text[0] == '-') value = -value;
  // Checked before narrowing to int: among the 26 channels "25" gives 25 and "007" gives 7, while
  // "26" and "-1" give -1.
  return (value >= 0 && value < static_cast<long long>(N)) ? static_cast<int>(value) : -1;
}

template <size_t N>
std::string MemberName(const std::array<std::string_view, N>& names, int value) {
  if (value >= 0 && value < static_cast<int>(N)) return std::string(names[static_cast<size_t>(value)]);
  return std::to_string(value);
}

}  // namespace

std::string ChannelName(Channel channel) { return MemberName(kChannelNames, static_cast<int>(channel)); }
std::string PlatformName(Platform platform) { return MemberName(kPlatformNames, static_cast<int>(platform)); }

std::optional<Channel> ParseChannel(const std::string& text) {
  int v = ParseMember(kChannelNames, text);
  if (v < 0) return std::nullopt;
  return static_cast<Channel>(v);
}

std::optional<Platform> ParsePlatform(const std::string& text) {
  int v = ParseMember(kPlatformNames, text);
  if (v < 0) return std::nullopt;
  return static_cast<Platform>(v);
}

}  // namespace game
