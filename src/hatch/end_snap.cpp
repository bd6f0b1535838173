// End correction of hatch pieces: the crossings of each hatch line with the exact outlines of the
// entities along its pieces, the nearest one outwards from each pixel end, the cuts where a
// piece runs through geometry, and the joining of pieces that come to cover one another.
#include "hatch/end_snap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/geometry.h"
#include "common/parallel.h"
#include "hatch/outline_curves.h"

namespace vardo {

namespace {

// Crossings this close to a segment's ends (as a fraction of it) still lie on it, so that a
// line through a corner finds the corner from either side.
constexpr double kSegmentSlack = 1e-12;
// How many lines a thread takes at a time.
constexpr size_t kLinesARun = 16;

// One crossing of the line end + t (dx, dy) with a shape: t, and the sine of the angle between
// the line and the shape there (the end lies |t| times that from the shape's tangent). Only
// crossings wants(t) accepts reach visit; it is asked first, so the sine and the tests of where
// the crossing lies on the shape are spent on them alone.
template <typename Wants, typename Visit>
void SegmentCrossing(const TGraph_Point& p1, const TGraph_Point& p2, const HatchPoint& end,
                     double dx, double dy, Wants&& wants, Visit&& visit) {
  const double vx = p2.x - p1.x, vy = p2.y - p1.y;
  const double den = dx * vy - dy * vx;
  if (den == 0 || !std::isfinite(den)) return;
  const double wx = p1.x - end.x, wy = p1.y - end.y;
  // The position on the segment, 0 to 1, is along / den; compared without dividing.
  const double along = den > 0 ? wx * dy - wy * dx : wy * dx - wx * dy;
  const double size = std::fabs(den);
  if (!(along >= -kSegmentSlack * size && along <= (1 + kSegmentSlack) * size)) return;
  const double t = (wx * vy - wy * vx) / den;
  if (!wants(t)) return;
  visit(t, size / std::sqrt(vx * vx + vy * vy));
}

// The cells a line crosses from a point, one after another in one direction: Amanatides and
// Woo's walk. Positions t along the line are in drawing units.
class CellWalk {
 public:
  // From the point at grid position (u, v) (in cells), stepping column_step and row_step (+1,
  // -1 or 0) at every column_every and row_every of t.
  CellWalk(double u, double v, int column_step, int row_step, double column_every, double row_every)
      : column_(static_cast<int>(std::floor(u))),
        row_(static_cast<int>(std::floor(v))),
        column_step_(column_step),
        row_step_(row_step),
        column_edge_(Edge(u, column_, column_step, column_every)),
        row_edge_(Edge(v, row_, row_step, row_every)),
        column_every_(column_every),
        row_every_(row_every) {}
  int Column() const { return column_; }
  int Row() const { return row_; }
  // Where the line enters the next cell.
  double Next() const { return std::min(column_edge_, row_edge_); }
  void Step() {
    if (column_edge_ < row_edge_) {
      column_ += column_step_;
      column_edge_ += column_every_;
    } else {
      row_ += row_step_;
      row_edge_ += row_every_;
    }
  }

