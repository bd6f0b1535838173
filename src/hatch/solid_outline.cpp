// Contour stretches matched with the drawing's segments and curves, the corners between them
// crossed, and the curves followed by chords.
#include "hatch/solid_outline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "common/geometry.h"
#include "common/parallel.h"
#include "common/word_hash.h"
#include "hatch/outline_curves.h"

namespace vardo {

namespace {

constexpr double kPi = std::numbers::pi;

struct Line {
  HatchPoint a, b;
};

// A segment (its two ends) or an arc of the outline grid that a stretch of a boundary runs
// along, where the grid keeps it: one shape is one address however many cells it lies in.
struct Shape {
  const TGraph_Point* ends = nullptr;
  const OutlineGrid::Curve* arc = nullptr;
  bool Curve() const { return arc != nullptr; }
  Line Segment() const { return {{ends[0].x, ends[0].y}, {ends[1].x, ends[1].y}}; }
  bool operator==(const Shape&) const = default;
};

bool SameShape(const std::optional<Shape>& s, const std::optional<Shape>& t) {
  return s && t && *s == *t;
}

double Distance(const HatchPoint& p, const HatchPoint& q) {
  return vardo::Distance(p.x, p.y, q.x, q.y);
}

// The distance of p from the segment a b.
double SegmentDistance(const HatchPoint& a, const HatchPoint& b, const HatchPoint& p) {
  const double vx = b.x - a.x, vy = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
  const double length2 = vx * vx + vy * vy;
  const double t = length2 > 0 ? std::clamp((wx * vx + wy * vy) / length2, 0.0, 1.0) : 0;
  const double dx = wx - t * vx, dy = wy - t * vy;
  return std::sqrt(dx * dx + dy * dy);
}

// The segment or curve of grid nearest to a point, if one lies within reach (less than a cell).
// The shapes of the cells around the point's own are gathered once, each once, for all the
// points that lie in that cell one after another.
class NearShapes {
  static_assert(kAlongLinePixels < kOutlineCellPixels, "a point's reach spans at most 3 x 3 cells");

 public:
  NearShapes(const OutlineGrid& grid, double reach) : grid_(grid), reach_(reach) {}

  std::optional<Shape> Find(const HatchPoint& p) {
    const double cell = grid_.CellLength();
    if (!(cell > 0)) return std::nullopt;
    const ViewState& v = grid_.View();
    // The cells around p's own: its reach lies within them.
    const int column = static_cast<int>(std::floor((p.x - v.ViewXmin) / cell));
    const int row = static_cast<int>(std::floor((v.ViewYmax - p.y) / cell));
    Gather(column - 1, row - 1, column + 1, row + 1);
    const TGraph_Point* best_segment = nullptr;
    const OutlineGrid::Curve* best_curve = nullptr;
    double best = reach_ * reach_;  // squared for segments
    for (const Segment& s : segments_) {
      const double wx = p.x - s.x, wy = p.y - s.y;
      const double t = std::clamp((wx * s.vx + wy * s.vy) * s.inverse_length2, 0.0, 1.0);
      const double dx = wx - t * s.vx, dy = wy - t * s.vy, d2 = dx * dx + dy * dy;
      if (d2 <= best) best = d2, best_segment = s.ends;
    }
    double best_distance = std::sqrt(best);
    for (const OutlineGrid::Curve* c : curves_) {
      // Nothing nearer than best_distance when p lies that far outside the ring between the
      // ellipse's two axes' circles.
      const double a = std::fabs(c->a), b = std::fabs(c->b);
      const double cx = p.x - c->cx, cy = p.y - c->cy, centre2 = cx * cx + cy * cy;
      const double outer = std::max(a, b) + best_distance;
      const double inner = std::max(0.0, std::min(a, b) - best_distance);
      if (centre2 > outer * outer || centre2 < inner * inner) continue;
      const double d = CurveDistance(*c, p);
      if (d <= best_distance) best_distance = d, best_curve = c;
    }
    if (best_curve) return Shape{nullptr, best_curve};
    if (best_segment) return Shape{best_segment, nullptr};
    return std::nullopt;
  }

