// The boundaries of the marked pixels of a marking raster as closed rings on the pixel lattice.
#pragma once

#include <vector>

#include "hatch/hatch.h"
#include "hatch/mark_raster.h"

namespace vardo {

// Every boundary between the marked (or traced) pixels of raster and the others, as closed rings
// of lattice points: the point (x, y) is the top-left corner of pixel (x, y). Each ring gives
// every lattice point it passes, one pixel apart, and does not repeat its first point; the
// marked pixels lie on its right-hand side going round (x to the right, y down), and two marked
// pixels that touch only at a corner are not joined there. Under the even-odd rule the rings
// bound exactly the marked pixels.
PolyLines MarkedBoundaries(const MarkRaster& raster);
// The same, the raster's rows shared out in bands among up to threads threads.
PolyLines MarkedBoundaries(const MarkRaster& raster, int threads);

// The pixels of one marked region as runs of a raster's rows, and the move (dx, dy) that puts
// them on the lattice of another raster (a run's frame).
struct RegionSpans {
  std::vector<RasterSpan> spans;
  int dx = 0, dy = 0;
};
// The boundaries of the region's pixels, moved: what MarkedBoundaries finds of them on the other
// raster (the same points, starts and order) when no other marked pixel there touches them.
// None when the memory for the region's raster cannot be had.
PolyLines RegionBoundaries(const RegionSpans& region);

}  // namespace vardo
