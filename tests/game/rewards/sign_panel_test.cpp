// The daily check-in over the wall clock: which day is today, what each sign-in pays and stores, the markers.
#include "game/rewards/sign_panel.h"

#include "engine/core/culture.h"

#include "game/panels/main_panel.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace game::testing {
namespace {

namespace Prefs = engine::PlayerPrefs;

/// What the player does while the panel is open.
struct Act {
  enum Kind {
    Sign,        // today's free sign-in button (or Sign(day) when no item shows one)
    MakeUp,      // the video badge of a day, video watched
    MakeUpFail,  // the same, video closed early
    Wall,        // the wall clock moves to `at` while the panel stays open
  } kind;
  // Counted from 1. A Sign act ignores it while a today button is on show; otherwise it goes to
  // Sign() as it is, so a plain {Act::Sign} after signing in calls Sign(0).
  int day = 0;
  // Read by Wall only and null for the other kinds.
  const char* at = nullptr;
};

/// The panel opened at `at` and the day it found, the acts, then what it shows: one letter per day, T today, P pending (the video
/// badge), S signed, - no marker; and the toasts of the visit.
struct Visit {
  const char* at;
  // Counted from 0 and not limited to the seven days: -2 when the clock stands two days before day
  // 1, 7 or more once the calendar is over.
  int diffDay;  // today's index in the calendar when the panel opened
  std::vector<Act> acts;
  const char* markers;
  std::vector<std::string> alerts;
};

// The visits run in order on the same stored data, each with a newly opened panel. The remaining
// fields describe what is stored after the last visit.
struct Case {
  const char* name;
  std::vector<Visit> visits;
  int coins;
  // Counts free sign-ins only. In the skipped-day case two sign-ins and one make-up leave it at 2,
  // though three days are signed.
  int checkDayCount;
  const char* checkDay;
  // One digit per day, 2 for a signed day and 1 for an unsigned one.
  const char* records;  // "CheckInRecord0" … "CheckInRecord6"
};

const std::string kSigned200 = "Congratulations on signing get 200 coin rewards!";
std::string Paid(int coins) { return "Congratulations on signing get " + std::to_string(coins) + " coin rewards!"; }
const std::string kAlready = "Signed in!";
const std::string kNoVideo = "Only by watching the complete video can the endorsement be successful!";

class SignPanelTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    // "checkDay" is stored in the culture's short date, so the expected "12/22/2026" holds only
    // under a fixed culture.
    engine::Culture::SetOverride("en_US.UTF-8");
  }
  void TearDown() override {
    engine::Culture::SetOverride("");
    RewardsTest::TearDown();
  }
  // ASSERT cannot be used in a function that returns a value, so an unreadable text is recorded as
  // a failure and a default date is handed back.
  static engine::DateTime At(const char* text) {
    auto t = engine::DateTime::TryParse(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(engine::DateTime{});
  }
  // The clock is set first because the panel works out today's index when it opens and keeps it
  // until it is reopened.
  SignPanel* OpenAt(const char* at) {
    StandAt(At(at));
    return Open<SignPanel>();
  }
  static engine::GameObject* Item(SignPanel* p, int day) { return p->checkInButtons.at(day - 1).get(); }
  // `day` counts from 1, while `child` is one of SignPanel's marker indices.
  static engine::GameObject* Marker(SignPanel* p, int day, int child) {
    return &Item(p, day)->transform().GetChild(child)->gameObject();
  }
  static std::string Markers(SignPanel* p) {
    std::string out;
    for (int d = 1; d <= 7; ++d) {
      const bool pending = Marker(p, d, SignPanel::kPendingMarker)->activeSelf();
      const bool today = Marker(p, d, SignPanel::kTodayMarker)->activeSelf();
      const bool done = Marker(p, d, SignPanel::kSignedMarker)->activeSelf();
      // The three flags are added as integers, so two active markers give 2 and a '?'. No expected
      // string contains one, so a day with overlapping markers fails the comparison.
      out += pending + today + done > 1 ? '?' : pending ? 'P' : today ? 'T' : done ? 'S' : '-';
    }
    return out;
  }
  static std::string Records() {
    std::string out;
    for (int i = 0; i < 7; ++i) out += std::to_string(Prefs::GetInt("CheckInRecord" + std::to_string(i)));
    return out;
  }
  void Do(SignPanel* p, const Act& a) {
    switch (a.kind) {
      case Act::Sign: {
        // Stays null when no day shows the today marker, as after today's sign-in, outside the
        // seven days, or when today was made up in advance.
        engine::GameObject* button = nullptr;
        for (int d = 1; d <= 7 && !button; ++d)
          if (Marker(p, d, SignPanel::kTodayMarker)->activeInHierarchy())
            button = &Marker(p, d, SignPanel::kTodayMarker)->transform().Find("SignBtn")->gameObject();
        if (button) EXPECT_TRUE(Click(button));
        else p->Sign(a.day);
        break;
      }
      case Act::MakeUp:
      case Act::MakeUpFail: {
        engine::GameObject* badge = Marker(p, a.day, SignPanel::kPendingMarker);
        // The badge is inactive on a day that is today or already signed. Making up day 1 on the
        // first day therefore goes through BuSign(1) directly.
        if (badge->activeInHierarchy()) EXPECT_TRUE(Click(badge));
        else p->BuSign(a.day);
        // The result can be dropped because AnswerVideo records its own failure when the last host
        // call was not a "sign" video.
        AnswerVideo("sign", a.kind == Act::MakeUp);
        break;
      }
      case Act::Wall:
        StandAt(At(a.at));
        break;
    }
  }
};

