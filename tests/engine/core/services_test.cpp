// Preferences, the wall clock and dates, random ranges, input edges, layout maths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/core.h"
#include "engine/core/file_util.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

using ServicesTest = CoreFixture;

TEST_F(ServicesTest, PreferencesSurviveARestartWithTheirTypes) {
  PlayerPrefs::SetInt("TarnoCoins", 120);
  PlayerPrefs::SetFloat("GameMusicValue", 0.5f);
  PlayerPrefs::SetString("BrawnsTime", "2026-12-22 23:59:00");
  PlayerPrefs::Save();
  // Drops what is in memory, so the reads below show what Save put in the file.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("TarnoCoins"), 120);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameMusicValue"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("BrawnsTime"), "2026-12-22 23:59:00");
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 7), 7);
  // The fallback is -1 so that a 0 cut from the stored 0.5 would be noticed.
  EXPECT_EQ(PlayerPrefs::GetInt("GameMusicValue", -1), -1) << "a float key does not read as an int";
  // The keys come out in alphabetical order, not in the order they were set, and without the
  // "ints" and "floats" groups the file uses. 0.5 is exact in binary, so its text has no rounding
  // digits.
  EXPECT_EQ(PlayerPrefs::ToJson(), R"({"BrawnsTime":"2026-12-22 23:59:00","GameMusicValue":0.5,"TarnoCoins":120})");
}

TEST_F(ServicesTest, BrokenPreferencesAreKeptAsideAndTheStoreStartsEmpty) {
  // Three ways to be broken: a store with one value of the wrong type, text that is not JSON, and
  // JSON that is not an object. In each the key "a" must fall back to the default.
  for (const char* broken : {"{\"ints\": {\"a\": \"x\"}}", "garbage", "[1,2]"}) {
    std::string file = dataDir + "/prefs.json";
    std::ofstream(file) << broken;
    PlayerPrefs::Reload();
    Debug::Capture log;
    EXPECT_EQ(PlayerPrefs::GetInt("a", -5), -5) << broken;
    EXPECT_TRUE(log.Contains("kept aside")) << broken;
    bool aside = false;
    for (auto& e : std::filesystem::directory_iterator(dataDir))
      if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) {
        aside = true;
        EXPECT_EQ(*files::Read(e.path().string()), broken);
        std::filesystem::remove(e.path());
      }
    EXPECT_TRUE(aside) << broken;
  }
}

TEST_F(ServicesTest, AtomicWriteLeavesNoTemporaryAndReplacesWhole) {
  std::string file = dataDir + "/x.bin";
  ASSERT_TRUE(files::WriteAtomic(file, "old"));
  ASSERT_TRUE(files::WriteAtomic(file, "new content"));
  EXPECT_EQ(*files::Read(file), "new content");
  for (auto& e : std::filesystem::directory_iterator(dataDir))
    EXPECT_EQ(e.path().filename().string(), "x.bin") << "no temporary file is left";
  // A missing folder is not created; the write reports failure.
  EXPECT_FALSE(files::WriteAtomic(dataDir + "/no/such/dir/x", "y"));
}

TEST_F(ServicesTest, AFailedFlushKeepsTheOldFileAndLeaksNoDescriptor) {
  const std::string file = dataDir + "/x.bin";
  ASSERT_TRUE(files::WriteAtomic(file, "old"));
  // Counts the entries of /proc/self/fd, which exists on Linux. Listing the folder opens a
  // descriptor of its own, but it does so in both counts and cancels out.
  auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  const auto before = openDescriptors();
  // Fails as a real flush would, with -1 and errno set, so that WriteAtomic takes its error path
  // after the new content has been written.
  files::SetFileSyncForTesting([](int) {
    errno = EIO;
    return -1;
  });
  std::string error;
  // Repeated so that a descriptor lost on each failure shows up as a difference of 20.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(files::WriteAtomic(file, "new", &error));
  // The hook is cleared before the checks. The loop above uses EXPECT, which does not leave the
  // test, so this line is reached even if a write wrongly succeeds.
  files::SetFileSyncForTesting(nullptr);
  EXPECT_NE(error.find("cannot flush"), std::string::npos) << error;
  EXPECT_EQ(openDescriptors(), before);
  EXPECT_EQ(*files::Read(file), "old");
  for (const auto& e : std::filesystem::directory_iterator(dataDir))
    EXPECT_EQ(e.path().filename().string(), "x.bin") << "the failed writes leave no temporary file";
}

