// The exact black outlines of what the screen shows, filed in square cells over the view so that
// the shapes a hatch line meets near a point are found without a search. Kept from one hatch run
// to the next while the drawing, the display attributes and the view stay as they were.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "attributes/graphics_attributes.h"
#include "common/view_state.h"
#include "document/model.h"
#include "render/entity_index.h"
#include "render/entity_outline.h"

namespace vardo {

// The side of a cell, in pixels.
inline constexpr int kOutlineCellPixels = 4;
// How far (in cells) the boxes filed and the cells looked at reach beyond where the arithmetic
// puts them, so that rounding never keeps a shape from a cell it passes through.
inline constexpr double kOutlineCellSlack = 1e-6;
// A curve whose chords on the screen stray further than this (in pixels) from it makes its
// cells loose (OutlineGrid::Loose).
inline constexpr double kOutlineLooseChordPixels = 0.5;

class OutlineGrid {
 public:
  // An arc of the ellipse (cx, cy) + R(tilt) (a cos t, b sin t), as OutlineShape has it, with
  // its tilt's cosine and sine taken once.
  struct Curve {
    double cx = 0, cy = 0, a = 0, b = 0, cos_tilt = 1, sin_tilt = 0, start = 0, sweep = 0;
    double chord_gap = 0;
    bool full = false;
  };
  static Curve CurveOf(const OutlineShape& s);

  // Brings the grid up to date with the entities index has seen of doc (what the screen shows),
  // drawn under attr in view, over the whole view. Everything is made again when the view, the
  // attributes, the document or the index are not the ones of the last call, or when entities
  // the grid holds were removed from the index since (or it was built again); entities
  // appended since are filed beside the others, and ones appended and removed again are
  // forgotten. When stop is given and is set while the work goes on, the grid gives up: it
  // holds nothing until a later call makes it afresh. Returns whether there was anything to do.
  bool Refresh(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
               const ViewState& view, const std::atomic<bool>* stop = nullptr);

  const ViewState& View() const { return view_; }
  // The side of a cell in drawing units; the cells' columns run from ViewXmin rightwards and
  // their rows from ViewYmax downwards.
  double CellLength() const { return cell_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // The cells numbered row by row, up to CellCount().
  size_t Cell(int column, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
  }
  size_t CellCount() const { return static_cast<size_t>(columns_) * static_cast<size_t>(rows_); }

  // Whether a curve whose chords on the screen stray more than kOutlineLooseChordPixels from it
  // passes through the cell (column, row) or one beside it: there the curve may pass where the
  // screen shows no pixel of it.
  bool Loose(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return false;
    const size_t cell = Cell(column, row);
    for (const CellShapes* cells : {&base_, &extra_}) {
      if (!cells->loose.empty() && cells->loose[cell] != 0) return true;
    }
    return false;
  }

  // Calls segment(ends) (a pointer to a segment's two ends) for every segment and curve(c) for
  // every curve filed in the cell (column, row), a shape that passes through several cells once
  // in each.
  template <typename SegmentVisit, typename CurveVisit>
  void ForEachIn(int column, int row, SegmentVisit&& segment, CurveVisit&& curve) const {
    const size_t cell = Cell(column, row);
    const auto in = [&](const CellShapes& cells) {
      const Range& from = cells.start[cell];
      const Range& to = cells.start[cell + 1];
      for (uint32_t k = from.segments; k < to.segments; ++k)
        segment(ends_.data() + 2 * size_t{cells.segments[k]});
      for (uint32_t k = from.curves; k < to.curves; ++k)
        curve(curves_[cells.curves[k]]);
    };
    if (base_.start.empty()) return;
    in(base_);
    if (!extra_.start.empty()) in(extra_);
  }

 private:
  // The shapes by cell: cell c holds the segments named (by their index in ends_, two ends
  // each) in segments[start[c].segments .. start[c + 1].segments), and likewise the curves (by
  // their index in curves_). The extra cells are empty until entities are appended.
  struct Range {
    uint32_t segments = 0, curves = 0;
  };
  struct CellShapes {
    std::vector<Range> start;
    std::vector<uint32_t> segments, curves;
    std::vector<uint8_t> loose;  // see Loose
    void Clear() {
      start.clear();
      segments.clear();
      curves.clear();
      loose.clear();
    }
  };
  // Where the shapes of one part of the grid start in ends_ and curves_.
  struct Part {
    size_t ends = 0, curves = 0;
  };

  // The drawing rectangle of the cells, grown by grow cells.
  DrawRect CellsRect(int grow) const;
  // Makes everything again.
  void Rebuild(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
               const ViewState& view);
  // Takes the entities appended since the grid was built afresh, filed in extra_.
  void TakeAppended(const TJGdata& doc, const EntityIndex& index);
  // Adds an entity's shapes that reach the cells covered.
  void Take(const TJGdata& doc, EntityTable table, size_t index);
  // Files the shapes made from the given part onwards into cells.
  void File(const Part& from, CellShapes& cells);
  // Note in met_ the cells each segment (from the given one on) and each curve meets; false
  // when asked to give up.
  bool MeetSegments(size_t from);
  bool MeetCurves(size_t from);
  // Files what met_ holds by cell, each cell's shapes in the order they came.
  void FileMet(CellShapes& cells);
  // Positions on the grid, in cells: columns rightwards, rows downwards.
  double ColumnOf(double x) const { return (x - view_.ViewXmin) * per_cell_; }
  double RowOf(double y) const { return (view_.ViewYmax - y) * per_cell_; }
  // Whether the caller of Refresh asked to give up, looked at once every 256 steps k; the work
  // cut short is then forgotten.
  bool Stopping(size_t k) { return k % 256 == 0 && StopAsked(); }
  // Whether the caller of Refresh asked to give up, looked at now.
  bool StopAsked() {
    if (stop_ == nullptr || !stop_->load(std::memory_order_relaxed)) return false;
    gave_up_ = true;
    return true;
  }
  // Holds nothing, to be made afresh by the next Refresh.
  void Forget();

  // What the grid was made for.
  const TJGdata* doc_ = nullptr;
  const EntityIndex* index_ = nullptr;
  TgraAttribute attr_;
  ViewState view_;
  uint64_t mark_ = 0;
  std::array<size_t, kEntityTables> base_sizes_{};  // the tables as the last Rebuild saw them
  std::array<size_t, kEntityTables> sizes_{};       // and as the last Refresh did

  double cell_ = 0, per_cell_ = 0;  // a cell's side and its inverse
  int columns_ = 0, rows_ = 0;
  std::vector<TGraph_Point> ends_;  // every shape once: segments, two ends each
  std::vector<Curve> curves_;       // and curves
  Part extra_from_;                 // where the shapes of appended entities start
  CellShapes base_, extra_;
  // Kept for the next filing: an entity's shapes as made, the shape last filed in each cell,
  // where each cell's next shape goes and the cells each shape meets.
  std::vector<OutlineShape> made_;
  std::vector<uint32_t> last_;
  std::vector<Range> next_;
  struct Filing {
    uint32_t cell, id;
  };
  std::vector<Filing> met_;
  std::vector<std::pair<double, double>> ranges_;  // a curve's stretches within the cells
  std::vector<double> cuts_;
  const std::atomic<bool>* stop_ = nullptr;  // during a Refresh
  bool gave_up_ = false;
};

}  // namespace vardo
