// The region fill that closes small gaps in a region's outline.
#pragma once

#include "hatch/mark_raster.h"

namespace vardo {

// Widest gap, in pixels, the fill can be asked to close.
inline constexpr int kMaxGapTolerance = 20;

// MarkRasterRegion with gaps of up to tolerance pixels in the black around the region closed
// (0 is MarkRasterRegion itself). The region's core is filled where the black grown by a disc of
// (tolerance + 1) / 2 pixels leaves room; the pixels the grown black covers (along the outline, in
// the gaps, in narrow parts) then go to whichever region's core reaches them first through white,
// the clicked one on a tie. So the region reaches its real black everywhere, corners and all; a
// gap is shared at its middle between the regions on its two sides, and a narrow part that leads
// nowhere else (a dead-end corridor, a notch) belongs wholly to the region it opens into, while a
// narrow passage to another region is shared like a gap. A click where no core fits (inside a
// narrow part) fills as without tolerance.
RasterFill MarkRasterRegion(MarkRaster& raster, int x, int y, int tolerance);

}  // namespace vardo
