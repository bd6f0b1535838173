// The outline of marked regions in drawing coordinates, laid on the drawing's own lines.
#pragma once

#include <vector>

#include "common/view_state.h"
#include "hatch/hatch.h"
#include "hatch/outline_grid.h"

namespace vardo {

// How far (in pixels) a traced contour's stretch may lie from a line of the drawing and still be
// taken to run along it: the traced pixels lie beside the line's own.
inline constexpr double kAlongLinePixels = 3.0;
// How far (in pixels) the chords that follow a circle or an arc may stray from it.
inline constexpr double kChordPixels = 0.5;

// The rings of the traced contours (closed ones, in view's pixels, every pixel as TraceEdges
// gives them) in drawing coordinates: where a stretch of a contour runs along a segment of grid,
// the ring runs on that segment's line; along a circle or an arc of grid it follows the curve by
// chords within kChordPixels of it, on the region's side; where two such stretches meet, the
// ring's corner is their exact crossing (when it lies near the traced corner); elsewhere the ring
// keeps the traced pixels.
std::vector<std::vector<HatchPoint>> ExactRings(const PolyLines& contours, const ViewState& view,
                                                const OutlineGrid& grid);

}  // namespace vardo