TEST_F(ServicesTest, SimulatedWallClockCrossesMidnight) {
  rt->SetWallClock(DateTime(2026, 12, 31, 23, 59, 0));
  EXPECT_EQ(DateTime::Now().ToString(), "2026-12-31 23:59:00");
  // 61 seconds after 23:59:00 is one second past midnight, which carries through day, month and
  // year at once.
  rt->Advance(61.0, 0.5);
  EXPECT_EQ(DateTime::Now().ToString(), "2027-01-01 00:00:01");
  rt->JumpWallClock(-3600);
  EXPECT_EQ(DateTime::Now().ToString(), "2026-12-31 23:00:01");
  Time::timeScale(0);
  rt->Advance(10.0, 0.5);
  // The jump back left 23:00:01, and ten real seconds make it 23:00:11 although game time stands
  // still.
  EXPECT_EQ(DateTime::Now().Second(), 11) << "the wall clock follows real time, not game time";
}

TEST_F(ServicesTest, DateTextRoundTripsAndRejectsJunk) {
  DateTime d(2024, 2, 29, 7, 5, 9);
  EXPECT_EQ(DateTime::TryParse(d.ToString()), d);
  // Slashes and a month or hour without a leading zero are accepted as well.
  EXPECT_EQ(DateTime::TryParse("2024/2/29 7:05:09"), d);
  EXPECT_EQ(DateTime::TryParse("2024-02-29"), DateTime(2024, 2, 29));
  // 2023 has no 29 February, 13 is no month and 24 no hour; the last text has the month first and
  // a PM mark.
  for (const char* bad : {"", "yesterday", "2023-02-29 00:00:00", "2024-13-01", "2024-01-01 24:00:00", "12/22/2026 10:00 PM"})
    EXPECT_FALSE(DateTime::TryParse(bad).has_value()) << bad;
  EXPECT_EQ(DateTime(2026, 12, 22).DayOfWeek(), 2);  // a Tuesday
  // The difference is -330 seconds. Both parts are cut towards zero and keep the sign, -5 minutes
  // and -30 seconds; rounding down would give -6 and 30.
  TimeSpan back = DateTime(2026, 1, 1) - DateTime(2026, 1, 1, 0, 5, 30);
  EXPECT_EQ(back.Minutes(), -5);
  EXPECT_EQ(back.Seconds(), -30);
}

TEST_F(ServicesTest, RandomRangesAndSeeds) {
  Random::InitState(42);
  // Both start outside the range on the wrong side, so the first draw replaces them. With 2000
  // draws from three values, missing one is practically impossible, and the fixed seed makes the
  // run repeatable.
  int lo = 100, hi = -100;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 2) << "the upper bound of the integer range is excluded";
  // An empty integer range gives its lower bound, although the upper one is otherwise excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(7);
  float a = Random::Range(0.0f, 1.0f);
  Random::InitState(7);
  // Compared exactly: the same seed must give the same first number, bit for bit.
  EXPECT_EQ(a, Random::Range(0.0f, 1.0f));
}

TEST_F(ServicesTest, KeyEdgesLastOneFrame) {
  // Input state is shared by the whole process, so keys left by another test are cleared first and
  // this test's own are cleared at the end.
  Input::Reset();
  Input::SetKey(KeyCode::Escape, true);
  rt->RunFrame(0.016);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetBackDown());
  rt->RunFrame(0.016);
  // Nothing was set since the last frame: the edge is gone while the key still counts as held.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::SetKey(KeyCode::Escape, false);
  rt->RunFrame(0.016);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  Input::SetKey(KeyCode::RightArrow, true);
  // A full second lets the axis reach its end value, so that the reversal below starts from 1.
  rt->Advance(1.0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  Input::SetKey(KeyCode::RightArrow, false);
  Input::SetKey(KeyCode::A, true);
  rt->RunFrame(0.016);
  EXPECT_LE(Input::GetAxis("Horizontal"), 0.0f) << "reversing snaps through zero";
  Input::Reset();
}

