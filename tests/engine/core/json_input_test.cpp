// Outside JSON: bounds on size and depth, and messages that name the key where the text went wrong.
#include "engine/core/json_input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Runs a parse that must fail and returns its message. If the parse succeeds the expectation fails
// but the test goes on, and only the first 80 characters are printed because some inputs here are
// very long.
std::string ErrorOf(const std::string& text, JsonLimits limits = {}) {
  std::string error;
  auto j = ParseJsonInput(text, limits, &error);
  EXPECT_FALSE(j) << text.substr(0, 80);
  return error;
}

TEST(JsonInputTest, ReadsWhatTheLibraryReads) {
  std::string error;
  auto j = ParseJsonInput(R"({"a": [1, 2.5, "x", null, true], "b": {"c": -3}})", {}, &error);
  ASSERT_TRUE(j) << error;
  EXPECT_EQ((*j)["a"][1].get<double>(), 2.5);
  EXPECT_EQ((*j)["b"]["c"].get<int>(), -3);
  JsonLimits withComments;
  withComments.comments = true;
  EXPECT_TRUE(ParseJsonInput("{ // a note\n \"a\": 1 /* more */ }", withComments, &error)) << error;
  // The same kind of comment that passed with the flag set is refused under the default limits.
  EXPECT_FALSE(ParseJsonInput("{ // a note\n \"a\": 1 }", {}, &error));
}

// The key path joins names with dots and puts array indexes in brackets, counted from 0. A number
// that is the whole text has no path, so its message starts without one.
TEST(JsonInputTest, ANumberNoDoubleHoldsNamesItsKey) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"wait": 1e999})", "wait: the number 1e999 is out of range"},
      {R"({"segments": [{"type": "straight"}, {"length": -1e999}]})",
       "segments[1].length: the number -1e999 is out of range"},
      {R"([0, [1, 1e400]])", "[1][1]: the number 1e400 is out of range"},
      {"1e999", "the number 1e999 is out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(JsonInputTest, DeepNestingAndLongTextAreRefusedUnread) {
  // None of these brackets is closed, so a depth message rather than a syntax error shows the
  // parser stopped at the bound. The 33rd bracket sits at index 0 of 32 open arrays, hence 32
  // times "[0]".
  std::string deep(100000, '[');
  std::string where;
  for (int i = 0; i < 32; ++i) where += "[0]";
  EXPECT_EQ(ErrorOf(deep), where + ": nested deeper than 32 levels");
  std::string objects;
  for (int i = 0; i < 40; ++i) objects += "{\"k\":";
  EXPECT_NE(ErrorOf(objects).find("nested deeper than 32 levels"), std::string::npos);
  // Exactly at the bound is fine.
  std::string ok = std::string(32, '[') + std::string(32, ']');
  std::string error;
  EXPECT_TRUE(ParseJsonInput(ok, {}, &error)) << error;

  JsonLimits small;
  small.maxBytes = 10;
  EXPECT_EQ(ErrorOf("[1,2,3,4,5,6]", small), "is 13 bytes long, more than the 10 allowed");
}

TEST(JsonInputTest, SyntaxErrorsAreShortAndSayWhere) {
  // The size bound is raised to 2 MiB so that this text of just over 1 MiB gets past it and
  // reaches the parser.
  std::string error = ErrorOf("{\"a\": " + std::string(1 << 20, 'x') + "}", JsonLimits{2 << 20, 32, false});
  // rfind with position 0 can only match at the very start, so this is a "starts with" check.
  EXPECT_EQ(error.rfind("not valid JSON (near a): parse error at line 1, column", 0), 0u) << error;
  EXPECT_LT(error.size(), 300u) << "a megabyte of garbage must not end up in the log";
  EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  // The key the error sits under is named, but a key may be any length too.
  const std::string longKey(5000, 'k');
  error = ErrorOf("{\"" + longKey + "\": {\"" + longKey + "\" 7}}", JsonLimits{});
  EXPECT_EQ(error.rfind("not valid JSON (near kkk", 0), 0u) << error;
  EXPECT_LT(error.size(), 400u) << error;
}

TEST(JsonInputTest, ExcerptsAreShortAndKeepCharactersWhole) {
  EXPECT_EQ(Excerpt("short"), "short");
  // The bound includes the three dots: 7 letters and "..." make 10.
  EXPECT_EQ(Excerpt(std::string(100, 'a'), 10), "aaaaaaa...");
  // "金" is three bytes: a cut inside it moves back to before it.
  EXPECT_EQ(Excerpt("ab金金金", 7), "ab...");
  // For a JSON string the bound counts the text inside the quotes, so the result is 12 characters
  // with them.
  EXPECT_EQ(Excerpt(Json(std::string(100, 'b')), 10), "\"bbbbbbb...\"");
  EXPECT_EQ(Excerpt(Json::parse(R"({"a":1})")), R"({"a":1})");
}

}  // namespace
}  // namespace engine
