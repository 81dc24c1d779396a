// Vaulter — the named advertisement placements and host services every panel uses.
//
//   AdShow::AdCom();                       // a shop, offer or dialog was shown
//   AdShow::AdHome();                      // back to the hub
//   AdShow::AdAlert("观看完整视频才能获得奖励!", "Watch the full video to get rewarded!");
//   std::string t = AdShow::AdFanYi("确定", "OK");
//
// Placements go to the host as "ADShowNative" with a three-digit code (some in the test form, "TestADShowNative").
// A host without the method throws engine::HostCallError out of the call.
#pragma once

#include <functional>
#include <string>

#include "engine/core/time.h"

namespace game {

class AdShow {
 public:
  // ---- Placements ----
  static void AdCom();           // "ADShowNative" "101"
  static void AdPause();         // AdCom(), then "TestADInterstitial"
  static void AdLoad();          // "102": a loading screen begins
  static void AdLoadEnd();       // "144": a loading screen ends
  static void AdWin();           // "TestADShowNative" "103"
  static void AdLost();          // "TestADShowNative" "104"
  static void AdLevelChoose();   // "105"
  static void AdHome();          // "106"
  static void AdOther();         // "107"
  static void AdInGame();        // "108"
  static void AdInGamePause();   // "109"
  static void AdStartToGame();   // "110"

  // ---- Host services ----
  static void AdQuit();       // the host's quit dialog
  static void AdLogout();
  static void AdYscl();       // privacy policy
  static void AdMore();       // more games
  static void AdSideBar();
  static void AdVibLong();
  static void AdVibShort();
  /// Hands a short message in the current language to the host.
  static void AdAlert(const std::string& ch, const std::string& en);
  /// The text for the current language: `ch` in Chinese, `en` otherwise.
  static std::string AdFanYi(const std::string& ch, const std::string& en);

  // ---- Decisions that need the channel configuration ----
  /// Runs `action` (the game's own exit dialog) when the channel says showExit, else hands quitting to the host.
  static void AdQuitFrom(std::function<void()> action, std::function<void()> refused = nullptr);
  /// Runs `action` when the channel is oppo.
  static void AdIsOppo(std::function<void()> action);

  /// Calendar days from `dateStart` to `dateEnd`, whatever the time of day: 1 across midnight, negative backwards.
  static int AdDayDiff(const engine::DateTime& dateStart, const engine::DateTime& dateEnd);
};

}  // namespace game
