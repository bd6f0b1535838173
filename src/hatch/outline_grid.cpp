// Filing the black outlines of the view into cells: a segment goes into the cells it crosses, row
// by row, and a curve into the cells its box meets when small, else those of its pieces' boxes, so
// a cell holds only what passes through or close by it.
#include "hatch/outline_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vardo {

namespace {

// Shape ids while filing: a segment's index in ends_ (its ends at 2 id and 2 id + 1), or a
// curve's index in curves_ with kCurve set.
constexpr uint32_t kCurve = 0x80000000u;

// The most pieces a stretch of a curve within the cells is filed in (a stretch longer than that
// many cells takes pieces longer than a cell, each filed in every cell its box meets).
constexpr double kMostCurvePieces = 4096;

// A curve whose coordinates are so large that a few hundred units in their last place span a
// cell cannot be placed on the cells at all (its points are not known that closely): it is not
// taken.
constexpr double kCurvePlaceable = 1e-14;

// How often (in cells filed or pieces made) the filing looks whether it should give up.
constexpr size_t kFilingsBetweenPolls = 4096;

// The box of a whole ellipse, a little wider for the rounding of cosines and sines.
DrawRect CurveBox(const OutlineGrid::Curve& s) {
  const double c = std::fabs(s.cos_tilt), sn = std::fabs(s.sin_tilt);
  const double a = std::fabs(s.a), b = std::fabs(s.b);
  const double slack = 1e-9 * (std::fabs(s.cx) + std::fabs(s.cy) + a + b);
  const double hx = a * c + b * sn + slack, hy = a * sn + b * c + slack;
  return {s.cx - hx, s.cy - hy, s.cx + hx, s.cy + hy};
}

// The stretches of the arc (from s.start over s.sweep) on which the ellipse lies inside rect,
// as parameter ranges in order: the arc cut where it crosses the rect's edges.
void RangesInside(const OutlineGrid::Curve& s, const DrawRect& rect,
                  std::vector<std::pair<double, double>>& out, std::vector<double>& cuts) {
  constexpr double kTurn = 2 * std::numbers::pi;
  out.clear();
  cuts.assign({0, s.sweep});  // positions along the arc, from its start
  // x = cx + A cos t + B sin t and y = cy + C cos t + D sin t.
  const double A = s.a * s.cos_tilt, B = -s.b * s.sin_tilt;
  const double C = s.a * s.sin_tilt, D = s.b * s.cos_tilt;
  const auto cut = [&](double P, double Q, double value) {
    // P cos t + Q sin t = |(P, Q)| cos(t - phi).
    const double amplitude = std::hypot(P, Q), c = value / amplitude;
    if (!(amplitude > 0) || !(c >= -1 && c <= 1)) return;
    const double phi = std::atan2(Q, P), d = std::acos(c);
    for (const double t : {phi + d, phi - d}) {
      double along = std::fmod(t - s.start, kTurn);
      if (along < 0) along += kTurn;
      if (along < s.sweep) cuts.push_back(along);
    }
  };
  cut(A, B, rect.xmin - s.cx);
  cut(A, B, rect.xmax - s.cx);
  cut(C, D, rect.ymin - s.cy);
  cut(C, D, rect.ymax - s.cy);
  std::sort(cuts.begin(), cuts.end());
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    if (!(cuts[k + 1] > cuts[k])) continue;
    const double t = s.start + (cuts[k] + cuts[k + 1]) / 2;
    const double x = s.cx + A * std::cos(t) + B * std::sin(t);
    const double y = s.cy + C * std::cos(t) + D * std::sin(t);
    if (!(x >= rect.xmin && x <= rect.xmax && y >= rect.ymin && y <= rect.ymax)) continue;
    if (!out.empty() && out.back().second == s.start + cuts[k]) {
      out.back().second = s.start + cuts[k + 1];
    } else {
      out.push_back({s.start + cuts[k], s.start + cuts[k + 1]});
    }
  }
}

// The cells first .. last (of count in a row or column) that the grid positions lo .. hi meet,
// the slack included; false when they meet none (or a position is NaN).
bool CellsMet(double lo, double hi, int count, int& first, int& last) {
  if (!(hi + kOutlineCellSlack >= 0 && lo - kOutlineCellSlack < count)) return false;
  first = static_cast<int>(std::max(0.0, std::floor(lo - kOutlineCellSlack)));
  last = static_cast<int>(std::min(count - 1.0, std::floor(hi + kOutlineCellSlack)));
  return true;
}

