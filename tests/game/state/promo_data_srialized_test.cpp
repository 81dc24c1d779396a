// The promotion record against its .Gd value tree.
#include "game/state/promo_data_srialized.h"

#include <gtest/gtest.h>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "tests/engine/nrbf/sample_records.h"

namespace game {
namespace {

using namespace engine::nrbf;

// Three angles on the conversion between the record and its tree: a round trip through real bytes,
// nulls that must load as empty, and trees that FromNrbf must refuse with a message saying where.
// The second and third start from the sample builders, because they need shapes that are not taken
// from a filled record.
TEST(PromoDataSrialized, RoundTripsTilesWithTextsOfEveryKind) {
  PromoDataSrialized p;
  // Two tiles share one link, one link is empty, and the last tile pairs a negative Id with text
  // that needs up to four UTF-8 bytes a character.
  p.PromoListList = {{1, "https://store.example/a", false}, {2, "https://store.example/a", true}, {3, "", false},
                     {-4, "https://例子.测试/游戏?车=🚗", true}};
  PromoDataSrialized back;
  std::string error;
  // Going through Write and Read tests the byte encoding along with the field mapping.
  ASSERT_TRUE(FromNrbf(Read(Write(ToNrbf(p))), back, &error)) << error;
  EXPECT_EQ(back, p);
}

TEST(PromoDataSrialized, NullListAndNullLinkReadAsEmpty) {
  struct Case {
    const char* name;
    Value tree;
    std::size_t tiles;
  };
  const Case cases[] = {
      {"null list", nrbf_samples::Promo(Null{}), 0},
      {"null link", nrbf_samples::Promo(nrbf_samples::MakeList(nrbf_samples::TileType(),
                                                               {nrbf_samples::Tile(7, Null{}, true)}, 4, 1)),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromoDataSrialized p;
    std::string error;
    ASSERT_TRUE(FromNrbf(Read(Write(c.tree)), p, &error)) << error;
    ASSERT_EQ(p.PromoListList.size(), c.tiles);
    if (c.tiles) {
      EXPECT_EQ(p.PromoListList[0].gameLink, "");
      EXPECT_TRUE(p.PromoListList[0].isPromoClicked);
    }
  }
}

TEST(PromoDataSrialized, RefusesASaveRecord) {
  PromoDataSrialized p;
  std::string error;
  EXPECT_FALSE(FromNrbf(Value(nrbf_samples::FreshSave()), p, &error));
  EXPECT_NE(error.find("expected an object of class PromoDataSrialized"), std::string::npos) << error;
  Object tile = nrbf_samples::Tile(1, "x", false);
  tile.Find("gameLink")->value = Value(5);
  // The declared type changes together with the value, so the tree stays consistent and only the
  // wrong kind of gameLink is left to refuse.
  tile.Find("gameLink")->type = TypeRef::Of(PrimitiveType::Int32);
  EXPECT_FALSE(FromNrbf(Value(nrbf_samples::Promo(nrbf_samples::MakeList(nrbf_samples::TileType(), {tile}, 1, 1))), p,
                        &error));
  EXPECT_NE(error.find("PromoDataSrialized.PromoListList[0]: gameLink must be a string, found Int32"), std::string::npos)
      << error;
}

}  // namespace
}  // namespace game
