// The marking raster's storage and the region fill.
#include "hatch/mark_raster.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "hatch/span_fill.h"

namespace vardo {

bool MarkRaster::Resize(int width, int height) {
  // Clears the size and pixels before allocating, so a failed allocation leaves an empty raster
  // rather than a stale one. A size below 1 in either direction yields an empty raster and still
  // counts as success.
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  if (width < 1 || height < 1) return true;
  try {
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kRasterWhite);
  } catch (const std::bad_alloc&) {
    // Either exception returns false with the raster empty, width and height already 0.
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
    // Black pixels stay; only marked and traced ones return to white.
    if (p == kRasterMarked || p == kRasterTraced) p = kRasterWhite;
  }
}

MarkRaster MarkRaster::Crop(int x, int y, int w, int h) const {
  MarkRaster out;
  if (!out.Resize(w, h)) return out;
  // Clamps to the source. For example, x = -3, w = 10 and a width of 5 give x0 = 0 and x1 = 5,
  // copied to output column 3; uncovered output stays white.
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
  fill.edges = SpanFill(
      raster, x, y, [&](int px, int py) { return raster.Row(py)[px] == kRasterWhite; }, fill.spans);
  // When SpanFill reports nonzero edges, the spans are written back white, so nothing stays
  // marked, and the result is Open with no spans.
  const uint8_t value = fill.edges == 0 ? kRasterMarked : kRasterWhite;
  for (const RasterSpan& s : fill.spans)
    std::fill(raster.Row(s.y) + s.x0, raster.Row(s.y) + s.x1 + 1, value);
  if (fill.edges != 0) {
    fill.outcome = RasterFill::Outcome::Open;
    fill.spans.clear();
  }
  return fill;
}

}  // namespace vardo