 private:
  // Where the line leaves the cell along one axis.
  static double Edge(double at, int cell, int step, double every) {
    return step > 0 ? (cell + 1 - at) * every : step < 0 ? (at - cell) * every : INFINITY;
  }
  int column_, row_;
  int column_step_, row_step_;
  double column_edge_, row_edge_;
  double column_every_, row_every_;
};

double SegmentDistance(const TGraph_Point* ends, const HatchPoint& p) {
  const double vx = ends[1].x - ends[0].x, vy = ends[1].y - ends[0].y;
  const double wx = p.x - ends[0].x, wy = p.y - ends[0].y;
  const double length = vx * vx + vy * vy;
  const double u = length > 0 ? std::clamp((wx * vx + wy * vy) / length, 0.0, 1.0) : 0;
  return std::hypot(wx - u * vx, wy - u * vy);
}

// The pixels within two of one that was not blue, or of the screen's edge (outside counts as
// not blue), bit for bit as the marked pixels are kept: the unmarked pixels grown by two across
// each row, then by two up and down.
std::vector<uint64_t> NearUnmarkedBits(const MarkedPixels& marked) {
  const size_t words = marked.words, height = static_cast<size_t>(marked.height);
  const int spare = static_cast<int>(words * 64) - marked.width;  // bits beyond the row's end
  const uint64_t beyond = spare > 0 ? ~uint64_t{0} << (64 - spare) : 0;
  std::vector<uint64_t> across(words * height);
  for (size_t y = 0; y < height; ++y) {
    const uint64_t* blue = marked.Row(static_cast<int>(y));
    uint64_t* out = across.data() + y * words;
    const auto unmarked = [&](size_t k) {
      if (k >= words) return ~uint64_t{0};
      return ~blue[k] | (k + 1 == words ? beyond : 0);
    };
    uint64_t before = ~uint64_t{0}, here = unmarked(0);
    for (size_t k = 0; k < words; ++k) {
      const uint64_t after = unmarked(k + 1);
      // Bit i of a word is pixel 64 k + i: a shift up moves a pixel's mark to its right.
      out[k] = here | here << 1 | here << 2 | before >> 63 | before >> 62 | here >> 1 | here >> 2 |
               after << 63 | after << 62;
      before = here;
      here = after;
    }
  }
  std::vector<uint64_t> near(words * height);
  for (size_t y = 0; y < height; ++y) {
    for (size_t k = 0; k < words; ++k) {
      uint64_t bits = 0;
      for (size_t r = y < 2 ? 0 : y - 2; r <= y + 2; ++r)
        bits |= r < height ? across[r * words + k] : ~uint64_t{0};
      if (y < 2) bits = ~uint64_t{0};
      near[y * words + k] = bits;
    }
  }
  return near;
}

// Whether a run of runs (sorted, apart) shares at least least with a .. b.
bool HoldsRun(const std::vector<std::pair<double, double>>& runs, double a, double b,
              double least) {
  for (const auto& [from, to] : runs) {
    if (from >= b) break;
    if (std::min(b, to) - std::max(a, from) >= least) return true;
  }
  return false;
}

}  // namespace

void ForEachCrossing(const OutlineShape& shape, const HatchPoint& end, double dx, double dy,
                     const std::function<void(double t, double sine)>& visit) {
  const auto every = [](double) { return true; };
  if (shape.kind == OutlineShape::Kind::Segment) {
    SegmentCrossing(shape.p1, shape.p2, end, dx, dy, every, visit);
  } else {
    EllipseCrossings(OutlineGrid::CurveOf(shape), end, dx, dy, every, visit);
  }
}

// One bound of a part of a piece: its place along the line, where it lies, and whether that is
// on geometry (a crossing, whose sine and kind it keeps) rather than where the pixels put it.
struct EndSnapBound {
  double s = 0;
  HatchPoint at;
  bool exact = false;
  double sine = 0;
  bool curve = false;
};

struct EndSnap::LineWork {
  struct Part {
    EndSnapBound lo, hi;
  };
  std::vector<Crossing> inside;                 // the crossings within the piece worked on
  std::vector<std::pair<double, double>> runs;  // its runs of marked pixels
  std::vector<std::pair<double, double>> near;  // its stretches near unmarked ones
  // The nearest crossings beyond its two ends, when the look for crossings inside found them.
  Nearest behind, ahead;
  bool behind_known = false, ahead_known = false;
  std::vector<Part> parts;  // the parts of the line's pieces kept, then joined
  std::vector<Part> joined;
};

EndSnap::EndSnap(const OutlineGrid& grid, double file_scale, const MarkedPixels* marked)
    : grid_(grid), view_(grid.View()), file_scale_(file_scale), marked_(marked) {
  const double scale = view_.ViewScale;
  pixel_ = scale > 0 && std::isfinite(scale) ? 1 / scale : 0;
  per_cell_ = grid.CellLength() > 0 ? 1 / grid.CellLength() : 0;
  segment_allowed_ = kSnapReachPixels * pixel_;
  curve_allowed_ = (kSnapReachPixels + kSnapCurveReachPixels) * pixel_;
  if (marked_ && marked_->width == view_.ViewWidth && marked_->height == view_.ViewHeight &&
      marked_->width > 0 && marked_->height > 0) {
    near_ = NearUnmarkedBits(*marked_);
    // The pixels of loose cells count as near too.
    for (int row = 0; row < grid.Rows(); ++row) {
      for (int column = 0; column < grid.Columns(); ++column) {
        if (!grid.Loose(column, row)) continue;
        for (int y = row * kOutlineCellPixels;
             y < std::min((row + 1) * kOutlineCellPixels, marked_->height); ++y) {
          for (int x = column * kOutlineCellPixels;
               x < std::min((column + 1) * kOutlineCellPixels, marked_->width); ++x) {
            near_[static_cast<size_t>(y) * marked_->words + static_cast<size_t>(x) / 64] |=
                uint64_t{1} << (x % 64);
          }
        }
      }
    }
  }
}

bool EndSnap::InsideView(double x, double y) const {
  // As the renderer clips: a point on an edge of the window lies outside it.
  constexpr double kClipTol = 1e-12;
  return x - view_.ViewXmin >= kClipTol && x - view_.ViewXmax <= -kClipTol &&
         y - view_.ViewYmin >= kClipTol && y - view_.ViewYmax <= -kClipTol;
}

bool EndSnap::MarkedAt(const HatchPoint& p) const {
  return marked_->Blue(DrawToPixelX(view_, p.x), DrawToPixelY(view_, p.y));
}

template <typename Stretch>
void EndSnap::ForEachStretch(const HatchPoint& origin, const Direction& d, double s_from,
                             double s_to, Stretch&& stretch) const {
  // Screen positions in pixels, u rightwards from ViewXmin and w upwards from ViewYmin, moved by
  // half a pixel so that their floors are the pixels' columns and rows counted upwards (the
  // row on the screen is the paint box's height less that).
  const double scale = view_.ViewScale;
  const double u0 = (origin.x + s_from * d.dx - view_.ViewXmin) * scale + 0.5;
  const double w0 = (origin.y + s_from * d.dy - view_.ViewYmin) * scale + 0.5;
  const double u1 = (origin.x + s_to * d.dx - view_.ViewXmin) * scale + 0.5;
  const double w1 = (origin.y + s_to * d.dy - view_.ViewYmin) * scale + 0.5;
  const double length = s_to - s_from;
  const int height = view_.ViewHeight;
  if (!(length >= 0) ||
      !(std::fabs(u0) < 1e8 && std::fabs(w0) < 1e8 && std::fabs(u1) < 1e8 && std::fabs(w1) < 1e8)) {
    stretch(s_from, s_to, PixelKind::Unmarked);
    return;
  }
  // The pixels the line passes are the floors of the positions from u0, w0 to u1, w1: when
  // both ends lie well inside the screen, so does everything between, and no pixel needs
  // asking whether it lies on it.
  const auto inside = [&](double u, double w) {
    return u >= 1 && u < marked_->width - 1 && w >= 1 && w < height - 1;
  };
  const bool edge = !inside(u0, w0) || !inside(u1, w1);
  const int step_x = d.dx > 0 ? 1 : d.dx < 0 ? -1 : 0, step_y = d.dy > 0 ? 1 : d.dy < 0 ? -1 : 0;
  const auto every = [&](double c) { return c != 0 ? 1 / (std::fabs(c) * scale) : INFINITY; };
  const double every_x = every(d.dx), every_y = every(d.dy);
  int x = static_cast<int>(std::floor(u0)), row = static_cast<int>(std::floor(w0));
  double next_x = step_x > 0 ? (x + 1 - u0) * every_x : step_x < 0 ? (u0 - x) * every_x : INFINITY;
  double next_y = step_y > 0   ? (row + 1 - w0) * every_y
                  : step_y < 0 ? (w0 - row) * every_y
                               : INFINITY;
  // Where the pixel's row starts among the bits, moved along with it: a row up the screen is
  // words fewer.
  const ptrdiff_t words = static_cast<ptrdiff_t>(marked_->words);
  ptrdiff_t at_row = (height - row) * words;
  const uint64_t* const blue = marked_->blue.data();
  const uint64_t* const near = near_.data();
  const unsigned width = static_cast<unsigned>(marked_->width);
  const auto kind_at = [&] {
    if (edge && (static_cast<unsigned>(x) >= width ||
                 static_cast<unsigned>(height - row) >= static_cast<unsigned>(height))) {
      return PixelKind::Unmarked;
    }
    const ptrdiff_t word = at_row + x / 64;
    const uint64_t bit = uint64_t{1} << (x % 64);
    if ((blue[word] & bit) == 0) return PixelKind::Unmarked;
    return (near[word] & bit) != 0 ? PixelKind::NearUnmarked : PixelKind::Marked;
  };
  PixelKind kind = kind_at();
  double from = 0;
  for (;;) {
    double left;
    if (next_x < next_y) {
      left = next_x;
      if (!(left < length)) break;
      next_x += every_x;
      x += step_x;
    } else {
      left = next_y;
      if (!(left < length)) break;
      next_y += every_y;
      row += step_y;
      at_row -= step_y * words;
    }
    const PixelKind here = kind_at();
    if (here == kind) continue;
    stretch(s_from + from, s_from + left, kind);
    kind = here;
    from = left;
  }
  stretch(s_from + from, s_to, kind);
}

bool EndSnap::ClearOfShapes(const HatchPoint& p, double limit) const {
  const double u = (p.x - view_.ViewXmin) * per_cell_, v = (view_.ViewYmax - p.y) * per_cell_;
  const double r = limit * per_cell_ + kOutlineCellSlack;
  if (!(std::fabs(u) < 1e8 && std::fabs(v) < 1e8 && r < 1e8)) return false;
  const int c0 = std::max(0, static_cast<int>(std::floor(u - r)));
  const int c1 = std::min(grid_.Columns() - 1, static_cast<int>(std::floor(u + r)));
  const int r0 = std::max(0, static_cast<int>(std::floor(v - r)));
  const int r1 = std::min(grid_.Rows() - 1, static_cast<int>(std::floor(v + r)));
  bool clear = true;
  for (int row = r0; row <= r1 && clear; ++row) {
    for (int column = c0; column <= c1 && clear; ++column) {
      grid_.ForEachIn(
          column, row,
          [&](const TGraph_Point* ends) { clear = clear && !(SegmentDistance(ends, p) < limit); },
          [&](const OutlineGrid::Curve& curve) {
            clear = clear && !(CurveDistance(curve, p) < limit);
          });
    }
  }
  return clear;
}

EndSnap::Direction EndSnap::DirectionOf(double cos_a, double sin_a) const {
  Direction d;
  d.dx = cos_a;
  d.dy = sin_a;
  const double cell = grid_.CellLength();
  d.column_step = cos_a > 0 ? 1 : cos_a < 0 ? -1 : 0;
  d.row_step = sin_a < 0 ? 1 : sin_a > 0 ? -1 : 0;
  d.column_every = d.column_step == 0 ? INFINITY : cell / std::fabs(cos_a);
  d.row_every = d.row_step == 0 ? INFINITY : cell / std::fabs(sin_a);
  return d;
}

void EndSnap::Nearest::Offer(const Crossing& c, double from) {
  const double away = std::fabs(c.s - from);
  if (found) {
    const double best = std::fabs(at.s - from);
    if (away > best) return;
    // At the same place, the one that counts more surely.
    if (away == best && !(c.allowed - away * c.sine > at.allowed - best * at.sine)) return;
  }
  found = true;
  at = c;
}

template <typename Wants, typename Visit>
void EndSnap::TestCell(int column, int row, const HatchPoint& origin, const Direction& d, double lo,
                       double hi, Wants&& wants, Visit&& visit) const {
  if (column < 0 || column >= grid_.Columns() || row < 0 || row >= grid_.Rows()) return;
  const double dx = d.dx, dy = d.dy;
  // Asked before the sine and the tests of where a crossing lies on its shape are spent.
  const auto wanted = [&](double s) {
    return s >= lo && s <= hi && wants(s) && InsideView(origin.x + s * dx, origin.y + s * dy);
  };
  grid_.ForEachIn(
      column, row,
      [&](const TGraph_Point* ends) {
        SegmentCrossing(ends[0], ends[1], origin, dx, dy, wanted, [&](double s, double sine) {
          visit(Crossing{s, sine, segment_allowed_, ends, nullptr});
        });
      },
      [&](const OutlineGrid::Curve& curve) {
        // The line meets the curve, if at all, where it crosses the circle round the ellipse:
        // within radius of the point nearest the centre.
        const double ex = curve.cx - origin.x, ey = curve.cy - origin.y;
        const double radius = std::max(std::fabs(curve.a), std::fabs(curve.b));
        const double slack = 1e-9 * (radius + std::fabs(ex) + std::fabs(ey));
        if (!(std::fabs(ex * dy - ey * dx) <= radius + slack)) return;
        const double foot = ex * dx + ey * dy;
        if (!(foot + radius + slack >= lo && foot - radius - slack <= hi)) return;
        const double allowed = curve_allowed_ + curve.chord_gap;
        EllipseCrossings(curve, origin, dx, dy, wanted, [&](double s, double sine) {
          visit(Crossing{s, sine, allowed, nullptr, &curve});
        });
      });
}

template <typename Reach, typename Cell>
void EndSnap::Walk(const Direction& d, const HatchPoint& from, int side, Reach&& reach,
                   Cell&& cell) const {
  const double u = (from.x - view_.ViewXmin) * per_cell_, v = (view_.ViewYmax - from.y) * per_cell_;
  // Pieces lie in the view: a walk from further off than the grid is across finds nothing it
  // should (and might not fit the cells' numbers).
  const double beyond = std::min(reach() * per_cell_, 1.0 * grid_.Columns() + grid_.Rows()) + 1;
  if (!(u > -beyond && u < grid_.Columns() + beyond && v > -beyond && v < grid_.Rows() + beyond)) {
    return;
  }
  const int column_step = side * d.column_step, row_step = side * d.row_step;
  CellWalk walk(u, v, column_step, row_step, d.column_every, d.row_every);
  const double slack = kOutlineCellSlack * grid_.CellLength();
  const int columns = grid_.Columns(), rows = grid_.Rows();
  for (;;) {
    const int column = walk.Column(), row = walk.Row();
    // A straight walk that is off the grid and not heading back onto it never returns.
    if ((column < 0 && column_step <= 0) || (column >= columns && column_step >= 0) ||
        (row < 0 && row_step <= 0) || (row >= rows && row_step >= 0)) {
      break;
    }
    cell(column, row);
    if (!(walk.Next() <= reach() + slack)) break;
    walk.Step();
  }
}

EndSnap::Nearest EndSnap::NearestOutward(const HatchPoint& origin, const Direction& d,
                                         const HatchPoint& end, double s_end, int outward) const {
  Nearest nearest;
  double limit = INFINITY;  // how far from the end a crossing may still lie
  const auto wants = [&](double s) {
    const double away = (s - s_end) * outward;
    return away >= 0 && away <= limit;
  };
  const auto visit = [&](const Crossing& c) {
    nearest.Offer(c, s_end);
    limit = std::fabs(nearest.at.s - s_end);
  };
  Walk(
      d, end, outward, [&] { return limit; },
      [&](int column, int row) {
        const double lo = outward > 0 ? s_end : s_end - limit;
        const double hi = outward > 0 ? s_end + limit : s_end;
        TestCell(column, row, origin, d, lo, hi, wants, visit);
      });
  return nearest;
}

bool EndSnap::Bounds(const Crossing& c, const HatchPoint& end, double s_end) const {
  const double along = std::fabs(c.s - s_end);
  if (along <= kSnapTangentPixels * pixel_ && along * c.sine <= c.allowed) return true;
  const double off = c.curve ? CurveDistance(*c.curve, end) : SegmentDistance(c.segment, end);
  return off <= c.allowed;
}

bool EndSnap::MovedEnd(const HatchPoint& end, double cos_a, double sin_a, int outward,
                       HatchPoint& moved) const {
  if (!(pixel_ > 0) || !std::isfinite(end.x) || !std::isfinite(end.y)) return false;
  if (outward != 1 && outward != -1) return false;
  const Direction d = DirectionOf(cos_a, sin_a);
  const Nearest nearest = NearestOutward(end, d, end, 0, outward);
  if (!nearest.found || !Bounds(nearest.at, end, 0)) return false;
  moved = {end.x + nearest.at.s * d.dx, end.y + nearest.at.s * d.dy};
  return std::isfinite(moved.x) && std::isfinite(moved.y);
}

void EndSnap::CrossingsInside(const HatchPoint& origin, const Direction& d, double sp, double sq,
                              LineWork& work) const {
  work.inside.clear();
  work.runs.clear();
  work.near.clear();
  work.behind_known = work.ahead_known = false;
  const auto inside = [&](double s) { return s > sp && s < sq; };
  const auto keep = [&](const Crossing& c) { work.inside.push_back(c); };
  // Every crossing from a to b.
  const auto every = [&](double a, double b) {
    Walk(
        d, {origin.x + a * d.dx, origin.y + a * d.dy}, 1, [&] { return b - a; },
        [&](int column, int row) { TestCell(column, row, origin, d, sp, sq, inside, keep); });
  };
  // The nearest crossing to from on side (+1 ahead, -1 behind) within limit (a distance), and
  // those met on the way.
  const auto nearest = [&](double from, int side, double limit) {
    Walk(
        d, {origin.x + from * d.dx, origin.y + from * d.dy}, side, [&] { return limit; },
        [&](int column, int row) {
          const double lo = side > 0 ? from : from - limit, hi = side > 0 ? from + limit : from;
          TestCell(column, row, origin, d, std::max(lo, sp), std::min(hi, sq), inside,
                   [&](const Crossing& c) {
                     keep(c);
                     limit = std::min(limit, std::fabs(c.s - from));
                   });
        });
  };
  if (near_.empty()) {
    work.runs.push_back({sp, sq});
    return every(sp, sq);
  }
  // Only a part that holds a run of marked pixels can be kept. What bounds it is every crossing
  // on that run, which lie where the run passes pixels near unmarked ones, and the nearest
  // crossings beyond the run's two ends; crossings further into unmarked pixels would only
  // bound parts that are dropped. A run shorter than kSnapOvershootPixels is the pixels'
  // overshoot or a clipped corner, and bounds nothing.
  std::vector<std::pair<double, double>>& runs = work.runs;
  std::vector<std::pair<double, double>>& near = work.near;
  const double shortest = kSnapOvershootPixels * pixel_;
  bool blue_before = false, near_before = false;
  size_t near_of_run = 0;  // the near stretches before the run under way
  const auto end_run = [&] {
    if (runs.back().second - runs.back().first < shortest) {
      runs.pop_back();
      near.resize(near_of_run);
    }
  };
  ForEachStretch(origin, d, sp, sq, [&](double a, double b, PixelKind kind) {
    const bool blue = kind != PixelKind::Unmarked, near_here = kind == PixelKind::NearUnmarked;
    if (blue && !blue_before) {
      runs.push_back({a, b});
      near_of_run = near.size();
    }
    if (blue) runs.back().second = b;
    if (!blue && blue_before) end_run();
    if (near_here && !near_before) near.push_back({a, b});
    if (near_here) near.back().second = b;
    blue_before = blue;
    near_before = near_here;
  });
  if (blue_before) end_run();
  if (runs.empty()) return;
  if (whole_pieces_) return every(sp, sq);
  // Whether the piece's first and last pixels begin and end a stretch near unmarked ones.
  const bool head = !near.empty() && near.front().first == sp;
  const bool tail = !near.empty() && near_before && near.back().second == runs.back().second;
  // A stretch near unmarked pixels at either end of the piece is looked along by one walk with
  // that end's outward look: from its inner end out past the piece's end to the nearest
  // crossing beyond.
  size_t first = 0, last = near.size();
  if (head && !(tail && last == 1)) {
    const double from = near[first++].second;
    work.behind = {};
    double limit = INFINITY;
    Walk(
        d, {origin.x + from * d.dx, origin.y + from * d.dy}, -1, [&] { return from - sp + limit; },
        [&](int column, int row) {
          TestCell(
              column, row, origin, d, sp - limit, from, [&](double) { return true; },
              [&](const Crossing& c) {
                if (c.s > sp) return keep(c);
                work.behind.Offer(c, sp);
                limit = sp - work.behind.at.s;
              });
        });
    work.behind_known = true;
  }
  if (tail && first < last) {
    const double from = near[--last].first;
    work.ahead = {};
    double limit = INFINITY;
    Walk(
        d, {origin.x + from * d.dx, origin.y + from * d.dy}, 1, [&] { return sq - from + limit; },
        [&](int column, int row) {
          TestCell(
              column, row, origin, d, from, sq + limit, [&](double) { return true; },
              [&](const Crossing& c) {
                if (c.s < sq) return keep(c);
                work.ahead.Offer(c, sq);
                limit = work.ahead.at.s - sq;
              });
        });
    work.ahead_known = true;
  }
  for (size_t k = first; k < last; ++k)
    every(near[k].first, near[k].second);
  for (size_t k = 0; k < runs.size(); ++k) {
    const double before = k > 0 ? runs[k - 1].second : sp;
    const double after = k + 1 < runs.size() ? runs[k + 1].first : sq;
    if (runs[k].first > sp) nearest(runs[k].first, -1, runs[k].first - before);
    if (runs[k].second < sq) nearest(runs[k].second, 1, after - runs[k].second);
  }
}

void EndSnap::CorrectLine(const HatchLinePieces& in, size_t k, const Direction& d, LineWork& work,
                          HatchLinePieces& out) const {
  const size_t begin = in.first[k];
  const size_t end = k + 1 < in.first.size() ? in.first[k + 1] : in.pieces.size();
  out.StartLine();
  if (begin >= end) return;
  // Every crossing of the line is placed from one origin, so that the pieces that meet the
  // same shape place it at exactly the same point.
  const HatchPoint origin = in.pieces[begin].p;
  const auto along = [&](const HatchPoint& a) {
    return (a.x - origin.x) * d.dx + (a.y - origin.y) * d.dy;
  };
  const auto bound_at = [&](const Crossing& c) {
    return EndSnapBound{
        c.s, {origin.x + c.s * d.dx, origin.y + c.s * d.dy}, true, c.sine, c.curve != nullptr};
  };
  work.parts.clear();
  for (size_t i = begin; i < end; ++i) {
    const HatchPiece& piece = in.pieces[i];
    const double sp = along(piece.p), sq = along(piece.q);
    if (!(pixel_ > 0) || !(sq > sp) || !std::isfinite(sq - sp) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y)) {
      out.pieces.push_back(piece);  // nothing to go by: as the pixels found it
      continue;
    }
    CrossingsInside(origin, d, sp, sq, work);
    // No run of marked pixels under it: nothing of it is kept.
    if (work.runs.empty()) continue;
    // Where the ends move to, looked for only when a part they bound is still kept once the
    // tests that do not need them are passed.
    EndSnapBound lo{sp, piece.p}, hi{sq, piece.q};
    const auto move_end = [&](EndSnapBound& bound, const HatchPoint& end, int outward) {
      const bool known = outward < 0 ? work.behind_known : work.ahead_known;
      const Nearest n = known ? (outward < 0 ? work.behind : work.ahead)
                              : NearestOutward(origin, d, end, bound.s, outward);
      if (n.found && Bounds(n.at, end, bound.s)) bound = bound_at(n.at);
    };
    // A shape filed in several cells is met in each.
    std::sort(work.inside.begin(), work.inside.end(),
              [](const Crossing& a, const Crossing& b) { return a.s < b.s; });
    work.inside.erase(std::unique(work.inside.begin(), work.inside.end(),
                                  [](const Crossing& a, const Crossing& b) { return a.s == b.s; }),
                      work.inside.end());
    const size_t cuts = work.inside.size();
    for (size_t j = 0; j <= cuts; ++j) {
      EndSnapBound a = j == 0 ? lo : bound_at(work.inside[j - 1]);
      EndSnapBound b = j == cuts ? hi : bound_at(work.inside[j]);
      // Whether the part lies on the marked side: it holds a run of marked pixels.
      if (cuts > 0 && !HoldsRun(work.runs, a.s, b.s, kSnapOvershootPixels * pixel_)) continue;
      if (j > 0 && j < cuts) {
        const auto depth = [](const EndSnapBound& e) { return e.sine * (e.curve ? 0.5 : 1); };
        if (!(0.5 * (b.s - a.s) * std::min(depth(a), depth(b)) >= kSnapClearPixels * pixel_)) {
          continue;
        }
      }
      if (j == 0) {
        move_end(lo, piece.p, -1);
        a = lo;
      }
      if (j == cuts) {
        move_end(hi, piece.q, 1);
        b = hi;
      }
      if (marked_) {
        // Neither the middle of what the pixels found of the part nor the middle of the part
        // itself (which may reach far beyond, as a fragment at the edge of an island whose ends
        // moved onto its far side does) may lie plainly off the marked pixels: a run of marked
        // pixels near its ends may be the shapes' own rounding where the part hugs them.
        const auto plainly_unmarked = [&](double s) {
          const HatchPoint at{origin.x + s * d.dx, origin.y + s * d.dy};
          return !MarkedAt(at) && ClearOfShapes(at, kSnapClearPixels * pixel_);
        };
        if (plainly_unmarked((std::max(a.s, sp) + std::min(b.s, sq)) / 2) ||
            plainly_unmarked((a.s + b.s) / 2)) {
          continue;
        }
      }
      work.parts.push_back({a, b});
    }
  }
  // Parts that overlap, or touch where no geometry divides them, are one piece.
  std::sort(work.parts.begin(), work.parts.end(),
            [](const LineWork::Part& a, const LineWork::Part& b) { return a.lo.s < b.lo.s; });
  work.joined.clear();
  for (const LineWork::Part& part : work.parts) {
    if (!work.joined.empty()) {
      LineWork::Part& last = work.joined.back();
      const bool divided = part.lo.exact && last.hi.exact;
      if (part.lo.s < last.hi.s || (part.lo.s == last.hi.s && !divided)) {
        if (part.hi.s > last.hi.s) last.hi = part.hi;
        continue;
      }
    }
    work.joined.push_back(part);
  }
  const double f = file_scale_;
  for (const LineWork::Part& part : work.joined) {
    const HatchPoint& p = part.lo.at;
    const HatchPoint& q = part.hi.at;
    if (!(Distance(p.x, p.y, q.x, q.y) > kShortestHatchPiece)) continue;
    if (TJGdata::DegenerateLine(p.x * f, p.y * f, q.x * f, q.y * f)) continue;
    out.pieces.push_back({p, q});
  }
}