TEST_F(SignPanelTest, TheCalendarOverTheWallClock) {
  // Days 1 to 7 pay 200, 400, 600, 700, 900, 1000 and 5000, together 8800, and a make-up pays the
  // same as the day's free sign-in. Only a free sign-in sets "checkDay" and raises the count. So
  // after a lone make-up of day 1 the next date still has index 0, and Sign(1) there neither pays
  // nor shows a toast.
  const Case cases[] = {
      {"fresh install: day 1 is today and pays 200",
       {{"2026-12-22 12:00:00", 0, {}, "TPPPPPP", {}},
        {"2026-12-22 12:00:00", 0, {{Act::Sign}}, "SPPPPPP", {kSigned200}}},
       200, 1, "12/22/2026", "2111111"},
      {"the next day begins one minute after midnight",
       {{"2026-12-22 23:59:00", 0, {{Act::Sign}}, "SPPPPPP", {kSigned200}},
        {"2026-12-23 00:01:00", 1, {}, "STPPPPP", {}},
        {"2026-12-23 00:01:00", 1, {{Act::Sign}}, "SSPPPPP", {Paid(400)}}},
       600, 2, "12/22/2026", "2211111"},
      {"a second sign-in on the same day changes nothing",
       {{"2026-12-22 08:00:00", 0, {{Act::Sign}, {Act::Sign}}, "SPPPPPP", {kSigned200, kAlready}},
        {"2026-12-22 23:59:59", 0, {{Act::Sign, 1}}, "SPPPPPP", {kAlready}}},
       200, 1, "12/22/2026", "2111111"},
      {"a skipped day stays pending and is made up by video",
       {{"2026-12-22 12:00:00", 0, {{Act::Sign}}, "SPPPPPP", {kSigned200}},
        {"2026-12-24 09:00:00", 2, {{Act::Sign}}, "SPSPPPP", {Paid(600)}},
        {"2026-12-24 09:00:00", 2, {{Act::MakeUpFail, 2}, {Act::MakeUp, 2}}, "SSSPPPP", {kNoVideo, Paid(400)}}},
       1200, 2, "12/22/2026", "2221111"},
      {"a day made up in advance pays nothing on its free sign-in",
       {{"2026-12-22 12:00:00", 0, {{Act::Sign}, {Act::MakeUp, 2}}, "SSPPPPP", {kSigned200, Paid(400)}},
        {"2026-12-23 12:00:00", 1, {{Act::Sign, 2}}, "SSPPPPP", {}}},
       600, 1, "12/22/2026", "2211111"},
      {"seven days in a row, day 7 pays 5000",
       {{"2026-12-22 12:00:00", 0, {{Act::Sign}}, "SPPPPPP", {kSigned200}},
        {"2026-12-23 12:00:00", 1, {{Act::Sign}}, "SSPPPPP", {Paid(400)}},
        {"2026-12-24 12:00:00", 2, {{Act::Sign}}, "SSSPPPP", {Paid(600)}},
        {"2026-12-25 12:00:00", 3, {{Act::Sign}}, "SSSSPPP", {Paid(700)}},
        {"2026-12-26 12:00:00", 4, {{Act::Sign}}, "SSSSSPP", {Paid(900)}},
        {"2026-12-27 12:00:00", 5, {{Act::Sign}}, "SSSSSSP", {Paid(1000)}},
        {"2026-12-28 12:00:00", 6, {{Act::Sign}}, "SSSSSSS", {Paid(5000)}}},
       8800, 7, "12/22/2026", "2222222"},
      {"a panel left open across midnight keeps its day until it is reopened",
       {{"2026-12-22 23:58:00", 0, {{Act::Sign}, {Act::Wall, 0, "2026-12-23 00:01:00"}, {Act::Sign}}, "SPPPPPP",
         {kSigned200, kAlready}},
        {"2026-12-23 00:02:00", 1, {{Act::Sign}}, "SSPPPPP", {Paid(400)}}},
       600, 2, "12/22/2026", "2211111"},
      {"a make-up of day 1 before any free sign-in leaves the calendar unstarted",
       {{"2026-12-22 12:00:00", 0, {{Act::MakeUp, 1}}, "SPPPPPP", {kSigned200}},
        {"2026-12-23 12:00:00", 0, {{Act::Sign, 1}}, "SPPPPPP", {}}},
       200, 0, "", "2111111"},
      {"the clock set back before day 1: every unsigned day pending, the free sign-in refused",
       {{"2026-12-22 12:00:00", 0, {{Act::Sign}}, "SPPPPPP", {kSigned200}},
        {"2026-12-20 12:00:00", -2, {{Act::Sign, 1}}, "SPPPPPP", {kAlready}}},
       200, 1, "12/22/2026", "2111111"},
      {"past the calendar's end only make-ups remain",
       {{"2026-12-22 12:00:00", 0, {{Act::Sign}}, "SPPPPPP", {kSigned200}},
        {"2027-01-05 12:00:00", 7, {{Act::Sign, 1}, {Act::MakeUp, 7}}, "SPPPPPS", {Paid(5000)}}},
       5200, 1, "12/22/2026", "2111112"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Prefs::DeleteAll();
    // DeleteAll has just removed the value that SetUp stored, so it is written again for each
    // case.
    Prefs::SetInt("FirstKestraValue", 1);
    // The manager is a singleton and would carry the previous case's coins along, while each case
    // expects an absolute sum. It is reset after the stored values are wiped, so that the next
    // instance starts from the empty store.
    BrawnManager::ResetInstance();
    for (const Visit& v : k.visits) {
      SCOPED_TRACE(v.at);
      SignPanel* panel = OpenAt(v.at);
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->diffDay, v.diffDay);
      // Cleared after opening, so the toasts compared below come from the acts alone.
      host.ClearCalls();
      for (const Act& a : v.acts) Do(panel, a);
      EXPECT_EQ(Markers(panel), v.markers);
      EXPECT_EQ(Alerts(), v.alerts);
      // The panel has to be gone before the next visit, otherwise the new clock time would not
      // give a new `diffDay`.
      Close<SignPanel>();
    }
    EXPECT_EQ(Coins(), k.coins);
    EXPECT_EQ(Prefs::GetInt("TarnoCoins"), k.coins);
    EXPECT_EQ(Prefs::GetInt("checkDayCount"), k.checkDayCount);
    EXPECT_EQ(Prefs::GetString("checkDay"), k.checkDay);
    EXPECT_EQ(Records(), k.records);
  }
}