 private:
  // A segment as the search wants it: its first end, its run and the run's inverse square
  // length, side by side.
  struct Segment {
    double x = 0, y = 0, vx = 0, vy = 0, inverse_length2 = 0;
    const TGraph_Point* ends = nullptr;
  };

  // The shapes of the cells columns c0 .. c1 by rows r0 .. r1, each once.
  void Gather(int c0, int r0, int c1, int r1) {
    c0 = std::max(c0, 0), r0 = std::max(r0, 0);
    c1 = std::min(c1, grid_.Columns() - 1), r1 = std::min(r1, grid_.Rows() - 1);
    if (c0 == c0_ && r0 == r0_ && c1 == c1_ && r1 == r1_) return;
    c0_ = c0, r0_ = r0, c1_ = c1, r1_ = r1;
    ends_.clear();
    curves_.clear();
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        grid_.ForEachIn(
            c, r, [&](const TGraph_Point* ends) { ends_.push_back(ends); },
            [&](const OutlineGrid::Curve& curve) { curves_.push_back(&curve); });
      }
    }
    std::sort(ends_.begin(), ends_.end());
    ends_.erase(std::unique(ends_.begin(), ends_.end()), ends_.end());
    std::sort(curves_.begin(), curves_.end());
    curves_.erase(std::unique(curves_.begin(), curves_.end()), curves_.end());
    segments_.clear();
    for (const TGraph_Point* ends : ends_) {
      const double vx = ends[1].x - ends[0].x, vy = ends[1].y - ends[0].y;
      const double length2 = vx * vx + vy * vy;
      if (length2 > 0) segments_.push_back({ends[0].x, ends[0].y, vx, vy, 1 / length2, ends});
    }
  }

  const OutlineGrid& grid_;
  const double reach_;
  int c0_ = INT_MIN, r0_ = INT_MIN, c1_ = INT_MIN, r1_ = INT_MIN;
  std::vector<const TGraph_Point*> ends_;
  std::vector<Segment> segments_;
  std::vector<const OutlineGrid::Curve*> curves_;
};

std::optional<HatchPoint> LinesCrossing(const Line& l, const Line& m) {
  const double ax = l.b.x - l.a.x, ay = l.b.y - l.a.y;
  const double bx = m.b.x - m.a.x, by = m.b.y - m.a.y;
  const double det = ax * by - ay * bx;
  if (std::fabs(det) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by)) return std::nullopt;
  const double t = ((m.a.x - l.a.x) * by - (m.a.y - l.a.y) * bx) / det;
  return HatchPoint{l.a.x + t * ax, l.a.y + t * ay};
}

// The crossing of the line with the arc nearest to p.
std::optional<HatchPoint> LineCurveCrossing(const Line& l, const OutlineGrid::Curve& c,
                                            const HatchPoint& p) {
  std::optional<HatchPoint> nearest;
  const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
  EllipseCrossings(
      c, l.a, dx, dy, [](double) { return true; },
      [&](double t, double) {
        const HatchPoint q{l.a.x + t * dx, l.a.y + t * dy};
        if (!nearest || Distance(q, p) < Distance(*nearest, p)) nearest = q;
      });
  return nearest;
}

// The crossing of two circles nearest to p; none for ellipses of other shapes.
std::optional<HatchPoint> CirclesCrossing(const OutlineGrid::Curve& c, const OutlineGrid::Curve& e,
                                          const HatchPoint& p) {
  if (std::fabs(c.a) != std::fabs(c.b) || std::fabs(e.a) != std::fabs(e.b)) return std::nullopt;
  const double r = std::fabs(c.a), s = std::fabs(e.a);
  const double dx = e.cx - c.cx, dy = e.cy - c.cy, d = std::hypot(dx, dy);
  if (!(d > 0)) return std::nullopt;
  const double along = (d * d + r * r - s * s) / (2 * d), h2 = r * r - along * along;
  if (!(h2 >= 0)) return std::nullopt;
  const double h = std::sqrt(h2), mx = c.cx + along * dx / d, my = c.cy + along * dy / d;
  const HatchPoint q1{mx - h * dy / d, my + h * dx / d}, q2{mx + h * dy / d, my - h * dx / d};
  return Distance(q1, p) <= Distance(q2, p) ? q1 : q2;
}

