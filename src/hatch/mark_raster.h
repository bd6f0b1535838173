// The marking raster: the monochrome picture of the drawing, one byte a pixel, on which regions
// are marked and from which a run traces their outlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardo {

// What a pixel of the raster holds. Only black bounds a fill; a run turns the outline pixels of
// the marked areas into traced ones.
inline constexpr uint8_t kRasterWhite = 0;
inline constexpr uint8_t kRasterBlack = 1;
inline constexpr uint8_t kRasterMarked = 2;
inline constexpr uint8_t kRasterTraced = 3;

class MarkRaster {
 public:
  // What a read outside the raster answers: none of the values above.
  static constexpr uint8_t kOutside = 0xFF;

  // Lays the raster anew at the given size, all white. A width or height below 1 gives the empty
  // raster; false when the memory cannot be had, and the raster is then empty.
  bool Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint8_t GetPixel(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : kOutside; }
  // y must lie in 0 .. Height() - 1.
  uint8_t* Row(int y) { return pixels_.data() + Index(0, y); }
  const uint8_t* Row(int y) const { return pixels_.data() + Index(0, y); }
  // Rows one after another without padding; null when the raster is empty.
  uint8_t* Pixels() { return pixels_.empty() ? nullptr : pixels_.data(); }
  const uint8_t* Pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
  // Every marked (or traced) pixel white again.
  void ClearMarks();
  // The w x h pixels at (x, y), white where they lie outside.
  MarkRaster Crop(int x, int y, int w, int h) const;
  bool operator==(const MarkRaster&) const = default;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

// Columns x0 .. x1 of row y.
struct RasterSpan {
  int y = 0, x0 = 0, x1 = 0;
};

// Which edges of the raster a fill reached.
enum RasterEdge : unsigned {
  kEdgeLeft = 1,
  kEdgeRight = 2,
  kEdgeTop = 4,
  kEdgeBottom = 8,
};

struct RasterFill {
  enum class Outcome {
    Marked,   // the region is marked (it may have been already)
    Black,    // the point lies on a black pixel: nothing to mark
    Outside,  // the point lies off the raster
    Open,     // the fill reached the raster's edge: nothing was marked
  };
  Outcome outcome = Outcome::Outside;
  unsigned edges = 0;  // with Open: the edges reached (RasterEdge), at least one
  // With Marked: the runs of pixels newly marked (none when the region was marked already).
  std::vector<RasterSpan> spans;
};

// Marks every pixel 4-connected to (x, y) without crossing a black pixel, unless the fill
// reaches a pixel on the raster's edge: then the region is not closed and is left as it was.
RasterFill MarkRasterRegion(MarkRaster& raster, int x, int y);

}  // namespace vardo
