// A region bounded by closed polygons cut into trapezoids by a sweep over its heights: the pieces
// a solid fill is made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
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

class SweptGroups;

// The inside of the rings under the even-odd rule (an island is a ring inside another) cut into
// trapezoids between the heights of the rings' corners, each merged with the one above it while
// both are bounded by the same two edges. The pieces do not overlap and their union is the
// inside. Rings of fewer than three corners, horizontal edges and pieces without area play no
// part. Rings whose boxes meet are swept together, each such group on its own: its pieces follow
// from its rings alone. The pieces of a group known holds are taken as they are; made, when
// given, notes every group's pieces.
std::vector<Trapezoid> SweepTrapezoids(const std::vector<std::vector<HatchPoint>>& rings,
                                       const SweptGroups* known = nullptr,
                                       SweptGroups* made = nullptr);

// The pieces of groups of rings swept before, found again by the group's rings exactly.
class SweptGroups {
 public:
  size_t Size() const { return groups_.size(); }
  void Clear() { groups_.clear(); }

 private:
  friend std::vector<Trapezoid> SweepTrapezoids(const std::vector<std::vector<HatchPoint>>&,
                                                const SweptGroups*, SweptGroups*);
  struct KeyHash {
    size_t operator()(const std::vector<uint64_t>& key) const;
  };
  std::unordered_map<std::vector<uint64_t>, std::vector<Trapezoid>, KeyHash> groups_;
};

}  // namespace vardo
