// The span fill under the region fills of the marking raster.
#pragma once

#include <algorithm>
#include <vector>

#include "hatch/mark_raster.h"

namespace vardo {

// Pixels a fill has reached but not yet marked: it may still turn out to be open.
inline constexpr uint8_t kRasterFilling = 4;

// The raster's edges (RasterEdge) that columns x0 .. x1 of row y touch.
inline unsigned EdgesTouched(const MarkRaster& raster, int x0, int x1, int y) {
  return (x0 == 0 ? kEdgeLeft : 0u) | (x1 == raster.Width() - 1 ? kEdgeRight : 0u) |
         (y == 0 ? kEdgeTop : 0u) | (y == raster.Height() - 1 ? kEdgeBottom : 0u);
}

// Sets every pixel 4-connected to (x, y) through pixels that pass (passable(x, y) on a pixel not
// yet reached) to kRasterFilling, adding its runs to spans, until a run touches the raster's
// edge: the edges touched (RasterEdge), 0 when the fill closed. (x, y) must pass.
template <class Passable>
unsigned SpanFill(MarkRaster& raster, int x, int y, const Passable& passable,
                  std::vector<RasterSpan>& spans) {
  const int width = raster.Width(), height = raster.Height();
  const auto pass = [&](const uint8_t* row, int px, int py) {
    return row[px] != kRasterFilling && passable(px, py);
  };
  unsigned edges = 0;
  std::vector<RasterSpan> seeds{{y, x, x}};
  while (!seeds.empty() && edges == 0) {
    const RasterSpan seed = seeds.back();
    seeds.pop_back();
    uint8_t* row = raster.Row(seed.y);
    if (!pass(row, seed.x0, seed.y)) continue;
    int left = seed.x0, right = seed.x0;
    while (left > 0 && pass(row, left - 1, seed.y))
      --left;
    while (right < width - 1 && pass(row, right + 1, seed.y))
      ++right;
    std::fill(row + left, row + right + 1, kRasterFilling);
    spans.push_back({seed.y, left, right});
    edges |= EdgesTouched(raster, left, right, seed.y);
    // One seed per run of passing pixels in the rows above and below.
    for (const int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const uint8_t* next = raster.Row(ny);
      for (int px = left; px <= right; ++px) {
        if (!pass(next, px, ny)) continue;
        seeds.push_back({ny, px, px});
        while (px < right && pass(next, px + 1, ny))
          ++px;
      }
    }
  }
  return edges;
}

}  // namespace vardo
