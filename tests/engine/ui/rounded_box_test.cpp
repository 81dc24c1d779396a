// Rounded boxes: the cells of a box's quad tile it exactly, and only cells deep enough inside are drawn flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/rounded_box.h"

namespace engine::ui {
namespace {

using Cell = RoundedBoxCells::Cell;

// Converts to double before multiplying, so the sum over many cells does not pick up float
// rounding from each product.
double Area(const Cell& c) { return static_cast<double>(c.x1 - c.x0) * (c.y1 - c.y0); }

// Strict comparisons: neighbours that merely share an edge, as tiles do, are not an overlap.
bool Overlap(const Cell& a, const Cell& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Tiling is shown by two facts together: no two cells overlap, and their areas add up to the whole
// quad.
TEST(RoundedBoxTest, CellsTileTheQuadAndOnlyDeepCellsAreFlat) {
  struct Case {
    const char* what;
    float hw, hh, r, grow, inset;
    double minInteriorShare;  // of the box itself
  } cases[] = {
      {"HUD panel with a shadow's blur", 98, 30, 18, 10, 10, 0.25},
      {"pill (radius half the height)", 450, 27, 27, 10, 10, 0.4},
      {"big card with crisp edges", 300, 200, 28, 2, 2, 0.95},
      {"circle", 40, 40, 40, 2, 2, 0.4},
      {"square corners", 60, 20, 0, 2, 2, 0.85},
      {"too small for an inside", 2, 2, 2, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundedBoxCells cells = SplitRoundedBox(c.hw, c.hh, c.r, c.grow, c.inset);
    // Rim and interior go into one list so that overlaps between the two kinds are caught as well.
    std::vector<Cell> all(cells.rim, cells.rim + cells.rimCount);
    all.insert(all.end(), cells.interior, cells.interior + cells.interiorCount);
    double area = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      EXPECT_GT(Area(all[i]), 0.0);
      area += Area(all[i]);
      for (size_t j = i + 1; j < all.size(); ++j) EXPECT_FALSE(Overlap(all[i], all[j])) << i << " and " << j;
    }
    // The quad is the box grown on every side: for the circle 4 * 42 * 42 = 7056. The tolerance is
    // relative because cell edges are floats.
    const double quad = 4.0 * (c.hw + c.grow) * (c.hh + c.grow);
    EXPECT_NEAR(area, quad, quad * 1e-5) << "the cells cover the grown quad";
    double interior = 0;
    for (int i = 0; i < cells.interiorCount; ++i) {
      const Cell& q = cells.interior[i];
      interior += Area(q);
      // Check a grid over the cell, edges included: everywhere at least `inset` inside.
      for (int a = 0; a <= 8; ++a)
        for (int b = 0; b <= 8; ++b) {
          Vector2 p{q.x0 + (q.x1 - q.x0) * a / 8, q.y0 + (q.y1 - q.y0) * b / 8};
          // Negative is inside, so being at least inset deep means a distance of -inset or less.
          // The shape is convex, so the distance peaks at a cell's corners, which the grid
          // includes.
          EXPECT_LE(RoundedBoxDistance(p, c.hw, c.hh, c.r), -c.inset + 1e-4f) << p.x << ", " << p.y;
        }
    }
    EXPECT_GE(interior, c.minInteriorShare * 4.0 * c.hw * c.hh) << "flat inside";
    if (c.minInteriorShare == 0) {
      EXPECT_EQ(cells.interiorCount, 0);
    }
  }
}

TEST(RoundedBoxTest, DistanceIsNegativeInsideAndZeroOnTheArc) {
  // The centre is nearest to the top and bottom edges, 20 away, not to the sides at 50.
  EXPECT_FLOAT_EQ(RoundedBoxDistance({0, 0}, 50, 20, 10), -20);
  EXPECT_FLOAT_EQ(RoundedBoxDistance({60, 0}, 50, 20, 10), 10);
  // The arc's centre is (40, 10). With d about 2.93 the point is (47.07, 17.07), which is 7.07
  // away on both axes and so exactly one radius of 10 from it.
  const float d = 10 - 10 / std::sqrt(2.0f);  // on the corner's arc, half-way round
  EXPECT_NEAR(RoundedBoxDistance({50 - d, 20 - d}, 50, 20, 10), 0, 1e-4);
}

}  // namespace
}  // namespace engine::ui
