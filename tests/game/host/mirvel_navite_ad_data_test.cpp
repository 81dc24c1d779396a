/*
 * Checks how a native advert record in JSON becomes a typed struct, and what the reader reports
 * when the JSON does not fit. The first test feeds one good record and one empty object. The
 * second runs a table of bad records, each of which must give no result and an error naming the
 * path to the faulty value.
 */
#include "game/host/mirvel_navite_ad_data.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Json;

TEST(ReadNativeAdData, ReadsFieldsByNameAndKeepsDefaultsForAbsentKeys) {
  std::string error;
  auto d = ReadNativeAdData(Json::parse(R"({
      "code": 200, "unknownKey": [1, 2],
      "adList": [ { "adId": "a1", "title": "T", "imgUrlList": ["u1", "u2"], "creativeType": 8, "icon": "i" },
                  { "adId": "a2" } ],
      "config": { "closeBgBtn": true, "closePosY": 12 },
      "icon": { "type": 2, "horizontal": "right", "vertical_num": -4 } })"),
                            &error);
  // Stops the test here on failure, since the lines below dereference the result; the size check
  // does the same for the list indexing.
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->code, 200);
  ASSERT_EQ(d->adList.size(), 2u);
  EXPECT_EQ(d->adList[0].adId, "a1");
  EXPECT_EQ(d->adList[0].imgUrlList, (std::vector<std::string>{"u1", "u2"}));
  EXPECT_EQ(d->adList[0].creativeType, 8);
  EXPECT_EQ(d->adList[0].icon, "i");
  EXPECT_EQ(d->adList[0].source, "");
  EXPECT_EQ(d->adList[1].creativeType, 0);
  EXPECT_TRUE(d->config.closeBgBtn);
  EXPECT_FALSE(d->config.isTextBtn);
  EXPECT_EQ(d->config.closePosY, 12);
  EXPECT_EQ(d->config.closeBtnWidth, 0);
  EXPECT_EQ(d->icon.type, 2);
  EXPECT_EQ(d->icon.horizontal, "right");
  EXPECT_EQ(d->icon.vertical, "");
  EXPECT_EQ(d->icon.vertical_num, -4);

  // An empty object is valid input: numbers come out as 0 and the list as empty, not as an error.
  auto empty = ReadNativeAdData(Json::object(), &error);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->code, 0);
  EXPECT_TRUE(empty->adList.empty());
}

TEST(ReadNativeAdData, AWrongTypeNamesTheKey) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Values are not converted: "200" in quotes is no number. 3000000000 is whole but above
  // 2147483647, the largest 32-bit int, so it is refused rather than wrapped.
  const std::vector<Case> cases = {
      {R"({"code": "200"})", "code: expected a whole number, got \"200\""},
      {R"({"code": 2.5})", "code: expected a whole number, got 2.5"},
      {R"({"code": 3000000000})", "code: expected a whole number, got 3000000000"},
      {R"({"adList": {"adId": "a"}})", "adList: expected a list of objects"},
      {R"({"adList": [5]})", "adList[0]: expected an object, got 5"},
      {R"({"adList": [{"imgUrlList": ["a", 3]}]})", "adList[0].imgUrlList[1]: expected text, got 3"},
      {R"({"adList": [{}, {"title": null}]})", "adList[1].title: expected text, got null"},
      {R"({"config": {"isTest": "true"}})", "config.isTest: expected true or false, got \"true\""},
      {R"({"icon": {"horizontal_num": "20"}})", "icon.horizontal_num: expected a whole number"},
      {R"([1, 2])", "expected a JSON object"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.json);
    std::string error;
    EXPECT_FALSE(ReadNativeAdData(Json::parse(k.json), &error));
    // Looks for a fragment, so the full message may say more.
    EXPECT_NE(error.find(k.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace game