bool Meets(const DrawRect& a, const DrawRect& b) {
  return a.xmin <= b.xmax && a.xmax >= b.xmin && a.ymin <= b.ymax && a.ymax >= b.ymin;
}

// The part [t0, t1] of the segment p + t (q - p), 0 <= t <= 1, inside rect; false when none is.
bool ClipSegment(const TGraph_Point& p, const TGraph_Point& q, const DrawRect& rect, double& t0,
                 double& t1) {
  t0 = 0;
  t1 = 1;
  const double d[2] = {q.x - p.x, q.y - p.y};
  const double from[2] = {p.x, p.y};
  const double lo[2] = {rect.xmin, rect.ymin}, hi[2] = {rect.xmax, rect.ymax};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (!(from[k] >= lo[k] && from[k] <= hi[k])) return false;
      continue;
    }
    double a = (lo[k] - from[k]) / d[k], b = (hi[k] - from[k]) / d[k];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  return t0 <= t1;
}

}  // namespace

OutlineGrid::Curve OutlineGrid::CurveOf(const OutlineShape& s) {
  return {s.cx,    s.cy,    s.a,         s.b,   std::cos(s.tilt), std::sin(s.tilt),
          s.start, s.sweep, s.chord_gap, s.full};
}

bool OutlineGrid::Refresh(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
                          const ViewState& view, const std::atomic<bool>* stop) {
  stop_ = stop;
  // Whether anything was made or filed.
  const auto bring_up_to_date = [&] {
    if (doc_ != &doc || index_ != &index || !SameWindow(view_, view) || !(attr_ == attr)) {
      Rebuild(doc, index, attr, view);
      return true;
    }
    bool changed = false;
    for (int t = 0; t < kEntityTables; ++t) {
      const EntityTable table = static_cast<EntityTable>(t);
      const size_t kept = index.KeptSince(table, mark_, sizes_[t]);
      if (kept < base_sizes_[t]) {
        Rebuild(doc, index, attr, view);
        return true;
      }
      if (kept != sizes_[t] || index.Seen(table) != sizes_[t]) changed = true;
    }
    mark_ = index.Mark();
    if (changed) TakeAppended(doc, index);
    return changed;
  };
  gave_up_ = false;
  const bool worked = bring_up_to_date();
  if (gave_up_) Forget();
  stop_ = nullptr;
  return worked;
}

void OutlineGrid::Forget() {
  doc_ = nullptr;
  index_ = nullptr;
  columns_ = rows_ = 0;
  ends_.clear();
  curves_.clear();
  base_.Clear();
  extra_.Clear();
  extra_from_ = {};
}

DrawRect OutlineGrid::CellsRect(int grow) const {
  return {view_.ViewXmin - grow * cell_, view_.ViewYmax - (rows_ + grow) * cell_,
          view_.ViewXmin + (columns_ + grow) * cell_, view_.ViewYmax + grow * cell_};
}

void OutlineGrid::Rebuild(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
                          const ViewState& view) {
  doc_ = &doc;
  index_ = &index;
  attr_ = attr;
  view_ = view;
  mark_ = index.Mark();
  for (int t = 0; t < kEntityTables; ++t)
    base_sizes_[t] = sizes_[t] = index.Seen(static_cast<EntityTable>(t));
  ends_.clear();
  curves_.clear();
  base_.Clear();
  extra_.Clear();
  extra_from_ = {};
  cell_ = kOutlineCellPixels / view.ViewScale;
  per_cell_ = 1 / cell_;
  if (!(cell_ > 0) || !std::isfinite(cell_) || view.ViewWidth <= 0 || view.ViewHeight <= 0 ||
      !std::isfinite(view.ViewXmin) || !std::isfinite(view.ViewYmax)) {
    columns_ = rows_ = 0;
    return;
  }
  columns_ = (view.ViewWidth + kOutlineCellPixels - 1) / kOutlineCellPixels;
  rows_ = (view.ViewHeight + kOutlineCellPixels - 1) / kOutlineCellPixels;
  // Every entity that can draw into the cells: its box meets theirs, grown by what the pixels
  // may add.
  const DrawRect cells = CellsRect(0);
  const double margin = kEntityMarginPixels / view.ViewScale;
  EntitySet found;
  index.Query({cells.xmin - margin, cells.ymin - margin, cells.xmax + margin, cells.ymax + margin},
              found);
  size_t taken = 0;
  for (int t = 0; t < kEntityTables; ++t) {
    const EntityTable table = static_cast<EntityTable>(t);
    const bool all = found.ForEach(table, [&](size_t i) {
      Take(doc, table, i);
      return !Stopping(++taken);
    });
    if (!all) return;
  }
  File({}, base_);
  extra_from_ = {ends_.size(), curves_.size()};
}

