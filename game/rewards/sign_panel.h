// Vaulter — the seven-day check-in calendar.
//
// Opened from the hub's check-in button. Day 1 is the day of the first free sign-in; the calendar then runs for seven
// calendar days of the wall clock and is never restarted. Today's day can be signed for free once; any day can be
// made up by watching a rewarded video. Each day pays its coins once:
//
//   day    1    2    3    4    5     6     7
//   coins  200  400  600  700  900   1000  5000
//
// Preferences: "checkDayCount" (free sign-ins made), "checkDay" (day 1, as the culture's short date) and
// "CheckInRecord0" … "CheckInRecord6" (0 not signed, 1 not signed and still ahead, 2 signed and paid).
//
// The day items carry three markers at child positions 3, 4 and 5 (pending, today, signed); the template's controls
// call Sign and BuSign with the item's day number (1 … 7).
//
// A "checkDay" that does not read as a date (the culture changed, or the preferences were edited) is kept aside under
// "checkDay.unreadable", and the calendar goes on from the day after the last signed day, counted back from today.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class SignPanel : public BasePanel {
 public:
  static constexpr int kDays = 7;
  /// Child positions of the markers on a day item.
  static constexpr int kPendingMarker = 3;
  static constexpr int kTodayMarker = 4;
  static constexpr int kSignedMarker = 5;

  engine::Ref<engine::ui::Button> closeBtn;
  /// The seven day items, day 1 first.
  std::vector<engine::Ref<engine::GameObject>> checkInButtons;
  /// State of day 1 … 7 (0, 1 or 2; see the header comment).
  std::array<int, kDays> checkInRecords{};
  /// Today's 0-based index in the calendar: negative before day 1, 7 past the end.
  int diffDay = 0;
  /// 0-based day whose make-up waits for its video.
  int signId = 0;
  /// The largest value diffDay takes.
  int rewardDay = 7;

  void Awake() override;
  /// Loads the calendar and redraws the day items; runs on opening and after every sign-in.
  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> callback) override;

  /// Free sign-in of today (whatever day `id` names).
  void Sign(int id);
  /// Make-up of day `id` (1-based) for a rewarded video.
  void BuSign(int id);
  /// Pays the coins of the 0-based day `today` and says so.
  void GetReward(int today);

  /// Coins of a 0-based day; 200 outside 1 … 6.
  static int Coins(int today);

 private:
  /// Today's calendar index from "checkDay"; an unreadable date is set aside and replaced (see the header).
  int DayOfCalendar();
  void StoreRecords() const;
  void Draw();
  bool closeWired_ = false;
};

}  // namespace game
