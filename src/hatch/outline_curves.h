// The curves of the outline grid as geometry: where a line crosses them, a point's foot on them.
#pragma once

#include <cmath>
#include <numbers>

#include "hatch/hatch.h"
#include "hatch/outline_grid.h"

namespace vardo {

// An arc's crossings this close to its end angles (radians) still lie on it.
inline constexpr double kAngleSlack = 1e-12;

// Whether the parameter angle lies on the arc from start over sweep (sweep >= 0).
inline bool OnArc(const OutlineGrid::Curve& s, double angle) {
  if (s.full) return true;
  double from_start = std::fmod(angle - s.start, 2 * std::numbers::pi);
  if (from_start < 0) from_start += 2 * std::numbers::pi;
  return from_start <= s.sweep + kAngleSlack || from_start >= 2 * std::numbers::pi - kAngleSlack;
}

// The crossings of the line end + t (dx, dy) with the arc: t, and the sine of the angle between
// the line and the curve there. Only crossings wants(t) accepts reach visit.
template <typename Wants, typename Visit>
void EllipseCrossings(const OutlineGrid::Curve& s, const HatchPoint& end, double dx, double dy,
                      Wants&& wants, Visit&& visit) {
  const double cos_t = s.cos_tilt, sin_t = s.sin_tilt;
  // In the ellipse's own frame (centre at the origin, first axis along x) scaled to the unit
  // circle, the line is P + t U and the crossings solve |P + t U| = 1; a crossing there is
  // (cos, sin) of its parameter angle.
  const double ex = end.x - s.cx, ey = end.y - s.cy;
  const double ux = cos_t * dx + sin_t * dy, uy = -sin_t * dx + cos_t * dy;
  const double Px = (cos_t * ex + sin_t * ey) / s.a, Py = (-sin_t * ex + cos_t * ey) / s.b;
  const double Ux = ux / s.a, Uy = uy / s.b;
  const double A = Ux * Ux + Uy * Uy;
  const double B = Px * Ux + Py * Uy;
  const double C = Px * Px + Py * Py - 1;
  const double disc = B * B - A * C;
  if (!(A > 0) || !(disc >= 0) || !std::isfinite(disc)) return;
  // The root of larger size first without cancellation, the other from the product of roots.
  const double q = -(B + std::copysign(std::sqrt(disc), B));
  const double roots[2] = {q / A, q != 0 ? C / q : q / A};
  for (int i = 0; i < (disc > 0 ? 2 : 1); ++i) {
    const double t = roots[i];
    if (!std::isfinite(t) || !wants(t)) continue;
    const double X = Px + t * Ux, Y = Py + t * Uy;
    if (!s.full && !OnArc(s, std::atan2(Y, X))) continue;
    // The tangent there, in the unscaled frame.
    const double tx = -s.a * Y, ty = s.b * X;
    const double length = std::hypot(tx, ty);
    if (!(length > 0)) continue;
    visit(t, std::fabs(ux * ty - uy * tx) / length);
  }
}

// The foot of a point on an arc of an ellipse: its parameter angle and the point's distance from
// it. The foot on the whole ellipse is found by Newton's steps on the parameter from the point's
// own angle (close to it for a point near the curve, the only feet that count; elsewhere the
// answer is some point of the curve, never nearer than the true foot); when it does not lie on
// the arc, the nearer of the arc's ends.
struct CurveFoot {
  double distance = INFINITY;
  double angle = 0;
};
CurveFoot FootOnCurve(const OutlineGrid::Curve& e, const HatchPoint& p);
inline double CurveDistance(const OutlineGrid::Curve& e, const HatchPoint& p) {
  return FootOnCurve(e, p).distance;
}

// The point of the ellipse at the parameter angle t.
inline HatchPoint PointOnCurve(const OutlineGrid::Curve& e, double t) {
  const double x = e.a * std::cos(t), y = e.b * std::sin(t);
  return {e.cx + e.cos_tilt * x - e.sin_tilt * y, e.cy + e.sin_tilt * x + e.cos_tilt * y};
}

}  // namespace vardo
