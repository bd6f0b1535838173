// The geometry of each entity kind in drawing coordinates, as the renderer draws it.
#include "render/entity_geometry.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "common/geometry.h"

namespace vardo {

namespace {

constexpr double kPi = std::numbers::pi;

TGraph_Point Scaled(double x, double y, double s) {
  // Both coordinates are divided by the layer group's scale s.
  return {x / s, y / s};
}

template <typename Solid>
DrawnSolidArc SolidArc(const TJGdata& doc, const Solid& e, int kind, double extra) {
  const double s = doc.ScaleOf(e.att.LGrp);
  return {kind, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, extra};
}

}  // namespace

double PenWidth(const TgraAttribute& attr, int wid, int col) {
  // wid is in hundredths of a millimetre, so 35 gives 0.35; 0 takes the colour's width instead.
  return wid != 0 ? wid * 0.01 : attr.GetAttrColwid(col);
}

DrawnSegment SegmentOf(const TJGdata& doc, const TEntLine& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  return {Scaled(e.x1, e.y1, s), Scaled(e.x2, e.y2, s)};
}

DrawnCurve CurveOf(const TJGdata& doc, const TEntCircle& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  // A circle is the full ellipse with flatness 1, no tilt, from 0 over 2 pi.
  return {e.cx / s, e.cy / s, e.cr / s, 1, 0, 0, 2 * kPi, true};
}

DrawnCurve CurveOf(const TJGdata& doc, const TEntArc& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  // The sweep is the normalized difference of end and start in degrees; one that comes to within
  // 1e-10 of 0 marks the arc full.
  const double sweep = NormalizeDeg(e.ea - e.sa);
  return {e.cx / s,       e.cy / s,
          e.cr / s,       e.he,
          Radians(e.ka),  Radians(NormalizeDeg(e.sa)),
          Radians(sweep), std::fabs(sweep) <= 1e-10};
}

DrawnRing RingOf(const TJGdata& doc, const TEntSld2& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  // Only the first two corners are set; n says how many of the four count.
  return {{Scaled(e.x1, e.y1, s), Scaled(e.x2, e.y2, s)}, 2};
}

DrawnRing RingOf(const TJGdata& doc, const TEntSld3& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  return {{Scaled(e.x1, e.y1, s), Scaled(e.x2, e.y2, s), Scaled(e.x3, e.y3, s)}, 3};
}

DrawnRing RingOf(const TJGdata& doc, const TEntSld4& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  return {
      {Scaled(e.x1, e.y1, s), Scaled(e.x2, e.y2, s), Scaled(e.x3, e.y3, s), Scaled(e.x4, e.y4, s)},
      4};
}

DrawnSolidArc SolidArcOf(const TJGdata& doc, const TEntSldC& e, EntityTable table) {
  // Both tables hold the same record; only the outlined table draws an outline, and fl travels as
  // extra.
  return SolidArc(doc, e, table == kTableSldE ? kSolidArcOutline : kSolidArcFilled, e.fl);
}

// The inner radius is a length, scaled like the others.
DrawnSolidArc SolidArcOf(const TJGdata& doc, const TEntSldD& e, EntityTable table) {
  // The table chooses between the parallel ring and the plain ring.
  return SolidArc(doc, e, table == kTableSldG ? kSolidArcRingParallel : kSolidArcRing,
                  e.ri / doc.ScaleOf(e.att.LGrp));
}

MarkPlacement PlacementOf(const TJGdata& doc, const TEntPnt& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  // A point is figure 0 at size 1 and angle 0.
  return {0, 1, 0, e.px / s, e.py / s};
}

MarkPlacement PlacementOf(const TJGdata& doc, const TEntMark& e) {
  const double s = doc.ScaleOf(e.att.LGrp);
  // bai is the mark's size; its stored angle is turned into radians.
  return {e.cod, e.bai, Radians(e.ang), e.px / s, e.py / s};
}

MarkFigure MarkFigureOf(const TgraAttribute& attr, double view_scale, int code, int wid, int col,
                        double size, double angle, double x, double y) {
  const double w = PenWidth(attr, wid, col);
  const double u = size > 1e-10 ? size : 1.0;
  // One pixel, the least a point may measure; nothing is visible at a scale without pixels.
  const double one_pixel = view_scale > 0 ? 1 / view_scale : 0;

  // The figure's local frame: scaled by u, turned by angle, moved to (x, y).
  auto at = [&](double p, double q) -> TGraph_Point {
    // Local (p, q) is scaled by u, rotated about the origin by angle, then moved to (x, y).
    return {x + RotX(p * u, q * u, 0, 0, angle), y + RotY(p * u, q * u, 0, 0, angle)};
  };
  auto polar = [&](double radius, double degrees) {
    return at(radius * std::cos(Radians(degrees)), radius * std::sin(Radians(degrees)));
  };
  MarkFigure f;
  // Parts fill the array in order; no code adds more than four (code -5 adds the most), so the
  // index stays in range.
  auto add = [&f]() -> MarkPart& { return f.parts[static_cast<size_t>(f.count++)]; };
  auto line = [&](TGraph_Point a, TGraph_Point b) {
    MarkPart& part = add();
    part.kind = MarkPartKind::Line;
    part.n = 2;
    part.p[0] = a;
    part.p[1] = b;
  };
  auto circle = [&](double r) {
    MarkPart& part = add();
    part.kind = MarkPartKind::Circle;
    part.n = 1;
    // Circles are always centred on (x, y), and their radius is taken as given, not scaled by u.
    part.p[0] = {x, y};
    part.r = r;
  };
  auto arc = [&](TGraph_Point centre, double r, double start) {
    MarkPart& part = add();
    part.kind = MarkPartKind::Arc;
    part.n = 1;
    part.p[0] = centre;
    part.r = r;
    part.tilt = angle;
    part.start = start;
    // Every arc is a quarter turn measured from the figure's own direction.
    part.sweep = kPi / 2;
  };
  auto polygon = [&](std::initializer_list<std::pair<double, double>> local, MarkBrush brush) {
    MarkPart& part = add();
    part.kind = MarkPartKind::Polygon;
    part.brush = brush;
    for (const auto& [p, q] : local)
      part.p[static_cast<size_t>(part.n++)] = at(p, q);
  };
  // The tip sits at the origin and the tail lies 7.5 back with a half-width of 1.25, all in units
  // of u.
  const auto arrowhead = {std::pair{0.0, 0.0}, std::pair{-7.5, 1.25}, std::pair{-7.5, -1.25}};
  const auto square = {std::pair{-1.25, -1.25}, std::pair{1.25, -1.25}, std::pair{1.25, 1.25},
                       std::pair{-1.25, 1.25}};

  switch (code) {
    case 0:
      // With w 0.35 and a colour extra of 0 the radius is 0.175, raised to 0.25 at 4 pixels per
      // unit.
      circle(std::max(w / 2 + attr.GetAttrColten(col), one_pixel));
      return f;
    case 1:
      polygon(arrowhead, MarkBrush::Background);
      return f;
    case 2:
      polygon(square, MarkBrush::Background);
      return f;
    case 5:
      polygon(square, MarkBrush::Colour);
      return f;
    case 6:
      polygon(arrowhead, MarkBrush::Colour);
      return f;
    case 8: {
      // r is half the diagonal of the 2.5-wide square, about 1.77; the two quarter arcs are
      // centred r either side of (x, y) along the figure's axis, and their radius is multiplied by
      // u here because arc takes the radius as given.
      const double r = 1.25 * std::sqrt(2.0);
      arc(at(r, 0), r * u, kPi / 2);
      arc(at(-r, 0), r * u, 3 * kPi / 2);
      return f;
    }
    case 9:
      line(at(0, 0), at(-7.5, 1.25));
      line(at(0, 0), at(-7.5, -1.25));
      return f;
    case 10:
      // A single stroke through the centre, 2.5 out on each side.
      line(polar(2.5, 45), polar(2.5, 225));
      return f;
    case 11:
      polygon(arrowhead, MarkBrush::Clear);  // an outline
      return f;
    case -1:
      // Three strokes 60 degrees apart make a six-pointed star.
      line(at(0, 1.25), at(0, -1.25));
      line(polar(1.25, 30), polar(1.25, 210));
      line(polar(1.25, 150), polar(1.25, 330));
      return f;
    case -3:
      // The radius is the colour's width times u, at least one pixel.
      circle(std::max(attr.GetAttrColwid(col) * u, one_pixel));
      return f;
    case -4:
      line(at(0, 1.25), at(0, -1.25));
      line(at(-1.25, 0), at(1.25, 0));
      return f;
    case -5:
      line(at(-1.25, -1.25), at(1.25, -1.25));
      line(at(1.25, -1.25), at(1.25, 1.25));
      line(at(1.25, 1.25), at(-1.25, 1.25));
      line(at(-1.25, 1.25), at(-1.25, -1.25));
      return f;
    case -6: {
      // A triangle with its corners at 90, 210 and 330 degrees on a radius of 5/3.
      const double r = 5.0 / 3.0;
      line(polar(r, 90), polar(r, 210));
      line(polar(r, 210), polar(r, 330));
      line(polar(r, 330), polar(r, 90));
      return f;
    }
    case -7:
      line(polar(1.25, 45), polar(1.25, 225));
      line(polar(1.25, 135), polar(1.25, 315));
      return f;
  }
  // Codes 3, 4, 7, -2 and every unknown code.
  circle(1.25 * u);
  return f;
}

}  // namespace vardo
