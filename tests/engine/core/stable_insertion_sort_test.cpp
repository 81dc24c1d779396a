// The in-place stable sort gives what std::stable_sort gives: by key, equal keys in their old order.
#include "engine/core/stable_insertion_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(StableInsertionSortTest, MatchesTheLibrarysStableSort) {
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 3, 17, 64}) {
    std::vector<std::pair<int, int>> v;  // (key, arrival)
    for (int i = 0; i < n; ++i) v.emplace_back(static_cast<int>(rng() % 4), i);
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    auto expected = v;
    std::stable_sort(expected.begin(), expected.end(), byKey);
    StableInsertionSort(v.begin(), v.end(), byKey);
    EXPECT_EQ(v, expected) << n << " entries";
  }
}

}  // namespace
}  // namespace engine