// Where the shapes before and after meet near the boundary's corner p.
std::optional<HatchPoint> Crossing(const Shape& before, const Shape& after, const HatchPoint& p) {
  if (!before.Curve() && !after.Curve()) return LinesCrossing(before.Segment(), after.Segment());
  if (!before.Curve()) return LineCurveCrossing(before.Segment(), *after.arc, p);
  if (!after.Curve()) return LineCurveCrossing(after.Segment(), *before.arc, p);
  return CirclesCrossing(*before.arc, *after.arc, p);
}

HatchPoint Foot(const Shape& s, const HatchPoint& p) {
  if (s.Curve()) return PointOnCurve(*s.arc, FootOnCurve(*s.arc, p).angle);
  const Line l = s.Segment();
  const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
  const double t = ((p.x - l.a.x) * dx + (p.y - l.a.y) * dy) / (dx * dx + dy * dy);
  return {l.a.x + t * dx, l.a.y + t * dy};
}

// Where the shape gives way to the boundary's own points at p, whose run goes on to q: on the
// shape, where the pixels' run meets it, or p's foot on it.
HatchPoint GiveWay(const Shape& s, const HatchPoint& p, const HatchPoint& q, double reach) {
  const Line run{p, q};
  std::optional<HatchPoint> meet =
      s.Curve() ? LineCurveCrossing(run, *s.arc, p) : LinesCrossing(s.Segment(), run);
  if (!meet || Distance(*meet, p) > reach) meet = Foot(s, p);
  return *meet;
}

// The parameter angle of p about the ellipse, and how far out it lies in the ellipse's own
// measure (1 on the curve).
struct UnitPolar {
  double angle = 0, radius = 0;
};
UnitPolar PolarOf(const OutlineGrid::Curve& c, const HatchPoint& p) {
  const double ex = p.x - c.cx, ey = p.y - c.cy;
  const double x = (c.cos_tilt * ex + c.sin_tilt * ey) / c.a;
  const double y = (-c.sin_tilt * ex + c.cos_tilt * ey) / c.b;
  return {std::atan2(y, x), std::hypot(x, y)};
}

// The ring's corners from from (on the curve) to to along the arc, the way the boundary points
// between them go, at most tolerance from the curve. Where the region lies inside the curve the
// corners lie on it (the chords cut inside); where it lies outside they are the crossings of the
// tangents (the edges stay outside the curve): either way the ring keeps to the region.
void FollowCurve(const OutlineGrid::Curve& c, const HatchPoint& from, const HatchPoint& to,
                 const std::vector<HatchPoint>& traced, double tolerance,
                 std::vector<HatchPoint>& ring) {
  const double start = PolarOf(c, from).angle;
  double angle = start, outside = 0;
  for (const HatchPoint& p : traced) {
    const UnitPolar polar = PolarOf(c, p);
    angle += std::remainder(polar.angle - angle, 2 * kPi);
    outside += polar.radius - 1;
  }
  angle += std::remainder(PolarOf(c, to).angle - angle, 2 * kPi);
  const double sweep = angle - start;
  const double radius = std::max(std::fabs(c.a), std::fabs(c.b));
  // A chord of angle d strays radius (1 - cos(d / 2)) from the curve, a tangents' corner
  // radius (1 / cos(d / 2) - 1): the larger.
  const double most = std::min(kPi / 2, 2 * std::acos(1 / (1 + tolerance / radius)));
  if (!(most > 0) || !std::isfinite(sweep)) return;
  const int n = static_cast<int>(std::ceil(std::fabs(sweep) / most));
  const double step = sweep / n;
  if (outside <= 0) {
    for (int k = 1; k < n; ++k)
      ring.push_back(PointOnCurve(c, start + k * step));
    return;
  }
  // The tangents at the chords' ends cross on the ray through the chord's middle point.
  const double out = 1 / std::cos(step / 2);
  for (int k = 0; k < n; ++k) {
    const HatchPoint q = PointOnCurve(c, start + (k + 0.5) * step);
    ring.push_back({c.cx + out * (q.x - c.cx), c.cy + out * (q.y - c.cy)});
  }
}

