// The marking raster's storage and the region fill.
#include "hatch/mark_raster.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace vardo {

namespace {

// Pixels a fill has reached but not yet marked: it may still turn out to be open.
constexpr uint8_t kFilling = 4;

}  // namespace

bool MarkRaster::Resize(int width, int height) {
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  if (width < 1 || height < 1) return true;
  try {
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kRasterWhite);
  } catch (const std::bad_alloc&) {
    pixels_ = {};
    return false;
  } catch (const std::length_error&) {
    pixels_ = {};
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void MarkRaster::ClearMarks() {
  for (uint8_t& p : pixels_) {
    if (p == kRasterMarked || p == kRasterTraced) p = kRasterWhite;
  }
}

MarkRaster MarkRaster::Crop(int x, int y, int w, int h) const {
  MarkRaster out;
  if (!out.Resize(w, h)) return out;
  const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
  if (x0 >= x1) return out;
  for (int r = std::max(0, -y); r < out.height_ && y + r < height_; ++r) {
    const uint8_t* from = Row(y + r);
    std::copy(from + x0, from + x1, out.Row(r) + (x0 - x));
  }
  return out;
}

RasterFill MarkRasterRegion(MarkRaster& raster, int x, int y) {
  RasterFill fill;
  const uint8_t at = raster.GetPixel(x, y);
  if (at == MarkRaster::kOutside) return fill;
  if (at == kRasterBlack) {
    fill.outcome = RasterFill::Outcome::Black;
    return fill;
  }
  fill.outcome = RasterFill::Outcome::Marked;
  // A region is marked whole or not at all: a marked pixel means it is marked already.
  if (at != kRasterWhite) return fill;
  const int width = raster.Width(), height = raster.Height();
  auto edges_of = [&](const RasterSpan& s) {
    unsigned e = 0;
    if (s.x0 == 0) e |= kEdgeLeft;
    if (s.x1 == width - 1) e |= kEdgeRight;
    if (s.y == 0) e |= kEdgeTop;
    if (s.y == height - 1) e |= kEdgeBottom;
    return e;
  };
  std::vector<RasterSpan>& spans = fill.spans;
  std::vector<RasterSpan> seeds{{y, x, x}};
  while (!seeds.empty() && fill.edges == 0) {
    const RasterSpan seed = seeds.back();
    seeds.pop_back();
    uint8_t* row = raster.Row(seed.y);
    if (row[seed.x0] != kRasterWhite) continue;
    int left = seed.x0, right = seed.x0;
    while (left > 0 && row[left - 1] == kRasterWhite)
      --left;
    while (right < width - 1 && row[right + 1] == kRasterWhite)
      ++right;
    std::fill(row + left, row + right + 1, kFilling);
    spans.push_back({seed.y, left, right});
    fill.edges |= edges_of(spans.back());
    // One seed per run of white pixels in the rows above and below.
    for (const int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const uint8_t* next = raster.Row(ny);
      for (int px = left; px <= right; ++px) {
        if (next[px] != kRasterWhite) continue;
        seeds.push_back({ny, px, px});
        while (px < right && next[px + 1] == kRasterWhite)
          ++px;
      }
    }
  }
  const uint8_t value = fill.edges == 0 ? kRasterMarked : kRasterWhite;
  for (const RasterSpan& s : spans)
    std::fill(raster.Row(s.y) + s.x0, raster.Row(s.y) + s.x1 + 1, value);
  if (fill.edges != 0) {
    fill.outcome = RasterFill::Outcome::Open;
    spans.clear();
  }
  return fill;
}

}  // namespace vardo
