// The pixel surface: sizing and whole-surface fills.
#include "raster/surface.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace vardo {

bool Surface::Resize(int width, int height, uint32_t fill) {
  // A whole surface is a band of all its rows.
  return ResizeBand(width, height, 0, height, fill);
}

bool Surface::ResizeBand(int width, int height, int first, int rows, uint32_t fill) {
  // Everything is cleared first, so any return before the end leaves the empty 0 x 0 surface.
  width_ = 0;
  height_ = 0;
  first_ = 0;
  rows_ = 0;
  pixels_.clear();
  if (width < 1 || height < 1) return true;
  const int top = std::clamp(first, 0, height);
  // The sum is taken in long long so that first + rows cannot overflow, and negative rows count as
  // 0; with height 100, first 90 and rows 20 the band holds rows 90 .. 99.
  const int bottom = static_cast<int>(
      std::clamp<long long>(static_cast<long long>(first) + std::max(rows, 0), top, height));
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(bottom - top);
  try {
    pixels_.assign(count, fill);
  } catch (const std::bad_alloc&) {
    // Assigning an empty vector gives up whatever the old storage held.
    pixels_ = {};
    return false;
  } catch (const std::length_error&) {
    pixels_ = {};
    return false;
  }
  // The sizes are set only once the pixels exist.
  width_ = width;
  height_ = height;
  first_ = top;
  rows_ = bottom - top;
  return true;
}

void Surface::Fill(uint32_t colour) {
  // Only the rows held are filled.
  std::fill(pixels_.begin(), pixels_.end(), colour);
}

}  // namespace vardo
