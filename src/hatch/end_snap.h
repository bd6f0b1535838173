// End correction: the pieces of each hatch line found on the screen's pixels, corrected together
// along their line: ends moved onto the exact crossings with the drawing's lines and curves that
// bound them, pieces cut where they run through that geometry, and pieces that come to cover one
// another joined.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/view_state.h"
#include "hatch/hatch.h"
#include "hatch/outline_grid.h"
#include "render/entity_outline.h"

namespace vardo {

// How far (across the drawing's line, in pixels) the geometry that drew a boundary may lie from
// a pixel end and still be the geometry that end belongs to: half a pixel of rounding where the
// line is drawn, the pixel between it and the traced outline, and the half pixel the outline's
// straight runs may stray from the pixels they join.
inline constexpr double kSnapReachPixels = 2;

// What a curve may lie further off: the outline's straight runs cut inside it by up to about a
// pixel more.
inline constexpr double kSnapCurveReachPixels = 1;

// Within this many pixels along its hatch line, an end is bounded by a shape whose line (or a
// curve whose tangent at the crossing) passes near enough, which holds at corners where the
// pixels cut across; further along, only by one that itself passes near enough (the wall a
// hatch line meets at a shallow angle, far along from where the pixels stopped it).
inline constexpr double kSnapTangentPixels = 24;

// A piece that runs through the drawing's geometry is cut there. A part it keeps must hold at
// least this much (in pixels, along the line) of the piece as the pixels found it: less is the
// pixels' overshoot past the line that bounds the piece.
inline constexpr double kSnapOvershootPixels = 1;

// A point this far (in pixels) from every shape lies on a pixel the shapes did not draw, which
// tells whether it was marked; nearer, the shapes' own pixels may hide that. A stretch of a
// piece between two crossings inside it whose middle lies nearer than this to the shapes it
// crosses is a sliver of an island's tangent or tip, and is never kept.
inline constexpr double kSnapClearPixels = 1.5;

// Calls visit(t, sine) for every crossing of the line end + t (dx, dy) (a unit direction) with
// the shape: t, and the sine of the angle between the line and the shape there.
void ForEachCrossing(const OutlineShape& shape, const HatchPoint& end, double dx, double dy,
                     const std::function<void(double t, double sine)>& visit);

// The pieces of the hatch lines of one direction, line by line: line k holds pieces[first[k]]
// up to the next line's first (the last line up to the end), each running from p to q along
// the direction, in order along it.
struct HatchLinePieces {
  std::vector<HatchPiece> pieces;
  std::vector<uint32_t> first;

  void StartLine() { first.push_back(static_cast<uint32_t>(pieces.size())); }
  void Clear() {
    pieces.clear();
    first.clear();
  }
};

// One run's end correction, over the outlines of a grid brought up to date for the screen the
// run works on (what the screen shows, not the hatch being laid), and the pixels the run found
// marked.
class EndSnap {
 public:
  // Pieces go into the document multiplied by file_scale, which decides when a piece becomes
  // degenerate there. Without marked pixels every part of a piece the geometry leaves counts
  // as marked.
  EndSnap(const OutlineGrid& grid, double file_scale, const MarkedPixels* marked = nullptr);

  // Corrects the pieces of every line, each line's pieces together:
  // - each end moves outwards (away from its piece) onto the nearest crossing of its line with
  //   black drawing geometry on that side, when that crossing lies inside the view and its
  //   geometry passes within kSnapReachPixels of the end (curves kSnapCurveReachPixels and
  //   their chords' gap further; see kSnapTangentPixels); otherwise it stays;
  // - a piece whose span crosses geometry is cut at every crossing, and only its parts on the
  //   marked side are kept: a part holding less than kSnapOvershootPixels of the piece, a
  //   sliver (kSnapClearPixels) between two crossings, a part whose stretch of the piece has
  //   its middle on a pixel that was not marked, and one whose own middle lies on such a pixel
  //   clear of the shapes are dropped;
  // - parts of one line that overlap, or touch where no geometry divides them, become one
  //   piece; parts that are degenerate (at most kShortestHatchPiece long, or dropped by A_Line
  //   once scaled) are dropped.
  // So no piece crosses the geometry, no two pieces of a line overlap, and two touch only on a
  // line or curve that divides them. Ends that stay keep their exact pixel positions.
  void MovePieces(HatchLinePieces& lines, double cos_a, double sin_a) const;

  // From now on looks along every piece whole for the crossings inside it, rather than only
  // along its runs of marked pixels where they pass pixels near unmarked ones: the plain way
  // the pieces come out the same by, which the quick one is held to.
  void LookAlongWholePieces() { whole_pieces_ = true; }

