// The pixel surface: W x H colour values 0x00BBGGRR, origin top-left, y downwards. A band holds
// only some of its rows: drawing through a canvas writes those rows exactly as on the whole
// surface, so a surface too large to hold at once can be drawn a band at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardo {

class Surface {
 public:
  // What a read outside the surface answers: no colour value has its top byte set.
  static constexpr uint32_t kOutside = 0xFFFFFFFF;
  static constexpr uint32_t kWhite = 0x00FFFFFF;

  Surface() = default;
  // A surface that could not be had (too large) stays 0 x 0.
  Surface(int width, int height, uint32_t fill = kWhite) { Resize(width, height, fill); }

  // Lays the surface anew at the given size with every pixel set to fill. A width or height
  // below 1 gives the empty 0 x 0 surface. False when the memory cannot be had; the surface is
  // then empty.
  bool Resize(int width, int height, uint32_t fill = kWhite);
  // Lays the surface anew as a band: rows first .. first + rows - 1 (clamped) of a width x
  // height surface, every pixel held set to fill; otherwise as Resize.
  bool ResizeBand(int width, int height, int first, int rows, uint32_t fill = kWhite);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The rows held: all of them unless the surface is a band.
  int FirstRow() const { return first_; }
  int EndRow() const { return first_ + rows_; }
  bool IsBand() const { return first_ != 0 || rows_ != height_; }
  bool Contains(int x, int y) const {
    return x >= 0 && y >= first_ && x < width_ && y < first_ + rows_;
  }

  uint32_t GetPixel(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : kOutside; }
  void SetPixel(int x, int y, uint32_t colour) {
    if (Contains(x, y)) pixels_[Index(x, y)] = colour;
  }
  void Fill(uint32_t colour);

  // Direct access for the engines that walk every pixel; y must be a row held.
  uint32_t* Row(int y) { return pixels_.data() + Index(0, y); }
  const uint32_t* Row(int y) const { return pixels_.data() + Index(0, y); }
  // The rows held one after another without padding; null when the surface is empty.
  uint32_t* Pixels() { return pixels_.empty() ? nullptr : pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

  bool operator==(const Surface&) const = default;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - first_) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  int first_ = 0, rows_ = 0;  // the rows held
  std::vector<uint32_t> pixels_;
};

}  // namespace vardo
