// The save record against its .Gd value tree: what we write, what we accept and what we refuse.
#include "game/state/player_data_serializeable.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/state/record_codec.h"
#include "tests/engine/nrbf/sample_records.h"

namespace game {
namespace {

using namespace engine::nrbf;

// A record whose currencies, rank, best time and lists all differ from the constructor's values,
// so a member forgotten in writing or reading shows up as a difference after a round trip. The
// refusal test also uses it as the content that must survive. Its negative and largest int values
// exercise the number range.
PlayerDataSerializeable Sample() {
  PlayerDataSerializeable d;
  d.PlayerGold = -40;
  d.PlayerCash = std::numeric_limits<int>::max();
  d.Rank = 3;
  d.xpoints = 1234;
  d.CarsList = {PlayerCar{1, 0, 300, 2, 121.0f, 24.2f, 60.5f, 33.0f, false, false},
                PlayerCar{2, 2500, 500, 5, 209.4f, 45.1f, 64.4f, 72.5f, false, true}};
  d.StarsList = {3, 2, 0, 1, 0};
  d.envioronmentList = {PlayerEnvironment{1, 0, false}, PlayerEnvironment{2, 3000, true}};
  d.CurrentSelectedVehicle = 2;
  d.CurrentMode = 0;
  d.CurrentEnvironment = 2;
  d.SelectedControl = 2;
  d.isSoundOn = false;
  d.isPromoClicked = true;
  d.currentSelectLevel = 4;
  d.isRateUSDone = true;
  d.isNotFirstTime = true;
  d.LastUnlockedLevel = 5;
  d.BestTime = 42.5f;
  return d;
}

TEST(PlayerDataSerializeable, ConstructorValues) {
  const PlayerDataSerializeable d;
  EXPECT_EQ(d.PlayerGold, 10000);
  EXPECT_EQ(d.PlayerCash, 100000);
  // The lists start empty; cars, stars and environments come from the controller's defaults, not
  // from this constructor.
  EXPECT_TRUE(d.CarsList.empty() && d.StarsList.empty() && d.envioronmentList.empty());
  EXPECT_EQ(d.BestTime, 500000.0f);
}

TEST(PlayerDataSerializeable, WritesTheMembersInFileOrderWithDotNetListShapes) {
  const Value tree = ToNrbf(Sample());
  // A reference into tree, as are the lists taken from it below, so tree has to stay alive until
  // the end of the test.
  const Object& o = *tree.AsObject();
  EXPECT_EQ(o.className, "PlayerDataSerializeable");
  EXPECT_EQ(o.library, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  std::vector<std::string> names;
  for (const Member& m : o.members) names.push_back(m.name);
  // Compared as an ordered list, so a member moved to another place fails here even if no name is
  // missing. Names are matched letter for letter, with their odd spellings, since they are what
  // the file stores.
  EXPECT_EQ(names, (std::vector<std::string>{"PlayerGold", "PlayerCash", "Rank", "xpoints", "CarsList", "StarsList",
                                             "envioronmentList", "CurrentSelectedVehicle", "CurrentMode",
                                             "CurrentEnvironment", "SelectedControl", "isSoundOn", "isPromoClicked",
                                             "currentSelectLevel", "isRateUSDone", "isNotFirstTime",
                                             "LastUnlockedLevel", "BestTime"}));
  EXPECT_EQ(o.Find("BestTime")->type, TypeRef::Of(PrimitiveType::Single));
  const List& stars = *o.Find("StarsList")->value.AsList();
  EXPECT_EQ(stars.capacity, 8);  // five Adds grow a list 4 -> 8
  // The version counts the changes made to a .NET list, here one for each of the five Adds.
  EXPECT_EQ(stars.version, 5);
  EXPECT_EQ(o.Find("StarsList")->type, ListType(TypeRef::Of(PrimitiveType::Int32)));
}

TEST(PlayerDataSerializeable, ListCapacityGrowsAsDotNetDoes) {
  // The first element makes room for 4 and the room doubles whenever it is full: 4 elements still
  // fit in 4, the 5th brings 8, the 17th brings 32. The pairs sit on both sides of these steps.
  const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {15, 16}, {16, 16}, {17, 32}};
  for (auto [count, capacity] : cases) EXPECT_EQ(record_codec::DotNetCapacity(count), capacity) << count;
}

TEST(PlayerDataSerializeable, RoundTripsThroughTheFileFormat) {
  // The default record is included for its empty lists, which the sample does not cover.
  for (const PlayerDataSerializeable& d : {Sample(), PlayerDataSerializeable()}) {
    const auto bytes = Write(ToNrbf(d));
    PlayerDataSerializeable back;
    std::string error;
    ASSERT_TRUE(FromNrbf(Read(bytes), back, &error)) << error;
    EXPECT_EQ(back, d);
  }
}

// Reading is more lenient than writing: member order, library name and list capacity are fixed in
// what we write but ignored in what we read. Only the class, the set of members and their types
// have to match.
TEST(PlayerDataSerializeable, AcceptsWhatOtherWritersMayProduce) {
  // Null lists, spare capacity, any library name, members in another order.
  Object tree = nrbf_samples::Save(5, 6, Null{}, nrbf_samples::MakeList(TypeRef::Of(PrimitiveType::Int32), {1, 2}, 300, 9),
                                   Null{});
  tree.library = "Assembly-CSharp-firstpass, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
  // With the order turned round, a reader that went by position would put the wrong values into
  // the members or refuse the tree.
  std::reverse(tree.members.begin(), tree.members.end());
  PlayerDataSerializeable d;
  std::string error;
  ASSERT_TRUE(FromNrbf(Read(Write(tree)), d, &error)) << error;
  EXPECT_EQ(d.PlayerGold, 5);
  EXPECT_EQ(d.PlayerCash, 6);
  // Null and empty lists end up the same in the record, so code that uses it needs no null check.
  EXPECT_TRUE(d.CarsList.empty());
  EXPECT_TRUE(d.envioronmentList.empty());
  EXPECT_EQ(d.StarsList, (std::vector<int>{1, 2}));
}

// Each case spoils one thing in an otherwise good save. The message must say where the trouble
// lies, down to the list index for a car or environment, since it is the only clue to a file that
// was refused.
TEST(PlayerDataSerializeable, RefusesTreesThatAreNotASaveRecordNamingTheMember) {
  struct Case {
    const char* name;
    std::function<void(Object&)> spoil;
    const char* says;
  };
  // Members are removed by their place in file order: Rank is third, so it is erased at begin() +
  // 2.
  const Case cases[] = {
      {"another class", [](Object& o) { o.className = "PromoDataSrialized"; },
       "expected an object of class PlayerDataSerializeable, found class PromoDataSrialized"},
      {"missing member", [](Object& o) { o.members.erase(o.members.begin() + 2); },
       "PlayerDataSerializeable: the member Rank is missing"},
      {"unknown member", [](Object& o) { o.Add("cheat", 1); }, "PlayerDataSerializeable: unknown member cheat"},
      {"wrong primitive", [](Object& o) { o.Find("BestTime")->value = Value(7); o.Find("BestTime")->type = TypeRef::Of(PrimitiveType::Int32); },
       "BestTime must be Single, found Int32"},
      {"string for a number", [](Object& o) { o.Find("Rank")->value = Value("1"); o.Find("Rank")->type = TypeRef::String(); },
       "Rank must be Int32, found string"},
      {"list of the wrong class",
       [](Object& o) {
         // Value and declared type are changed together, here and in the other type cases, so the
         // tree still agrees with itself and can be written and read; the refusal then comes from
         // FromNrbf.
         o.Find("CarsList")->value = nrbf_samples::MakeList(nrbf_samples::EnvironmentType(), {}, 0, 0);
         o.Find("CarsList")->type = ListType(nrbf_samples::EnvironmentType());
       },
       "CarsList must be a list of PlayerCar, found a list of class PlayerEnvironment"},
      {"null car", [](Object& o) { o.Find("CarsList")->value.AsList()->items[1] = Null{}; },
       "PlayerDataSerializeable.CarsList[1]: expected PlayerCar, found null"},
      {"car missing a rating",
       [](Object& o) {
         // AsList and AsObject lead into the tree itself, so the change takes effect in place. N2O
         // is the eighth member of a car, after seven others starting with ID, hence the + 7
         // below.
         auto& car = *o.Find("CarsList")->value.AsList()->items[3].AsObject();
         car.members.erase(car.members.begin() + 7);
       },
       "PlayerDataSerializeable.CarsList[3]: the member N2O is missing"},
      {"environment with a float id",
       [](Object& o) {
         auto& env = *o.Find("envioronmentList")->value.AsList()->items[0].AsObject();
         // A whole number stored as a float is still refused: 1.0 is not converted to the int 1.
         env.members[0].value = Value(1.0f);
         env.members[0].type = TypeRef::Of(PrimitiveType::Single);
       },
       "PlayerDataSerializeable.envioronmentList[0]: ID must be Int32, found Single"},
      {"object for a list", [](Object& o) { o.Find("StarsList")->value = nrbf_samples::Environment(1, 1, true); o.Find("StarsList")->type = nrbf_samples::EnvironmentType(); },
       "StarsList must be a list, found object PlayerEnvironment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case because spoil changes the tree it is given.
    Object tree = nrbf_samples::FreshSave();
    c.spoil(tree);
    // Filled beforehand so that a partial load is visible. BestTime is the last member, for
    // example, and by the time it is found wrong a reader writing straight into d would already
    // have replaced the gold of -40.
    PlayerDataSerializeable d = Sample();
    std::string error;
    EXPECT_FALSE(FromNrbf(Read(Write(tree)), d, &error));
    // Looks for the expected words anywhere in the message, so text around them may change freely.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(d, Sample()) << "a refused tree leaves the record untouched";
  }
}

}  // namespace
}  // namespace game