// The ring of one boundary (see ExactRings); empty when it has fewer than three corners.
std::vector<HatchPoint> ExactRing(const TPolyLineField& boundary, const ViewState& view,
                                  const OutlineGrid& grid) {
  const double corner_reach = 2 * kAlongLinePixels / view.ViewScale;
  const double tolerance = kChordPixels / view.ViewScale;
  std::vector<HatchPoint> points;
  // Lattice points lie half a pixel up and left of their pixel's centre.
  for (const TPolyField& p : boundary.p) {
    points.push_back({view.ViewXmin + (p.x - 0.5) / view.ViewScale,
                      view.ViewYmax - (p.y - 0.5) / view.ViewScale});
  }
  const size_t n = points.size();
  if (n < 3) return {};
  // Whether the boundary point i lies on the straight run from the one before to the one after:
  // the ring needs no corner there.
  const auto straight = [&](size_t i) {
    const TPolyField &p = boundary.p[(i + n - 1) % n], &q = boundary.p[i % n],
                     &r = boundary.p[(i + 1) % n];
    return (q.x - p.x) * (r.y - q.y) == (q.y - p.y) * (r.x - q.x);
  };
  // The shape each boundary point lies beside.
  std::vector<std::optional<Shape>> along(n);
  NearShapes near_shapes(grid, kAlongLinePixels / view.ViewScale);
  for (size_t i = 0; i < n; ++i)
    along[i] = near_shapes.Find(points[i]);
  const auto corner_near = [&](const Shape& before, const Shape& after, const HatchPoint& p) {
    std::optional<HatchPoint> corner = Crossing(before, after, p);
    if (corner && Distance(*corner, p) > corner_reach) corner.reset();
    return corner;
  };
  // Which points the corner pass gave a shape.
  std::vector<bool> cut(n);
  // Points beside no shape between points beside two shapes that cross near them are where
  // the tracing cut a corner: they go with the shape before.
  for (size_t i = 0, j = 0; i < n; ++i) {
    if (along[i]) continue;
    // The first point beside a shape from i on, found once for a whole stretch.
    if (j <= i) {
      j = i;
      while (!along[j % n] && j < i + n)
        ++j;
    }
    const std::optional<Shape>&before = along[(i + n - 1) % n], &after = along[j % n];
    if (!before || !after || SameShape(before, after)) continue;
    if (corner_near(*before, *after, points[i])) {
      along[i] = before;
      cut[i] = true;
    }
  }
  // Where the shape changes from one point to the next, and the ring's corner there.
  std::vector<size_t> changes;
  std::vector<HatchPoint> corners;
  for (size_t i = 0; i < n; ++i) {
    const std::optional<Shape>& before = along[(i + n - 1) % n];
    const std::optional<Shape>& after = along[i];
    if (SameShape(before, after) || (!before && !after)) continue;
    const HatchPoint& p = points[i];
    HatchPoint corner;
    if (before && after) {
      // Two shapes that do not meet near here: the corner on the first.
      corner = corner_near(*before, *after, p).value_or(Foot(*before, p));
    } else if (before) {
      corner = GiveWay(*before, p, points[(i + 1) % n], corner_reach);
    } else {
      corner = GiveWay(*after, p, points[(i + n - 1) % n], corner_reach);
    }
    changes.push_back(i);
    corners.push_back(corner);
  }
  // The boundary's own corners, where no shape bounds it or the shapes do not bear
  // it out.
  const auto pixel_ring = [&] {
    std::vector<HatchPoint> pixels;
    for (size_t i = 0; i < n; ++i) {
      if (!straight(i)) pixels.push_back(points[i]);
    }
    return pixels;
  };
  std::vector<HatchPoint> ring;
  if (changes.empty()) {
    // One curve all round (a round room, a round column), or no shape at all.
    if (!along[0]) return pixel_ring();
    if (along[0]->Curve()) {
      const HatchPoint start = Foot(*along[0], points[0]);
      ring.push_back(start);
      FollowCurve(*along[0]->arc, start, start, points, tolerance, ring);
    }
  }
  // Whether every boundary point of a stretch lies near the ring's part for it, from ring[from]
  // on to the next corner: as near as the point was to its shape, or to the corner it was given.
  const double near = (kAlongLinePixels + 0.5) / view.ViewScale;
  const auto borne_out = [&](size_t from, const HatchPoint& to, size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) {
      const HatchPoint& p = points[i % n];
      double d = INFINITY;
      for (size_t r = from; r < ring.size(); ++r)
        d = std::min(d, SegmentDistance(ring[r], r + 1 < ring.size() ? ring[r + 1] : to, p));
      if (!(d <= (cut[i % n] ? corner_reach : near))) return false;
    }
    return true;
  };
  for (size_t k = 0; k < changes.size(); ++k) {
    const size_t first = changes[k];
    const size_t end = k + 1 < changes.size() ? changes[k + 1] : changes[0] + n;
    const size_t from = ring.size();
    ring.push_back(corners[k]);
    const std::optional<Shape>& shape = along[first];
    if (!shape) {
      for (size_t i = first + 1; i < end; ++i) {
        if (!straight(i)) ring.push_back(points[i % n]);
      }
      continue;
    }
    const HatchPoint& next = corners[(k + 1) % changes.size()];
    if (shape->Curve()) {
      std::vector<HatchPoint> traced;
      for (size_t i = first; i < end; ++i)
        traced.push_back(points[i % n]);
      FollowCurve(*shape->arc, corners[k], next, traced, tolerance, ring);
    }
    if (!borne_out(from, next, first, end)) return pixel_ring();
  }
  if (ring.size() < 3) ring.clear();
  return ring;
}

}  // namespace