void OutlineGrid::TakeAppended(const TJGdata& doc, const EntityIndex& index) {
  ends_.resize(extra_from_.ends);
  curves_.resize(extra_from_.curves);
  extra_.Clear();
  for (int t = 0; t < kEntityTables; ++t) {
    const EntityTable table = static_cast<EntityTable>(t);
    sizes_[t] = index.Seen(table);
    for (size_t i = base_sizes_[t]; i < sizes_[t]; ++i) {
      if (Stopping(i)) return;
      Take(doc, table, i);
    }
  }
  if (ends_.size() > extra_from_.ends || curves_.size() > extra_from_.curves) {
    File(extra_from_, extra_);
  }
}

void OutlineGrid::Take(const TJGdata& doc, EntityTable table, size_t index) {
  if (columns_ <= 0) return;
  // What the cells can hold.
  const DrawRect grid = CellsRect(0);
  made_.clear();
  AppendBlackOutline(doc, attr_, view_, table, index, made_);
  for (const OutlineShape& s : made_) {
    if (s.kind == OutlineShape::Kind::Segment) {
      const DrawRect box{std::min(s.p1.x, s.p2.x), std::min(s.p1.y, s.p2.y),
                         std::max(s.p1.x, s.p2.x), std::max(s.p1.y, s.p2.y)};
      if (!Meets(box, grid)) continue;
      ends_.push_back(s.p1);
      ends_.push_back(s.p2);
    } else {
      const Curve curve = CurveOf(s);
      const double size =
          std::fabs(curve.cx) + std::fabs(curve.cy) + std::fabs(curve.a) + std::fabs(curve.b);
      if (!std::isfinite(size) || !(kCurvePlaceable * size < cell_)) continue;
      if (!Meets(CurveBox(curve), grid)) continue;
      curves_.push_back(curve);
    }
  }
}

void OutlineGrid::File(const Part& from, CellShapes& cells) {
  met_.clear();
  if (!MeetSegments(from.ends / 2) || !MeetCurves(from.curves) || Stopping(0)) return;
  FileMet(cells);
}

bool OutlineGrid::MeetSegments(size_t from) {
  const DrawRect grid = CellsRect(1);
  for (size_t k = from; k < ends_.size() / 2; ++k) {
    if (Stopping(k)) return false;
    const TGraph_Point& p = ends_[2 * k];
    const TGraph_Point& q = ends_[2 * k + 1];
    double t0 = 0, t1 = 1;
    if (!ClipSegment(p, q, grid, t0, t1)) continue;
    const double au = ColumnOf(p.x + (q.x - p.x) * t0), av = RowOf(p.y + (q.y - p.y) * t0);
    const double bu = ColumnOf(p.x + (q.x - p.x) * t1), bv = RowOf(p.y + (q.y - p.y) * t1);
    if (!std::isfinite(au) || !std::isfinite(av) || !std::isfinite(bu) || !std::isfinite(bv)) {
      continue;
    }
    const uint32_t id = static_cast<uint32_t>(k);
    const double umin = std::min(au, bu), umax = std::max(au, bu);
    const double vmin = std::min(av, bv), vmax = std::max(av, bv);
    int r0 = 0, r1 = 0, c0 = 0, c1 = 0;
    if (!CellsMet(umin, umax, columns_, c0, c1) || !CellsMet(vmin, vmax, rows_, r0, r1)) continue;
    // Row by row, the columns of the part of the segment the row holds.
    const double slope = (bu - au) / (bv - av);  // columns a row; used only when av != bv
    for (int r = r0; r <= r1; ++r) {
      double u0 = umin, u1 = umax;
      if (av != bv) {
        const double lo = std::max(vmin, r - kOutlineCellSlack);
        const double hi = std::min(vmax, r + 1 + kOutlineCellSlack);
        const double ulo = au + (lo - av) * slope, uhi = au + (hi - av) * slope;
        u0 = std::clamp(std::min(ulo, uhi), umin, umax);
        u1 = std::clamp(std::max(ulo, uhi), umin, umax);
      }
      if (!CellsMet(u0, u1, columns_, c0, c1)) continue;
      for (int c = c0; c <= c1; ++c)
        met_.push_back({static_cast<uint32_t>(Cell(c, r)), id});
    }
  }
  return true;
}

