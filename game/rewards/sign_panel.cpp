/*
 * Keeps a seven-day check-in calendar in PlayerPrefs and pays coins for signed days. Init works
 * out today's index, loads the records and redraws the items, and it runs again after a sign-in.
 * Sign (free, today) and BuSign (a chosen day, after a video) both set a record to 2, pay through
 * GetReward, store and save, then call Init. Storing has to come before Init, because Init reads
 * the records back from the preferences and would lose the change.
 */
#include "game/rewards/sign_panel.h"

#include <algorithm>

#include "engine/core/callable.h"
#include "engine/core/culture.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/shop_refresh.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Culture;
using engine::DateTime;
namespace Debug = engine::Debug;
namespace Prefs = engine::PlayerPrefs;

REFLECT_DERIVED(SignPanel, BasePanel, closeBtn, checkInButtons, diffDay, signId, rewardDay);
REFLECT_METHODS(SignPanel, Sign, BuSign);

namespace {
std::string RecordKey(int i) { return "CheckInRecord" + std::to_string(i); }

void ShowMarker(engine::GameObject* item, int child, bool on) {
  if (item && child < item->transform().childCount()) item->transform().GetChild(child)->gameObject().SetActive(on);
}
}  // namespace

void SignPanel::Awake() {
  BasePanel::Awake();
  // The day items' controls call these by name, with the item's day number.
  RegisterMessage("Sign", [this](const std::string& arg) { Sign(std::atoi(arg.c_str())); });
  RegisterMessage("BuSign", [this](const std::string& arg) { BuSign(std::atoi(arg.c_str())); });
}

void SignPanel::Init() {
  // Init runs again after each sign-in, so the wiring is done once; otherwise every pass would add
  // another click sound to the same buttons.
  if (!closeWired_) {
    closeWired_ = true;
    WireButton(*this, closeBtn.get(), "closeBtn", [] {
      UIManager::Instance().HidePanel<SignPanel>();
      PlayButtonSound();
    });
    // Every control on a day item clicks like any other panel button.
    for (auto& item : checkInButtons)
      if (engine::GameObject* g = item.get())
        for (auto* b : g->GetComponentsInChildren<engine::ui::Button>(true)) b->onClick.AddListener(PlayButtonSound);
  }

  // Before the first free sign-in there is no start date to read, so today is index 0; afterwards
  // the index is capped at rewardDay, by default 7, one past the last record.
  diffDay = Prefs::GetInt("checkDayCount") > 0 ? std::min(DayOfCalendar(), rewardDay) : 0;
  Debug::Log("签到天数差: " + std::to_string(diffDay));

  for (int i = 0; i < kDays; ++i) {
    checkInRecords[i] = Prefs::GetInt(RecordKey(i));
    // A day still ahead is marked 1 unless a video has already made it up to 2.
    if (i > diffDay && checkInRecords[i] != 2) checkInRecords[i] = 1;
  }
  Draw();
}

int SignPanel::DayOfCalendar() {
  const std::string stored = Prefs::GetString("checkDay");
  const DateTime now = DateTime::Now();
  if (auto first = Culture::ParseShortDate(stored)) return AdShow::AdDayDiff(*first, now);

  // The first day no longer reads (another culture wrote it, or it was edited): keep it aside and carry on from the
  // day after the last one signed, so neither a paid day nor today's sign-in is lost.
  int lastSigned = -1;
  // With records 0 … 2 signed, lastSigned is 2 and today becomes 3, so the new first day lies
  // three days back; with nothing signed, today is 0 and the calendar begins now.
  for (int i = 0; i < kDays; ++i)
    if (Prefs::GetInt(RecordKey(i)) == 2) lastSigned = i;
  const int today = std::min(lastSigned + 1, rewardDay);
  Prefs::SetString("checkDay.unreadable", stored);
  Prefs::SetString("checkDay", Culture::FormatShortDate(now.Date().AddDays(-today)));
  Prefs::Save();
  Debug::LogError("SignPanel: the preference \"checkDay\" (\"" + stored + "\") is not a date of the culture " +
                  Culture::Name() + " (" + Culture::ShortDatePattern() +
                  "); it is kept as \"checkDay.unreadable\" and the calendar goes on at day " + std::to_string(today + 1));
  return today;
}

