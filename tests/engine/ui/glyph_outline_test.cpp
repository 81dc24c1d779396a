// A glyph's outline copies baked into one bitmap: where each copy lands and how see-through copies add up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/glyph_outline.h"

namespace engine::ui {
namespace {

GlyphOutline Ring(int w, uint8_t alpha) {
  GlyphOutline o;
  const int dx[8] = {w, -w, 0, 0, w, -w, w, -w}, dy[8] = {0, 0, w, -w, w, w, -w, -w};
  for (int i = 0; i < 8; ++i) {
    o.dx[i] = static_cast<int8_t>(dx[i]);
    o.dy[i] = static_cast<int8_t>(dy[i]);
  }
  o.alpha = alpha;
  return o;
}

TEST(GlyphOutlineTest, EachCopyLandsWhereItIsShiftedTo) {
  // One full texel: the eight copies around it make a ring with a hole where the glyph itself sits.
  const uint8_t dot = 255;
  BakedOutline b = BakeOutline(&dot, 1, 1, 1, Ring(1, 255));
  ASSERT_EQ(b.width, 3);
  ASSERT_EQ(b.height, 3);
  EXPECT_EQ(b.left, -1);
  EXPECT_EQ(b.top, 1);
  const std::vector<uint8_t> ring = {255, 255, 255, 255, 0, 255, 255, 255, 255};
  EXPECT_EQ(b.pixels, ring);

  // Shifted up (y up on screen) means a row nearer the top of the bitmap (rows run down).
  GlyphOutline up;
  for (int i = 0; i < 8; ++i) up.dy[i] = 2;
  const uint8_t column[2] = {200, 100};  // top texel, bottom texel
  b = BakeOutline(column, 1, 2, 1, up);
  ASSERT_EQ(b.height, 4);
  EXPECT_EQ(b.top, 2);
  EXPECT_EQ(b.left, 0);
  EXPECT_GT(b.pixels[0], 250) << "eight copies of the top texel, two rows above the glyph's top";
  EXPECT_GT(b.pixels[1], b.pixels[0] - 10) << "the bottom texel's copies";
  EXPECT_EQ(b.pixels[2], 0) << "where the glyph itself sits nothing is copied";
  EXPECT_EQ(b.pixels[3], 0);
}

TEST(GlyphOutlineTest, SeeThroughCopiesAddUpAsBlendingThemWould) {
  struct Case {
    const char* what;
    uint8_t texel, alpha;
    int copies;  // of the texel over the tested pixel
  } cases[] = {
      {"one opaque copy", 255, 255, 1},
      {"one copy at 40 %", 255, 102, 1},
      {"three copies at 40 % darken more", 255, 102, 3},
      {"half-covered texel, eight copies", 128, 153, 8},
      {"empty texel", 0, 255, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlyphOutline o;  // `copies` of them on the texel itself, the rest far away
    for (int i = 0; i < 8; ++i) o.dx[i] = static_cast<int8_t>(i < c.copies ? 0 : 5);
    o.alpha = c.alpha;
    BakedOutline b = BakeOutline(&c.texel, 1, 1, 1, o);
    ASSERT_EQ(b.width, c.copies < 8 ? 6 : 1);
    const double through = std::pow(1.0 - c.alpha / 255.0 * c.texel / 255.0, c.copies);
    EXPECT_NEAR(b.pixels[0], 255.0 * (1.0 - through), 0.51);
  }
}

}  // namespace
}  // namespace engine::ui