// A small curve goes in every cell of its box; a larger one, along each stretch of it within
// the cells, in pieces of equal angle, each piece's box its chord's grown by how far the curve
// strays from the chord, each cell once. A curve far larger than the view costs only the pieces
// of its stretches across the view.
bool OutlineGrid::MeetCurves(size_t from) {
  const DrawRect grid = CellsRect(1);
  last_.assign(CellCount(), UINT32_MAX);
  size_t made = 0;  // pieces made and cells filed, for the looks whether to give up
  // Every cell the box of grid positions meets, once for each curve; false when asked to stop.
  const auto meet_box = [&](uint32_t id, double u0, double v0, double u1, double v1) {
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!CellsMet(u0, u1, columns_, c0, c1) || !CellsMet(v0, v1, rows_, r0, r1)) return true;
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const size_t cell = Cell(c, r);
        if (last_[cell] == id) continue;
        last_[cell] = id;
        met_.push_back({static_cast<uint32_t>(cell), id});
        if (++made % kFilingsBetweenPolls == 0 && StopAsked()) return false;
      }
    }
    return true;
  };
  for (size_t k = from; k < curves_.size(); ++k) {
    if (++made % kFilingsBetweenPolls == 0 && StopAsked()) return false;
    const Curve& s = curves_[k];
    const uint32_t id = static_cast<uint32_t>(k) | kCurve;
    const DrawRect box = CurveBox(s);
    if (box.xmax - box.xmin <= cell_ && box.ymax - box.ymin <= cell_) {
      if (!meet_box(id, ColumnOf(box.xmin), RowOf(box.ymax), ColumnOf(box.xmax), RowOf(box.ymin))) {
        return false;
      }
      continue;
    }
    RangesInside(s, grid, ranges_, cuts_);
    const double radius = std::max(std::fabs(s.a), std::fabs(s.b));
    for (const std::pair<double, double>& range : ranges_) {
      const double from_angle = range.first, sweep = range.second - range.first;
      const double pieces = std::clamp(std::ceil(sweep * radius / cell_), 1.0, kMostCurvePieces);
      const int n = static_cast<int>(pieces);
      const double step = sweep / n;
      const double half = std::sin(step / 4);
      const double stray = 2 * radius * half * half * (1 + 1e-9) + 1e-9 * radius;
      const auto at = [&](int i) {
        const double angle = from_angle + step * i;
        const double x = s.a * std::cos(angle), y = s.b * std::sin(angle);
        return TGraph_Point{s.cx + s.cos_tilt * x - s.sin_tilt * y,
                            s.cy + s.sin_tilt * x + s.cos_tilt * y};
      };
      TGraph_Point a = at(0);
      for (int i = 1; i <= n; ++i) {
        if (++made % kFilingsBetweenPolls == 0 && StopAsked()) return false;
        const TGraph_Point b = at(i);
        const bool going_on =
            meet_box(id, ColumnOf(std::min(a.x, b.x) - stray), RowOf(std::max(a.y, b.y) + stray),
                     ColumnOf(std::max(a.x, b.x) + stray), RowOf(std::min(a.y, b.y) - stray));
        if (!going_on) return false;
        a = b;
      }
    }
  }
  return true;
}

void OutlineGrid::FileMet(CellShapes& cells) {
  const size_t count = CellCount();
  cells.start.assign(count + 1, Range{});
  for (const Filing& f : met_) {
    Range& next = cells.start[f.cell + 1];
    ++(f.id & kCurve ? next.curves : next.segments);
  }
  for (size_t c = 0; c < count; ++c) {
    cells.start[c + 1].segments += cells.start[c].segments;
    cells.start[c + 1].curves += cells.start[c].curves;
  }
  cells.segments.resize(cells.start[count].segments);
  cells.curves.resize(cells.start[count].curves);
  next_.assign(cells.start.begin(), cells.start.end() - 1);
  cells.loose.assign(count, 0);
  const double loose_gap = kOutlineLooseChordPixels * cell_ / kOutlineCellPixels;
  const auto loosen = [&](size_t cell) {
    const int column = static_cast<int>(cell % static_cast<size_t>(columns_));
    const int row = static_cast<int>(cell / static_cast<size_t>(columns_));
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows_ - 1); ++r) {
      for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns_ - 1); ++c)
        cells.loose[Cell(c, r)] = 1;
    }
  };
  for (const Filing& f : met_) {
    if (f.id & kCurve) {
      cells.curves[next_[f.cell].curves++] = f.id & ~kCurve;
      if (curves_[f.id & ~kCurve].chord_gap > loose_gap) loosen(f.cell);
    } else {
      cells.segments[next_[f.cell].segments++] = f.id;
    }
  }
}

}  // namespace vardo