void EndSnap::MovePieces(HatchLinePieces& lines, double cos_a, double sin_a) const {
  const size_t count = lines.first.size();
  const size_t runs = (count + kLinesARun - 1) / kLinesARun;
  const Direction direction = DirectionOf(cos_a, sin_a);
  // The lines are handed out in runs to as many threads as the machine has, which take the
  // next run as they finish one; each run's pieces are kept apart and joined in order after.
  std::vector<HatchLinePieces> done(runs);
  const int threads = MachineThreads();
  // Each thread's scratch on cache lines of its own: the vectors' ends change at every piece.
  struct alignas(64) Scratch {
    LineWork work;
  };
  std::vector<Scratch> scratch(static_cast<size_t>(threads));
  ParallelFor(runs, threads, [&](size_t run, int worker, const StopPoll&) {
    for (size_t k = run * kLinesARun; k < std::min(count, (run + 1) * kLinesARun); ++k)
      CorrectLine(lines, k, direction, scratch[static_cast<size_t>(worker)].work, done[run]);
  });

  lines.Clear();
  for (const HatchLinePieces& run : done) {
    const uint32_t offset = static_cast<uint32_t>(lines.pieces.size());
    for (const uint32_t first : run.first)
      lines.first.push_back(first + offset);
    lines.pieces.insert(lines.pieces.end(), run.pieces.begin(), run.pieces.end());
  }
}

}  // namespace vardo
