// A point's foot on an arc of an ellipse.
#include "hatch/outline_curves.h"

namespace vardo {

CurveFoot FootOnCurve(const OutlineGrid::Curve& e, const HatchPoint& p) {
  const double ex = p.x - e.cx, ey = p.y - e.cy;
  const double x = e.cos_tilt * ex + e.sin_tilt * ey, y = -e.sin_tilt * ex + e.cos_tilt * ey;
  const double a = e.a, b = e.b;
  const auto distance_at = [&](double t) {
    return std::hypot(x - a * std::cos(t), y - b * std::sin(t));
  };
  // Half the square distance at t has the derivative (b^2 - a^2) sin t cos t + a x sin t -
  // b y cos t.
  double t = std::atan2(y / b, x / a);
  for (int i = 0; i < 8; ++i) {
    const double c = std::cos(t), sn = std::sin(t);
    const double d1 = (b * b - a * a) * sn * c + a * x * sn - b * y * c;
    const double d2 = (b * b - a * a) * (c * c - sn * sn) + a * x * c + b * y * sn;
    if (!(d2 > 0)) break;
    const double step = d1 / d2;
    t -= step;
    if (!(std::fabs(step) > 1e-15)) break;
  }
  CurveFoot foot;
  if (OnArc(e, t)) foot = {distance_at(t), t};
  if (!e.full) {
    for (const double end : {e.start, e.start + e.sweep}) {
      const double d = distance_at(end);
      if (d < foot.distance) foot = {d, end};
    }
  }
  return foot;
}

}  // namespace vardo
