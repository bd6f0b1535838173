// The regions the user marks: each click kept as a seed in drawing coordinates, and the raster the
// seeds are filled on. The raster is the monochrome picture of the drawing on the paint box's own
// pixel grid and scale, reaching past the window over the drawing's extents (within a budget),
// so a region the window cuts is marked whole and the marks follow the drawing through every
// change of view.
#pragma once

#include <cstddef>
#include <vector>

#include "attributes/graphics_attributes.h"
#include "common/view_state.h"
#include "document/model.h"
#include "hatch/hatch.h"
#include "hatch/mark_raster.h"
#include "hatch/region_boundary.h"
#include "raster/surface.h"
#include "render/entity_index.h"
#include "render/graphics.h"

namespace vardo {

// At most this many pixels (a byte each) beyond which the raster no longer follows the extents
// but is cut to a rectangle centred on the window.
inline constexpr double kMarkingBudgetPixels = 64e6;
// The raster reaches this many pixels past the drawing's extents on every side, so that what the
// drawing encloses never touches the raster's edge.
inline constexpr int kMarkingMarginPixels = 16;
// A run over marks beyond the window works on them and this many pixels around them.
inline constexpr int kFrameMarginPixels = 32;

// What the raster is drawn from.
struct MarkingPicture {
  const TJGdata* doc = nullptr;
  const EntityIndex* index = nullptr;   // none: every entity is visited
  const TgraAttribute* attr = nullptr;  // the display, in monochrome
  TextServices text;
  // The window's own monochrome picture, the paint box's size, when the screen shows one:
  // its black pixels are the raster's under the window. None: drawn here.
  const Surface* window = nullptr;
};

// Where a run works: the raster's part under the window with the screen's own view when every
// mark lies inside the window, otherwise the part around the marks and the pass-through point
// with a view of its own.
struct MarkingFrame {
  ViewState view;
  MarkRaster raster;
  int hat_x = 0, hat_y = 0;  // the pass-through point's pixel in that view
};

class Marking {
 public:
  // The raster for view (its window, scale and paint-box size, and the extents): over the
  // window only, unless whole asks for all the raster can reach. False when it could not be
  // had; there is then no raster.
  bool Draw(const MarkingPicture& picture, const ViewState& view, bool whole = false);
  // The raster drawn further past the given edges (RasterEdge) of what it holds, towards all it
  // can reach; each call at least doubles what lies beyond the window there. False when it
  // reaches no further on those edges.
  bool Grow(const MarkingPicture& picture, unsigned edges);
  // Whether the raster stands, and dropping it (the picture it was drawn from has changed).
  bool Drawn() const { return drawn_; }
  void Forget();

  // Where the raster lies: its top-left pixel in paint-box pixels (never right of or below the
  // window's), and its size.
  int Left() const { return left_; }
  int Top() const { return top_; }
  const MarkRaster& Raster() const { return raster_; }
  // The edges (RasterEdge) where all the raster can reach stops short of the extents: the
  // budget cut it.
  unsigned CutEdges() const { return cut_; }
  // Of edges, those the raster can still grow past.
  unsigned GrowableEdges(unsigned edges) const;

  // The black pixels of the screen within reach of the paint-box pixel (x, y) made black on the
  // raster: what was drawn on the screen after the raster (a pick mark) bounds fills there too.
  void TakeBlack(const Surface& screen, int x, int y, int reach);

  // A marking click at the drawing point p on the raster drawn: the fill of its region. When the
  // region is marked (or p lies on black), p becomes a seed and the pass-through point.
  RasterFill Click(const HatchPoint& p);
  // Fills every seed again on the raster drawn, its old marks cleared first. An outcome of Open
  // with the edges reached by every seed that marked nothing because its region reached the
  // raster's edge (or because it lies off the raster where the raster can grow towards it);
  // otherwise an outcome of Marked.
  RasterFill Refill();
  // The last seed taken away (the others filled again), and the pass-through point back to the
  // seed before it; or all.
  void RemoveLast();
  void Clear();

  // Gaps of up to this many pixels closed by the fills of Click and Refill (MarkRasterRegion).
  void SetTolerance(int pixels) { tolerance_ = pixels; }

  const std::vector<HatchPoint>& Seeds() const { return seeds_; }
  bool HasThrough() const { return has_through_; }
  const HatchPoint& Through() const { return through_; }
  // Marked pixels in the raster.
  size_t MarkedCount() const { return marked_; }

  // Sets the marked pixels under the window on the screen (the paint box) to the marking
  // colour: all of them, or those of the runs given.
  void Paint(Surface& screen) const;
  void Paint(Surface& screen, const std::vector<RasterSpan>& spans) const;

  // The view that shows the whole raster: the screen's view moved to the raster's origin and
  // size.
  ViewState RasterView(const ViewState& view) const;
  // The view a run over the marks works in, for the screen's view.
  ViewState FrameView(const ViewState& view) const;
  // The pixels spans gives (a region Click marked) with the move that puts them on the raster
  // of the frame a run in view would take now.
  RegionSpans FrameSpans(std::vector<RasterSpan> spans, const ViewState& view) const;
  // The run's frame, its part of the raster drawn first where it is not; the raster is used
  // up, and the seeds with it.
  MarkingFrame TakeFrame(const MarkingPicture& picture, const ViewState& view);

 private:
  // A rectangle of raster pixels.
  struct Part {
    int left = 0, top = 0, width = 0, height = 0;
  };
  // A rectangle of paint-box pixels, right and bottom excluded.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box&) const = default;
  };
  bool MarksInside(const ViewState& view) const;
  Part FramePart(const ViewState& view) const;
  void Take(const RasterFill& fill);
  Box Held() const { return {left_, top_, left_ + raster_.Width(), top_ + raster_.Height()}; }
  // The raster grown to hold the box as well (within reach), what it lacks drawn. False when it
  // holds all of that already or the memory cannot be had.
  bool Extend(const MarkingPicture& picture, Box want);

  MarkRaster raster_;
  bool drawn_ = false;
  int tolerance_ = 0;
  ViewState view_;  // the screen's view the raster was drawn for
  Box reach_;       // all the raster may hold: the extents with their margin, within the budget
  int left_ = 0, top_ = 0;
  unsigned cut_ = 0;
  size_t marked_ = 0;
  // The marked pixels' bounds, in raster pixels (empty when x0 > x1).
  int mark_x0_ = 1, mark_y0_ = 1, mark_x1_ = 0, mark_y1_ = 0;
  std::vector<HatchPoint> seeds_;
  // The pass-through point of each seed's click: the seed itself.
  HatchPoint through_;
  bool has_through_ = false;
};

}  // namespace vardo
