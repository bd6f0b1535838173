// Crack following: each boundary side of a marked pixel walked once, turning at each lattice point
// by the two pixels ahead.
#include "hatch/region_boundary.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "common/parallel.h"

namespace vardo {

namespace {

// Headings, turning right (clockwise on the screen) in this order.
enum Heading { kEast = 0, kSouth = 1, kWest = 2, kNorth = 3 };
constexpr int kStepX[] = {1, 0, -1, 0};
constexpr int kStepY[] = {0, 1, 0, -1};

bool Marked(uint8_t v) {
  return v == kRasterMarked || v == kRasterTraced;
}

// Marked and traced pixels have the bit 2 set (white and black do not): eight pixels without it
// hold no marked one.
static_assert((kRasterMarked & kRasterTraced & 2) != 0 && ((kRasterWhite | kRasterBlack) & 2) == 0);

// Whether any of the eight pixels from p on may be marked.
bool AnyMarked(const uint8_t* p) {
  uint64_t eight = 0;
  std::memcpy(&eight, p, sizeof eight);
  return (eight & 0x0202020202020202u) != 0;
}

// The rings that start (at their first top side in row order) in rows top .. bottom - 1. A ring
// met in these rows that starts above them is traced and dropped: the band above keeps it.
PolyLines BandBoundaries(const MarkRaster& raster, int top, int bottom) {
  PolyLines rings;
  const int width = raster.Width(), height = raster.Height();
  const auto marked = [&](int x, int y) {
    return x >= 0 && x < width && y >= 0 && y < height && Marked(raster.Row(y)[x]);
  };
  // The top sides walked (heading east), by pixel: every ring has at least one.
  std::vector<bool> walked;
  const auto at = [&](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  for (int y = top; y < bottom; ++y) {
    const uint8_t* row = raster.Row(y);
    const uint8_t* above = y > 0 ? raster.Row(y - 1) : nullptr;
    for (int x = 0; x < width; ++x) {
      // Most of a raster is white and black: eight pixels at a time where none is marked.
      while (x + 8 <= width && !AnyMarked(row + x))
        x += 8;
      if (x >= width) break;
      if (!Marked(row[x]) || (above && Marked(above[x]))) continue;
      if (walked.empty()) walked.resize(at(0, height));
      if (walked[at(x, y)]) continue;
      TPolyLineField& ring = rings.emplace_back();
      bool above_band = false;
      // Along the top side of (x, y), the pixel below on the right.
      int vx = x, vy = y;
      Heading heading = kEast;
      do {
        if (heading == kEast) {
          walked[at(vx, vy)] = true;
          above_band = above_band || vy < top;
        }
        ring.p.push_back({vx, vy});
        vx += kStepX[heading], vy += kStepY[heading];
        // The pixels ahead, on the right and on the left of the heading.
        int rx = 0, ry = 0, lx = 0, ly = 0;
        switch (heading) {
          case kEast:
            rx = vx, ry = vy, lx = vx, ly = vy - 1;
            break;
          case kSouth:
            rx = vx - 1, ry = vy, lx = vx, ly = vy;
            break;
          case kWest:
            rx = vx - 1, ry = vy - 1, lx = vx - 1, ly = vy;
            break;
          case kNorth:
            rx = vx, ry = vy - 1, lx = vx - 1, ly = vy - 1;
            break;
        }
        if (!marked(rx, ry)) {
          heading = static_cast<Heading>((heading + 1) % 4);
        } else if (marked(lx, ly)) {
          heading = static_cast<Heading>((heading + 3) % 4);
        }
      } while (vx != x || vy != y || heading != kEast);
      if (above_band) rings.pop_back();
    }
  }
  return rings;
}

}  // namespace

PolyLines MarkedBoundaries(const MarkRaster& raster, int threads) {
  // Rows enough a band that tracing the rings met across the bands' edges twice costs little.
  constexpr int kMinBandRows = 64;
  const int height = raster.Height();
  const int bands = std::clamp(std::min(threads, height / kMinBandRows), 1, 64);
  std::vector<PolyLines> found(static_cast<size_t>(bands));
  ParallelFor(static_cast<size_t>(bands), bands, [&](size_t band, int, const StopPoll&) {
    const int top = static_cast<int>(int64_t{height} * static_cast<int64_t>(band) / bands);
    const int bottom = static_cast<int>(int64_t{height} * static_cast<int64_t>(band + 1) / bands);
    found[band] = BandBoundaries(raster, top, bottom);
  });
  // Band by band, each ring where its start puts it in row order.
  PolyLines rings = std::move(found[0]);
  for (size_t band = 1; band < found.size(); ++band)
    std::move(found[band].begin(), found[band].end(), std::back_inserter(rings));
  return rings;
}

PolyLines MarkedBoundaries(const MarkRaster& raster) {
  return MarkedBoundaries(raster, MachineThreads());
}

PolyLines RegionBoundaries(const RegionSpans& region) {
  if (region.spans.empty()) return {};
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const RasterSpan& s : region.spans) {
    x0 = std::min(x0, s.x0), x1 = std::max(x1, s.x1);
    y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
  }
  MarkRaster alone;
  if (!alone.Resize(x1 - x0 + 1, y1 - y0 + 1)) return {};
  for (const RasterSpan& s : region.spans)
    std::fill(alone.Row(s.y - y0) + (s.x0 - x0), alone.Row(s.y - y0) + (s.x1 - x0) + 1,
              kRasterMarked);
  // A ring's start and its points follow from its own pixels only: found on the region alone
  // they are the other raster's, moved.
  PolyLines boundaries = MarkedBoundaries(alone, 1);
  for (TPolyLineField& boundary : boundaries) {
    for (TPolyField& p : boundary.p)
      p.x += x0 + region.dx, p.y += y0 + region.dy;
  }
  return boundaries;
}

}  // namespace vardo