  // The crossing one end moves to, as MovePieces moves it: the nearest on its outward side
  // (outward +1 or -1 along the direction). False when none qualifies.
  bool MovedEnd(const HatchPoint& end, double cos_a, double sin_a, int outward,
                HatchPoint& moved) const;

  // Scratch one thread reuses from line to line.
  struct LineWork;

 private:
  // What every end worked through along one direction shares: the direction and how far apart
  // (along it) the lines between cells lie.
  struct Direction {
    double dx = 1, dy = 0;
    int column_step = 0, row_step = 0;
    double column_every = 0, row_every = 0;
  };
  // A crossing of a hatch line with a shape: its place s along the line from the line's
  // origin, the sine of the angle between them, how far the shape may pass from an end and
  // still bound it, and the shape: a segment's two ends, or a curve.
  struct Crossing {
    double s = 0, sine = 0, allowed = 0;
    const TGraph_Point* segment = nullptr;
    const OutlineGrid::Curve* curve = nullptr;
  };
  // The nearest crossing on one side of an end, while the look goes on.
  struct Nearest {
    bool found = false;
    Crossing at;
    void Offer(const Crossing& c, double from);
  };

  Direction DirectionOf(double cos_a, double sin_a) const;
  // Calls visit(c) for every crossing of the line origin + s (dx, dy) with the shapes of the
  // cell (column, row) at s from lo to hi inside the view, after wants(s) has accepted it.
  template <typename Wants, typename Visit>
  void TestCell(int column, int row, const HatchPoint& origin, const Direction& d, double lo,
                double hi, Wants&& wants, Visit&& visit) const;
  // Walks the cells the line crosses from the point from outwards on side (+1 along the
  // direction, -1 against it), nearest first, testing each, until the next cell lies beyond
  // reach() (a distance from from, which may shrink as crossings are found) or off the grid.
  template <typename Reach, typename Cell>
  void Walk(const Direction& d, const HatchPoint& from, int side, Reach&& reach, Cell&& cell) const;
  // The nearest crossing on the outward side of the end at s_end (its position from origin).
  Nearest NearestOutward(const HatchPoint& origin, const Direction& d, const HatchPoint& end,
                         double s_end, int outward) const;
  // Whether the crossing bounds the end (at s_end along the line): its geometry passes near
  // enough.
  bool Bounds(const Crossing& c, const HatchPoint& end, double s_end) const;
  // The corrected pieces of line k of in, appended to out.
  void CorrectLine(const HatchLinePieces& in, size_t k, const Direction& d, LineWork& work,
                   HatchLinePieces& out) const;
  bool MarkedAt(const HatchPoint& p) const;
  // What the marked pixels say of a pixel: not marked (or off the screen), marked, or marked
  // and near one that is not (near_).
  enum class PixelKind { Unmarked, Marked, NearUnmarked };
  // Calls stretch(a, b, kind) for every stretch a .. b of the line origin + s (dx, dy), s from
  // s_from to s_to, that passes pixels of one kind, in order.
  template <typename Stretch>
  void ForEachStretch(const HatchPoint& origin, const Direction& d, double s_from, double s_to,
                      Stretch&& stretch) const;
  // Finds the crossings of a piece from sp to sq inside it that can bound a part on marked
  // pixels, into work.inside (and perhaps others inside it).
  void CrossingsInside(const HatchPoint& origin, const Direction& d, double sp, double sq,
                       LineWork& work) const;
  // Whether no shape passes nearer to p than limit.
  bool ClearOfShapes(const HatchPoint& p, double limit) const;
  bool InsideView(double x, double y) const;

  const OutlineGrid& grid_;
  const ViewState& view_;
  double file_scale_;
  const MarkedPixels* marked_;
  double pixel_ = 0;                                // one pixel in drawing units
  double per_cell_ = 0;                             // cells a drawing unit
  double segment_allowed_ = 0, curve_allowed_ = 0;  // how far geometry may pass from an end
  // The pixels within two of one that was not marked (or of the screen's edge), and those of
  // the grid's loose cells, as MarkedPixels keeps its bits: only on these can a piece the pixels
  // found cross a shape, since every shape of the outlines draws black pixels that close to it
  // (a loose curve excepted). Empty without marked pixels of the view's size, and then every
  // piece is looked along its whole length.
  std::vector<uint64_t> near_;
  bool whole_pieces_ = false;  // see LookAlongWholePieces
};

}  // namespace vardo