std::vector<std::vector<HatchPoint>> ExactRings(const PolyLines& boundaries, const ViewState& view,
                                                const OutlineGrid& grid,
                                                const KnownRegions* known) {
  std::vector<std::vector<HatchPoint>> rings(boundaries.size());
  ParallelFor(boundaries.size(), MachineThreads(), [&](size_t k, int, const StopPoll&) {
    const std::vector<HatchPoint>* ring = known ? known->Ring(boundaries[k], view) : nullptr;
    rings[k] = ring ? *ring : ExactRing(boundaries[k], view, grid);
  });
  std::erase_if(rings, [](const std::vector<HatchPoint>& ring) { return ring.empty(); });
  return rings;
}

void KnownRegions::Make(const PolyLines& region, const OutlineGrid& grid) {
  if (!SameWindow(view_, grid.View())) {
    Clear();
    view_ = grid.View();
  }
  std::vector<std::vector<HatchPoint>> rings;
  for (const TPolyLineField& boundary : region) {
    auto known = rings_.find(boundary.p);
    if (known == rings_.end())
      known = rings_.emplace(boundary.p, ExactRing(boundary, view_, grid)).first;
    // As ExactRings gives them: rings of fewer than three corners left out.
    if (!known->second.empty()) rings.push_back(known->second);
  }
  SweepTrapezoids(rings, nullptr, &pieces_);
}

const std::vector<HatchPoint>* KnownRegions::Ring(const TPolyLineField& boundary,
                                                  const ViewState& view) const {
  if (rings_.empty() || !SameWindow(view_, view)) return nullptr;
  const auto found = rings_.find(boundary.p);
  return found == rings_.end() ? nullptr : &found->second;
}

const SweptGroups* KnownRegions::Pieces(const ViewState& view) const {
  return pieces_.Size() > 0 && SameWindow(view_, view) ? &pieces_ : nullptr;
}

void KnownRegions::Clear() {
  rings_.clear();
  pieces_.Clear();
}

size_t KnownRegions::PointsHash::operator()(const std::vector<TPolyField>& points) const {
  WordHash hash;
  for (const TPolyField& p : points) {
    hash.Add(static_cast<uint32_t>(p.x));
    hash.Add(static_cast<uint32_t>(p.y));
  }
  return hash.Value();
}

}  // namespace vardo
