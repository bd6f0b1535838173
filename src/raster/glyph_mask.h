// Glyphs as one-bit masks, as the canvas draws them.
#pragma once

#include <cstdint>
#include <vector>

namespace vardo {

// The ink of one character: set bits are drawn, clear bits leave the surface as it was.
struct GlyphMask {
  // Position of the mask's first pixel relative to the point the character is drawn at (the
  // top-left corner of its cell); rotated glyphs may reach above or left of that point.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // Bytes per row; each row holds width bits, the first pixel in the high bit of its first byte.
  int stride = 0;
  std::vector<uint8_t> bits;

  // Whether the stored bits cover width x height; a mask that does not is never drawn.
  bool IsWellFormed() const {
    if (width < 0 || height < 0 || stride < 0) return false;
    if (static_cast<int64_t>(stride) * 8 < width) return false;
    return static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) <= bits.size();
  }
  bool At(int x, int y) const {
    const uint8_t byte =
        bits[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x / 8)];
    return ((byte >> (7 - x % 8)) & 1) != 0;
  }
};

// Heights and widths are taken up to this many pixels (texts are drawn at most 1000 pixels
// high), which bounds the memory a mask takes whatever a description says.
constexpr int kMaxGlyphPixels = 1024;

}  // namespace vardo
