// The outline of marked regions in drawing coordinates, laid on the drawing's own lines.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "common/view_state.h"
#include "hatch/hatch.h"
#include "hatch/outline_grid.h"
#include "hatch/solid_sweep.h"

namespace vardo {

// How far (in pixels) a stretch of a boundary may lie from a line of the drawing and still be
// taken to run along it: the marked pixels lie beside the line's own.
inline constexpr double kAlongLinePixels = 3.0;
// How far (in pixels) the chords that follow a circle or an arc may stray from it.
inline constexpr double kChordPixels = 0.5;

class KnownRegions;

// The rings of the boundaries of marked pixels (closed rings of lattice points in view's pixels, as
// MarkedBoundaries gives them) in drawing coordinates: where a stretch of a boundary runs along a
// segment of grid, the ring runs on that segment's line; along a circle or an arc of grid it
// follows the curve by chords within kChordPixels of it, on the region's side; where two such
// stretches meet, the ring's corner is their exact crossing (when it lies near the boundary's
// corner); elsewhere, and wherever the shapes found do not follow the boundary, the ring keeps
// the boundary's own corners. Where known holds a boundary's ring for view, that ring is taken
// as it is.
std::vector<std::vector<HatchPoint>> ExactRings(const PolyLines& boundaries, const ViewState& view,
                                                const OutlineGrid& grid,
                                                const KnownRegions* known = nullptr);

// What a solid fill makes of marked regions, made ahead of a run on one state of one outline grid
// (in its view) a region at a time: the rings of the region's boundaries, found again by the
// boundaries' points, and the pieces of their groups (SweepTrapezoids), found again by the
// rings. Each is what the run would make of the same boundaries and rings on that grid.
class KnownRegions {
 public:
  // The rings of the region's boundaries on grid, made unless they are known already, and the
  // pieces of their groups. What is known for another view is forgotten first.
  void Make(const PolyLines& region, const OutlineGrid& grid);
  // The ring known for exactly these points in view; null when none is.
  const std::vector<HatchPoint>* Ring(const TPolyLineField& boundary, const ViewState& view) const;
  // The pieces known in view; null when none are.
  const SweptGroups* Pieces(const ViewState& view) const;
  // How many rings are known.
  size_t Size() const { return rings_.size(); }
  void Clear();

 private:
  struct PointsHash {
    size_t operator()(const std::vector<TPolyField>& points) const;
  };
  ViewState view_;
  std::unordered_map<std::vector<TPolyField>, std::vector<HatchPoint>, PointsHash> rings_;
  SweptGroups pieces_;
};

}  // namespace vardo
