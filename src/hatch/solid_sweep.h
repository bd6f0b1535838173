// A region bounded by closed polygons cut into trapezoids by a sweep over its heights: the pieces
// a solid fill is made of.
#pragma once

#include <vector>

#include "hatch/hatch.h"

namespace vardo {

// The piece between heights y0 < y1: columns xl0 .. xr0 at y0 and xl1 .. xr1 at y1, its sides
// straight. A side may shrink to a point (a triangle).
struct Trapezoid {
  double y0 = 0, y1 = 0;
  double xl0 = 0, xr0 = 0, xl1 = 0, xr1 = 0;
  double Area() const { return (y1 - y0) * ((xr0 - xl0) + (xr1 - xl1)) / 2; }
};

// The inside of the rings under the even-odd rule (an island is a ring inside another) cut into
// trapezoids between the heights of the rings' corners, each merged with the one above it while
// both are bounded by the same two edges. The pieces do not overlap and their union is the
// inside. Rings of fewer than three corners, horizontal edges and pieces without area play no
// part.
std::vector<Trapezoid> SweepTrapezoids(const std::vector<std::vector<HatchPoint>>& rings);

}  // namespace vardo
