// Vaulter engine — a stable sort for the engine's short lists (cameras, tween steps, systems), in place.
//
// std::stable_sort takes a temporary buffer from libstdc++, which clang's AddressSanitizer reports as memory freed
// with the wrong call (operator new against free) in the sanitized build; the lists sorted here hold a handful of
// entries, so inserting each into place costs nothing and keeps the sanitizer run free of that noise.
#pragma once

#include <algorithm>
#include <iterator>

namespace engine {

/// Sorts [first, last) by `less`, keeping equal elements in their order.
template <class It, class Less>
void StableInsertionSort(It first, It last, Less less) {
  for (It i = first; i != last; ++i) std::rotate(std::upper_bound(first, i, *i, less), i, std::next(i));
}

}  // namespace engine