TEST_F(SignPanelTest, TheFirstDayIsWrittenAndReadInTheCulturesShortDate) {
  struct Row {
    const char* locale;
    const char* written;
  };
  // The three cultures differ in both order and separator, and 22 cannot be taken for a month, so
  // mixing up day and month would show.
  for (const Row& r : {Row{"zh_CN.UTF-8", "2026/12/22"}, Row{"en_US.UTF-8", "12/22/2026"},
                       Row{"de_DE.UTF-8", "22.12.2026"}}) {
    SCOPED_TRACE(r.locale);
    Prefs::DeleteAll();
    engine::Culture::SetOverride(r.locale);
    SignPanel* panel = OpenAt("2026-12-22 20:00:00");
    Do(panel, {Act::Sign});
    EXPECT_EQ(Prefs::GetString("checkDay"), r.written);
    Close<SignPanel>();
    // Only 36 hours have passed, but two midnights, so the index is 2: calendar dates are
    // compared, not elapsed time. The stored date is read back under the culture that wrote it.
    panel = OpenAt("2026-12-24 08:00:00");
    EXPECT_EQ(panel->diffDay, 2);
    Close<SignPanel>();
  }
}

TEST_F(SignPanelTest, AnUnreadableFirstDayIsKeptAsideAndTheCalendarGoesOnAfterTheLastSignedDay) {
  // Signed days 1 and 2 under another culture whose date this one cannot read.
  Prefs::SetInt("checkDayCount", 2);
  // Year first with dots, which the en_US culture set in SetUp does not read as a date.
  Prefs::SetString("checkDay", "2026.12.20");
  Prefs::SetInt("CheckInRecord0", 2);
  Prefs::SetInt("CheckInRecord1", 2);
  SignPanel* panel = OpenAt("2026-12-22 10:00:00");
  // Days 1 and 2 are signed, so today becomes day 3, index 2. The first day is then rewritten to
  // match, December 22 minus 2 days giving "12/20/2026", and the old text is kept under its own
  // key.
  EXPECT_EQ(panel->diffDay, 2);
  EXPECT_EQ(Markers(panel), "SSTPPPP");
  EXPECT_EQ(Prefs::GetString("checkDay.unreadable"), "2026.12.20");
  EXPECT_EQ(Prefs::GetString("checkDay"), "12/20/2026");
  host.ClearCalls();
  Do(panel, {Act::Sign});
  EXPECT_EQ(Alerts(), std::vector<std::string>{Paid(600)});
  EXPECT_EQ(Prefs::GetInt("checkDayCount"), 3);
}

TEST_F(SignPanelTest, ASignInRefreshesTheHubsCoinsAndTheCloseButtonClosesThePanel) {
  // Opened before the sign-in, so its counter has to be refreshed while it is already on show.
  // Here that happens with the sign-in itself; no reward notice has to be taken first.
  MainPanel* hub = Open<MainPanel>();
  SignPanel* panel = OpenAt("2026-12-22 12:00:00");
  EXPECT_EQ(Calls("ADShowNative", "107").size(), 1u);
  Do(panel, {Act::Sign});
  EXPECT_EQ(hub->coins->text, "200");
  // Leaves only the calls made by closing, so the "106" counted at the end cannot come from an
  // earlier step.
  host.ClearCalls();
  ASSERT_TRUE(Click(panel->closeBtn.get()));
  Run(0.8);
  EXPECT_EQ(UIManager::Instance().GetPanel<SignPanel>(), nullptr);
  EXPECT_EQ(Calls("ADShowNative", "106").size(), 1u);
}

}  // namespace
}  // namespace game::testing