// The expected rect is x, y, width and height measured from the element's own pivot; the expected
// local position is where that pivot lies, measured from the parent's.
struct LayoutCase {
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectedRect;
  Vector2 expectedLocal;
};

TEST_F(ServicesTest, RectLayoutInsideParent) {
  GameObject* parent = GameObject::Create("Canvas", true);
  auto* prt = parent->rectTransform();
  prt->sizeDelta = {1280, 720};
  // The parent spans -640 to 640 and -360 to 360 around its centre. In the third case the anchors
  // stretch to 1280 by 720 and sizeDelta takes off 40 and 20, giving 1240 by 700. In the fourth
  // the anchor is the corner (640, 360), moved by -10 each way to (630, 350), and a pivot of (1,
  // 1) puts the whole rect at negative coordinates.
  std::vector<LayoutCase> cases = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-640, -360, 1280, 720}, {0, 0}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {-620, -350, 1240, 700}, {0, 0}},
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 80}, {-200, -80, 200, 80}, {630, 350}},
      {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {64, 64}, {0, 0, 64, 64}, {-620, -330}},
  };
  for (auto& c : cases) {
    GameObject* g = GameObject::Create("el", true);
    g->transform().SetParent(&parent->transform(), false);
    auto* r = g->rectTransform();
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.anchoredPosition;
    r->sizeDelta = c.sizeDelta;
    EXPECT_EQ(r->rect(), c.expectedRect);
    Vector3 lp = r->localPosition();
    EXPECT_EQ(Vector2(lp.x, lp.y), c.expectedLocal);
  }
  // Offsets inset a stretched form, as the safe-area inset of the panels does.
  GameObject* form = GameObject::Create("Form", true);
  form->transform().SetParent(&parent->transform(), false);
  auto* f = form->rectTransform();
  f->anchorMin = {0, 0};
  f->anchorMax = {1, 1};
  f->sizeDelta = {0, 0};
  f->offsetMax({-30, 0});
  // Each setter must move its own edge and leave the other alone: 1280 less 30 on each side is
  // 1220, and both offsets still read back as set.
  f->offsetMin({30, 0});
  EXPECT_EQ(f->rect().width, 1220);
  EXPECT_EQ(f->offsetMin(), Vector2(30, 0));
  EXPECT_EQ(f->offsetMax(), Vector2(-30, 0));
}

TEST(MathTest, EulerAndLookRotationAgree) {
  Quaternion q = Quaternion::Euler(0, 90, 0);
  Vector3 f = q * Vector3::forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(45, 0, 350)}) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    // Compared as rotations, not as angles, because different Euler triples can describe the same
    // turn, such as 350 and -10 degrees.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f);
  }
  // The direction is not of unit length, so it has to be normalised: each part of the result is
  // 1/√2, about 0.7071. It is level, so up stays up.
  Quaternion l = Quaternion::LookRotation({1, 0, 1});
  Vector3 lf = l * Vector3::forward();
  EXPECT_NEAR(lf.x, 0.7071f, 1e-4);
  EXPECT_NEAR((l * Vector3::up()).y, 1, 1e-4);
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 2, 2});
  // A trip out and back: (4, 5, 6) is scaled to (8, 10, 12), turned to (12, 10, -8) and moved to
  // (13, 12, -5), and the inverse must undo all three. x and z are checked because the quarter
  // turn swaps them.
  Vector3 p = m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6}));
  EXPECT_NEAR(p.x, 4, 1e-4);
  EXPECT_NEAR(p.z, 6, 1e-4);
}

}  // namespace
}  // namespace engine
