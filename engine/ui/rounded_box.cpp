#include "engine/ui/rounded_box.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float RoundedBoxDistance(Vector2 p, float hw, float hh, float r) {
  float qx = std::fabs(p.x) - hw + r, qy = std::fabs(p.y) - hh + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

namespace {

/// Where a box of half size `h` is cut along one axis: the quad's edges, the inset edge, where a corner's arc is
/// `inset` deep on the diagonal, and where the corners start. Sorted, without repeats; returns the count.
int Cuts(float h, float r, float grow, float inset, float out[8]) {
  const float outer = h + grow;
  // The diagonal point of a corner that is `inset` deep (a shade inwards, so rounding keeps it inside).
  const float diagonal = r > inset ? r - (r - inset) * 0.7071f : inset;
  const float inner[3] = {h - inset, h - diagonal, h - r};
  int n = 0;
  out[n++] = -outer;
  for (float v : inner) out[n++] = -std::clamp(v, 0.0f, outer);
  for (float v : inner) out[n++] = std::clamp(v, 0.0f, outer);
  out[n++] = outer;
  std::sort(out, out + n);
  return static_cast<int>(std::unique(out, out + n) - out);
}

}  // namespace

RoundedBoxCells SplitRoundedBox(float hw, float hh, float r, float grow, float inset) {
  float xs[8], ys[8];
  const int nx = Cuts(hw, r, grow, inset, xs), ny = Cuts(hh, r, grow, inset, ys);
  auto deep = [&](float x, float y) { return RoundedBoxDistance({x, y}, hw, hh, r) <= -inset; };

  RoundedBoxCells out;
  // Cells of a row that are alike join into one run; a run just like one of the row below (same columns, same kind)
  // grows that one upwards instead. `open` are the rectangles that ended on the row below.
  struct Open {
    bool interior;
    int index;
  };
  Open open[RoundedBoxCells::kMax], next[RoundedBoxCells::kMax];
  int openCount = 0;
  for (int j = 0; j + 1 < ny; ++j) {
    const float y0 = ys[j], y1 = ys[j + 1];
    int nextCount = 0;
    for (int i = 0; i + 1 < nx;) {
      const bool interior = deep(xs[i], y0) && deep(xs[i + 1], y0) && deep(xs[i], y1) && deep(xs[i + 1], y1);
      int end = i + 1;
      while (end + 1 < nx &&
             (deep(xs[end], y0) && deep(xs[end + 1], y0) && deep(xs[end], y1) && deep(xs[end + 1], y1)) == interior)
        ++end;
      const float x0 = xs[i], x1 = xs[end];
      RoundedBoxCells::Cell* list = interior ? out.interior : out.rim;
      int& count = interior ? out.interiorCount : out.rimCount;
      int grown = -1;
      for (int k = 0; k < openCount; ++k) {
        RoundedBoxCells::Cell& below = (open[k].interior ? out.interior : out.rim)[open[k].index];
        if (open[k].interior == interior && below.x0 == x0 && below.x1 == x1 && below.y1 == y0) {
          below.y1 = y1;
          grown = open[k].index;
          break;
        }
      }
      if (grown < 0) {
        grown = count;
        list[count++] = {x0, y0, x1, y1};
      }
      next[nextCount++] = {interior, grown};
      i = end;
    }
    std::copy(next, next + nextCount, open);
    openCount = nextCount;
  }
  return out;
}

}  // namespace engine::ui
