// Exact outlines of the entities the renderer draws in solid black, kind by kind as it draws
// them: the same scales, angles and figures, the curves as curves rather than chords.
#include "render/entity_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/geometry.h"
#include "render/renderer.h"

namespace vardo {

namespace {

// Tolerant comparisons against 100, 5 and 0 below use 1e-12 instead, as SolidArcRing's Within
// does.
constexpr double kPi = std::numbers::pi;

bool Finite(const TGraph_Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The point of the ellipse at parameter angle t, turned as the renderer turns it.
TGraph_Point EllipsePoint(double cx, double cy, double a, double b, double tilt, double t) {
  const double p = a * std::cos(t), q = b * std::sin(t);
  return {cx + (std::cos(tilt) * p - std::sin(tilt) * q),
          cy + (std::sin(tilt) * p + std::cos(tilt) * q)};
}

// The least and greatest cosine over the angles start .. start + sweep (sweep >= 0).
void CosineRange(double start, double sweep, bool full, double& lo, double& hi) {
  if (full) {
    lo = -1;
    hi = 1;
    return;
  }
  const double end = start + sweep;
  lo = std::min(std::cos(start), std::cos(end));
  hi = std::max(std::cos(start), std::cos(end));
  // The first multiple of 2π at or after start; if the sweep reaches it, the cosine reaches 1. For
  // start -0.5 and sweep 1, ceil(-0.5 / 2π) is 0, and 0 ≤ 0.5, so hi becomes 1.
  if (std::ceil(start / (2 * kPi)) * 2 * kPi <= end) hi = 1;
  // The same for the first π + 2πk at or after start, where the cosine is -1. For start 3 and
  // sweep 1, ceil((3 - π) / 2π) is 0, and π ≤ 4, so lo becomes -1.
  if (std::ceil((start - kPi) / (2 * kPi)) * 2 * kPi + kPi <= end) lo = -1;
}

class Outline {
 public:
  // Only appends to out, which must outlive this object.
  explicit Outline(std::vector<OutlineShape>& out) : out_(out) {}

  void Segment(const TGraph_Point& p1, const TGraph_Point& p2) {
    // Ends that are not finite, or that coincide, add nothing, so degenerate shapes leave no
    // zero-length segments.
    if (!Finite(p1) || !Finite(p2) || (p1.x == p2.x && p1.y == p2.y)) return;
    OutlineShape s;
    s.p1 = p1;
    s.p2 = p2;
    out_.push_back(s);
  }

  // The edges of a closed ring, as a filled polygon is outlined.
  void Ring(const TGraph_Point* p, int n) {
    // The modulo adds the closing edge from p[n-1] back to p[0].
    if (n < 3) return;
    for (int i = 0; i < n; ++i)
      Segment(p[i], p[(i + 1) % n]);
  }

  // The arc drawn as GraArc (or, when full, GraEllipse) draws it in chords.
  void Ellipse(double cx, double cy, double a, double b, double tilt, double start, double sweep,
               bool full) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(a) || !std::isfinite(b) ||
        !std::isfinite(tilt) || !std::isfinite(start) || !std::isfinite(sweep)) {
      return;
    }
    // A negative sweep covers the same arc forwards from its far end. For example, start 1 and
    // sweep -0.5 become start 0.5 and sweep 0.5.
    if (sweep < 0) {
      start += sweep;
      sweep = -sweep;
    }
    if (sweep >= 2 * kPi) full = true;
    if (a == 0 && b == 0) return;
    // Every point then lies on one tilted axis. Along x the offset is a·cos t; along y it is b·sin
    // t = b·cos(t - π/2), hence the shift. Both semi-axes are set to r·lo or r·hi at angle t1 to
    // reach that offset. For b = 0, a = 2, start 0 and sweep π/2 with no tilt, the segment runs
    // from cx to cx + 2.
    if (a == 0 || b == 0) {
      // Flattened to a line: the stretch of the other axis the angles cover.
      const bool along_x = b == 0;
      const double shift = along_x ? 0 : kPi / 2;
      double lo = 0, hi = 0;
      CosineRange(start - shift, sweep, full, lo, hi);
      const double r = along_x ? a : b;
      const double t1 = along_x ? 0 : kPi / 2;
      Segment(EllipsePoint(cx, cy, r * lo, r * lo, tilt, t1),
              EllipsePoint(cx, cy, r * hi, r * hi, tilt, t1));
      return;
    }
    OutlineShape s;
    s.kind = OutlineShape::Kind::Ellipse;
    s.cx = cx;
    s.cy = cy;
    s.a = a;
    s.b = b;
    s.tilt = tilt;
    // A full ellipse is stored as 0 .. 2π whatever start was given.
    s.start = full ? 0 : start;
    s.sweep = full ? 2 * kPi : sweep;
    s.full = full;
    // The step is the one GraEllipse or GraArc walks. The gap is the sagitta of such a chord on
    // the larger semi-axis: for radius 10 and step π/36 it is 10·(1 - cos(π/72)), about 0.0095.
    const double step = full ? kEllipseChordStep : sweep / kEllipseChords;
    s.chord_gap = std::max(std::fabs(a), std::fabs(b)) * (1 - std::cos(std::min(step, kPi) / 2));
    out_.push_back(s);
  }

