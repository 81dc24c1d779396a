/*
 * Checks the AdShow helpers for language choice, day counting and decisions that hang on the
 * channel. The first three tests call plain functions and need no fixture. The last two use
 * HostTest, because AdQuitFrom and AdIsOppo only queue a request and decide once a callChannel
 * answer arrives.
 */
#include "game/host/ad_show.h"

#include "game/host/language.h"
#include "host_fixture.h"

namespace game::testing {
namespace {

using engine::DateTime;

TEST(AdShow, AdFanYiPicksTheTextOfTheCurrentLanguage) {
  const std::string ch = "观看完整视频才能获得奖励!", en = "Watch the full video to get rewarded!";
  CurrentLanguage::value = Language::English;
  EXPECT_EQ(AdShow::AdFanYi(ch, en), en);
  CurrentLanguage::value = Language::Chinese;
  EXPECT_EQ(AdShow::AdFanYi(ch, en), ch);
  CurrentLanguage::value = static_cast<Language>(7);  // anything that is not Chinese reads English
  EXPECT_EQ(AdShow::AdFanYi(ch, en), en);
  // The language is shared by the whole process, so it goes back to English for whatever test runs
  // next.
  CurrentLanguage::value = Language::English;
}

TEST(AdShow, AdDayDiffCountsCalendarDays) {
  engine::Debug::SetEchoToStderr(false);
  struct Case {
    const char* what;
    DateTime start, end;
    int days;
  };
  // Time of day is dropped and the sign follows end minus start. From 07:00 on March 1 to 06:00 on
  // March 8 is an hour short of seven full days, yet counts as 7, and February 28 to March 1 gives
  // 2 because 2024 has a February 29.
  const Case cases[] = {
      {"one minute across midnight", {2024, 3, 9, 23, 59}, {2024, 3, 10, 0, 1}, 1},
      {"same day, morning to evening", {2024, 3, 9, 8, 0}, {2024, 3, 9, 20, 0}, 0},
      {"same day, evening to morning", {2024, 3, 9, 20, 0}, {2024, 3, 9, 8, 0}, 0},
      {"end a day earlier", {2024, 3, 10, 12, 0}, {2024, 3, 9, 12, 0}, -1},
      {"backwards across midnight", {2024, 3, 10, 0, 1}, {2024, 3, 9, 23, 59}, -1},
      {"start of one day to the end of the next", {2024, 3, 9, 0, 0}, {2024, 3, 10, 23, 59}, 1},
      {"across the year's end", {2023, 12, 31, 23, 59}, {2024, 1, 1, 0, 0}, 1},
      {"across the leap day", {2024, 2, 28, 12, 0}, {2024, 3, 1, 12, 0}, 2},
      {"a week later", {2024, 3, 1, 7, 0}, {2024, 3, 8, 6, 0}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AdShow::AdDayDiff(c.start, c.end), c.days);
  }
}

TEST(AdShow, AdDayDiffLogsBothDatesAndTheDays) {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::Capture log;
  AdShow::AdDayDiff({2024, 3, 9, 23, 59}, {2024, 3, 10, 0, 1});
  // The line reads as a subtraction: the end date first, then the start, both cut to midnight,
  // then the result.
  EXPECT_TRUE(log.Contains("2024-03-10 00:00:00-2024-03-09 00:00:00=1"));
}

TEST_F(HostTest, AdQuitFromFollowsTheChannelsShowExit) {
  struct Case {
    const char* answer;
    bool withAction;
    bool actionRuns;
    bool hostQuits;
  };
  // A missing showExit counts as false, so the host quits. With showExit on and no action given,
  // neither side does anything, and the empty function must not be called.
  const Case cases[] = {
      {R"({"showExit": false})", true, false, true},
      {R"({"showExit": true})", true, true, false},
      {R"({})", true, false, true},
      {R"({"showExit": true})", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.withAction ? " with action" : " without action"));
    host.ClearCalls();
    bool ran = false;
    AdShow::AdQuitFrom(c.withAction ? std::function<void()>([&] { ran = true; }) : nullptr);
    EXPECT_TRUE(host.CallsTo("ADShowQuit").empty()) << "nothing is decided before the channel answers";
    host.AnswerOldest("onChannelInfo", "callChannel", c.answer);
    Frame();
    EXPECT_EQ(ran, c.actionRuns);
    EXPECT_EQ(host.CallsTo("ADShowQuit").size(), c.hostQuits ? 1u : 0u);
  }
}

TEST_F(HostTest, AdIsOppoRunsTheActionOnlyOnOppoAndLogsTheChannel) {
  struct Case {
    const char* channel;
    bool runs;
  };
  // "7" is the number of the oppo member given as text, so it must behave like the name.
  // "oppo_rpk" shows that sharing the prefix is not enough.
  for (const Case& c : {Case{"oppo", true}, Case{"7", true}, Case{"oppo_rpk", false}, Case{"vivo", false}}) {
    SCOPED_TRACE(c.channel);
    bool ran = false;
    engine::Debug::Capture log;
    AdShow::AdIsOppo([&] { ran = true; });
    Answer("callChannel", std::string(R"({"channelName": ")") + c.channel + "\"}");
    EXPECT_EQ(ran, c.runs);
    // The expected name comes from the channel the receiver parsed, not from the raw text of the
    // answer.
    EXPECT_TRUE(log.Contains(ChannelName(receiver->initChannel)));
  }
}

}  // namespace
}  // namespace game::testing