void SignPanel::Draw() {
  for (int i = 0; i < static_cast<int>(checkInButtons.size()) && i < kDays; ++i) {
    engine::GameObject* item = checkInButtons[i].get();
    const int state = checkInRecords[i];
    // The order of the tests matters: today's record can still hold the 1 stored when that day lay
    // ahead, so today is tested before state 1.
    if (state == 2) {
      ShowMarker(item, kPendingMarker, false);
      ShowMarker(item, kTodayMarker, false);
      ShowMarker(item, kSignedMarker, true);
    } else if (i == diffDay) {
      ShowMarker(item, kPendingMarker, false);
      ShowMarker(item, kTodayMarker, true);
      ShowMarker(item, kSignedMarker, false);
    } else if (state == 1) {
      ShowMarker(item, kPendingMarker, true);
      ShowMarker(item, kTodayMarker, false);
      ShowMarker(item, kSignedMarker, false);
    }
    // A day missed (state 0, before today) keeps the template's markers: pending, to be made up.
  }
}

void SignPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdOther();
}

void SignPanel::HidePanel(std::function<void()> callback) {
  BasePanel::HidePanel(std::move(callback));
  AdShow::AdHome();
}

void SignPanel::Sign(int /*id*/) {
  // Index 0 with a sign-in counted means day 1 was signed today; a negative index, from a clock
  // set back, stops here too, before it could reach checkInRecords.
  if (Prefs::GetInt("checkDayCount") >= 1 && diffDay <= 0) {
    AdShow::AdAlert("今日已签到!", "Signed in!");
    return;
  }
  // Past the last day there is no today left to sign.
  if (diffDay >= kDays) {
    Debug::Log("签到已结束");
    return;
  }
  if (checkInRecords[diffDay] == 2) {
    Debug::Log("今日已签到");
  } else {
    checkInRecords[diffDay] = 2;
    const auto unsigned0 = std::count(checkInRecords.begin(), checkInRecords.end(), 0);
    Debug::Log("今日签到成功，未签到天数为" + std::to_string(unsigned0));
    Prefs::SetInt("checkDayCount", Prefs::GetInt("checkDayCount") + 1);
    // Only the first free sign-in gets here with index 0, since the test at the top turns back
    // later ones; its date is what DayOfCalendar counts from.
    if (diffDay == 0) Prefs::SetString("checkDay", Culture::FormatShortDate(DateTime::Now()));
    GetReward(diffDay);
  }
  StoreRecords();
  Prefs::Save();
  Init();
}

void SignPanel::BuSign(int id) {
  // Day 1 … 7 becomes index 0 … 6; a message text that is no number reads as 0, gives -1 and is
  // refused below.
  signId = id - 1;
  Debug::Log("补签" + std::to_string(signId));
  if (signId < 0 || signId >= kDays) {
    Debug::LogError("SignPanel: there is no day " + std::to_string(id) + " to make up");
    return;
  }
  engine::Ref<SignPanel> self(this);
  ClientIdeSystem::Control(ClientIde::Video, "sign", true, [self](bool watched) {
    SignPanel* panel = self.get();
    if (!panel) return;
    if (!watched) {
      AdShow::AdAlert("观看完整视频才能补签成功!", "Only by watching the complete video can the endorsement be successful!");
      return;
    }
    panel->checkInRecords[panel->signId] = 2;
    panel->GetReward(panel->signId);
    panel->StoreRecords();
    Prefs::Save();
    panel->Init();
  });
}

int SignPanel::Coins(int today) {
  static constexpr int coins[kDays] = {200, 400, 600, 700, 900, 1000, 5000};
  // Index 6 pays 5000; index 0 takes the fallback, which equals its table entry of 200.
  return today >= 1 && today <= 6 ? coins[today] : 200;
}

void SignPanel::GetReward(int today) {
  const int coins = Coins(today);
  BrawnManager::Instance().AddCoins(coins);
  RefreshShopCoins();
  AdShow::AdAlert("恭喜签到获得 " + std::to_string(coins) + " 金币奖励!",
                  "Congratulations on signing get " + std::to_string(coins) + " coin rewards!");
}

// Leaves the flush to disk to the callers, which call Prefs::Save afterwards.
void SignPanel::StoreRecords() const {
  for (int i = 0; i < kDays; ++i) Prefs::SetInt(RecordKey(i), checkInRecords[i]);
}

}  // namespace game