  // GraSolidArc's shapes: kind and extra as it takes them.
  void SolidArc(int kind, double cx, double cy, double r, double flat, double tilt, double start,
                double sweep, double extra) {
    const double b = r * flat;
    const bool whole = std::fabs(extra - 100) <= 1e-12;
    // Shape flag 100 means the whole ellipse, so start and sweep are ignored.
    if ((kind == kSolidArcFilled || kind == kSolidArcOutline) && whole) {
      Ellipse(cx, cy, r, b, tilt, 0, 0, true);
      return;
    }
    // Any other kind draws nothing, as SolidArcRing leaves no points for it.
    if (kind != kSolidArcFilled && kind != kSolidArcOutline && kind != kSolidArcRing &&
        kind != kSolidArcRingParallel) {
      return;
    }
    Ellipse(cx, cy, r, b, tilt, start, sweep, false);
    // The outline kind is the open arc only.
    if (kind == kSolidArcOutline) return;
    const TGraph_Point a0 = EllipsePoint(cx, cy, r, b, tilt, start);
    const TGraph_Point a72 = EllipsePoint(cx, cy, r, b, tilt, start + sweep);
    if (kind == kSolidArcFilled) {
      // Flag 0 closes the arc through the centre, and flag 5 closes it with the chord. Any other
      // flag closes it through the tangents' corner.
      if (std::fabs(extra) <= 1e-12) {
        Segment(a72, {cx, cy});
        Segment({cx, cy}, a0);
      } else if (std::fabs(extra - 5) <= 1e-12) {
        Segment(a72, a0);
      } else {
        const TGraph_Point k = SolidArcCorner(cx, cy, a0, a72, tilt, start, sweep);
        Segment(a72, k);
        Segment(k, a0);
      }
      return;
    }
    const double ri = extra;
    // The parallel inner ellipse keeps the outer one's difference between its semi-axes.
    const double inner_b = kind == kSolidArcRing ? ri * flat : b - r + ri;
    Ellipse(cx, cy, ri, inner_b, tilt, start, sweep, false);
    // Radial edges join the outer and inner arc ends at both angles.
    Segment(a72, EllipsePoint(cx, cy, ri, inner_b, tilt, start + sweep));
    Segment(EllipsePoint(cx, cy, ri, inner_b, tilt, start), a0);
  }

  void Mark(const MarkFigure& f) {
    for (int i = 0; i < f.count; ++i) {
      const MarkPart& part = f.parts[static_cast<size_t>(i)];
      const TGraph_Point& c = part.p[0];
      switch (part.kind) {
        case MarkPartKind::Line:
          Segment(part.p[0], part.p[1]);
          break;
        case MarkPartKind::Circle:
          Ellipse(c.x, c.y, part.r, part.r, 0, 0, 0, true);
          break;
        case MarkPartKind::Arc:
          Ellipse(c.x, c.y, part.r, part.r, part.tilt, part.start, part.sweep, false);
          break;
        case MarkPartKind::Polygon:
          // Only the first n points of the part form its ring.
          Ring(part.p.data(), part.n);
          break;
      }
    }
  }

 private:
  std::vector<OutlineShape>& out_;
};

template <typename Solid>
bool SolidBlack(const TgraAttribute& attr, const Solid& e) {
  // Only a solid whose colour comes out as 0 is outlined.
  return SolidColour(attr, e.att, e.Color) == 0;
}

// What an entity of each kind draws in solid black; view_scale sets the least radius of points.
struct BlackOutline {
  const TJGdata& doc;
  const TgraAttribute& attr;
  double view_scale;
  EntityTable table;
  Outline& o;

  // Texts contribute no outline.
  void operator()(const TEntText&) const {}
  void operator()(const TEntLine& e) const {
    if (!LineDrawnBlack(attr, e.att)) return;
    const DrawnSegment l = SegmentOf(doc, e);
    o.Segment(l.a, l.b);
  }
  template <CurveEntity Curve>
  void operator()(const Curve& e) const {
    if (!LineDrawnBlack(attr, e.att)) return;
    const DrawnCurve c = CurveOf(doc, e);
    // Semi-axes r and r·flat, as GraArc and GraEllipse take them.
    o.Ellipse(c.cx, c.cy, c.r, c.r * c.flat, c.tilt, c.start, c.sweep, c.full);
  }
  template <MarkEntity Mark>
  void operator()(const Mark& e) const {
    if (MarkDrawnBlack(attr, e.att)) o.Mark(FigureOf(doc, attr, view_scale, e));
  }
  void operator()(const TEntDim& e) const {
    // A dimension contributes only its line, through the line overload, and only when DimLineShown
    // says that line is shown.
    if (DimLineShown(LeavesOutAuxiliary(attr), e.lin)) (*this)(e.lin);
  }
  template <RingEntity Solid>
  void operator()(const Solid& e) const {
    if (!SolidBlack(attr, e)) return;
    const DrawnRing ring = RingOf(doc, e);
    // Two points make a segment, which Ring would drop for having fewer than three.
    if (ring.n == 2) {
      o.Segment(ring.p[0], ring.p[1]);
    } else {
      o.Ring(ring.p.data(), ring.n);
    }
  }
  template <SolidArcEntity Solid>
  void operator()(const Solid& e) const {
    if (!SolidBlack(attr, e)) return;
    const DrawnSolidArc a = SolidArcOf(doc, e, table);
    o.SolidArc(a.kind, a.cx, a.cy, a.r, a.flat, a.tilt, a.start, a.sweep, a.extra);
  }
};

}  // namespace

void AppendBlackOutline(const TJGdata& doc, const TgraAttribute& attr, const ViewState& view,
                        EntityTable table, size_t i, std::vector<OutlineShape>& out) {
  // An out-of-range table, or an index past its entities, appends nothing.
  if (table < 0 || table >= kEntityTables) return;
  Outline o(out);
  // The visitor holds a reference to o, which lives until this function returns.
  const BlackOutline outline{doc, attr, view.ViewScale, table, o};
  VisitTable(doc, table, [&](const auto& entities) {
    if (i < entities.size()) outline(entities[i]);
  });
}

}  // namespace vardo
