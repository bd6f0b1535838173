// The drawing's own geometry written out by hand, and what corrected hatch pieces must be
// against it: no two pieces of one line overlap or touch except on a line or curve between them,
// no piece crosses a line or curve, and every end near the line or curve its hatch line meets
// next lies on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace vardo::test {

// The true boundary of a test drawing: segments and circular arcs (angles in degrees,
// anticlockwise from start over sweep).
struct Boundary {
  struct Segment {
    double x1, y1, x2, y2;
  };
  struct Arc {
    double cx, cy, r, start = 0, sweep = 360;
  };
  std::vector<Segment> segments;
  std::vector<Arc> arcs;

  static double SegmentDistance(const Segment& s, double x, double y) {
    const double vx = s.x2 - s.x1, vy = s.y2 - s.y1;
    const double u =
        std::clamp(((x - s.x1) * vx + (y - s.y1) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(x - s.x1 - u * vx, y - s.y1 - u * vy);
  }

  static bool OnArc(const Arc& a, double x, double y) {
    double angle = std::atan2(y - a.cy, x - a.cx) * 180 / std::numbers::pi - a.start;
    angle = std::fmod(std::fmod(angle, 360) + 360, 360);
    return a.sweep >= 360 || angle <= a.sweep + 1e-9;
  }

  static double ArcDistance(const Arc& a, double x, double y) {
    double best = INFINITY;
    if (OnArc(a, x, y)) best = std::fabs(std::hypot(x - a.cx, y - a.cy) - a.r);
    for (const double end : {a.start, a.start + a.sweep}) {
      const double t = end * std::numbers::pi / 180;
      best = std::min(best, std::hypot(x - a.cx - a.r * std::cos(t), y - a.cy - a.r * std::sin(t)));
    }
    return best;
  }

  // Distance of a point from the nearest piece of the boundary.
  double DistanceOf(double x, double y) const {
    double best = INFINITY;
    for (const Segment& s : segments)
      best = std::min(best, SegmentDistance(s, x, y));
    for (const Arc& a : arcs)
      best = std::min(best, ArcDistance(a, x, y));
    return best;
  }

  // Calls visit(t, distance_of_point) for every crossing of the line (x, y) + t (dx, dy) (a unit
  // direction) with the boundary, distance_of_point(px, py) the distance of a point from the
  // shape crossed.
  template <typename Visit>
  void ForEachCrossing(double x, double y, double dx, double dy, Visit&& visit) const {
    for (const Segment& s : segments) {
      const double vx = s.x2 - s.x1, vy = s.y2 - s.y1;
      const double den = dx * vy - dy * vx;
      if (den == 0) continue;
      const double wx = s.x1 - x, wy = s.y1 - y;
      const double t = (wx * vy - wy * vx) / den, u = (wx * dy - wy * dx) / den;
      if (u < -1e-12 || u > 1 + 1e-12) continue;
      visit(t, [&s](double px, double py) { return SegmentDistance(s, px, py); });
    }
    for (const Arc& a : arcs) {
      const double fx = x - a.cx, fy = y - a.cy;
      const double b = fx * dx + fy * dy, c = fx * fx + fy * fy - a.r * a.r;
      const double disc = b * b - c;
      if (disc < 0) continue;
      for (const double t : {-b - std::sqrt(disc), -b + std::sqrt(disc)}) {
        if (!OnArc(a, x + t * dx, y + t * dy)) continue;
        visit(t, [&a](double px, double py) { return ArcDistance(a, px, py); });
      }
    }
  }
};

// A hatch piece from (x1, y1) to (x2, y2).
struct HatchSegment {
  double x1, y1, x2, y2;
};

// What the corrected pieces of one family (direction degrees) break against the boundary, one
// line of text each; empty when nothing. Ends at the raster's edge or against texts are not
// near any shape of the boundary, so nothing is asked of them. within is how near (in drawing
// units) an end must lie to the shape its line meets next to have to lie on it; exact how near
// counts as on it.
inline std::vector<std::string> ExactEndFaults(const std::vector<HatchSegment>& pieces,
                                               const Boundary& boundary, double degrees,
                                               double within, double exact) {
  std::vector<std::string> faults;
  const auto report = [&](size_t i, const std::string& what) {
    std::ostringstream text;
    const HatchSegment& p = pieces[i];
    text << "piece " << i << " (" << p.x1 << ", " << p.y1 << ")-(" << p.x2 << ", " << p.y2
         << "): " << what;
    faults.push_back(text.str());
  };
  const double c = std::cos(degrees / 180 * std::numbers::pi);
  const double s = std::sin(degrees / 180 * std::numbers::pi);
  struct Along {
    double across, from, to;
    size_t index;
  };
  std::vector<Along> along;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const HatchSegment& p = pieces[i];
    const double a = p.x1 * c + p.y1 * s, b = p.x2 * c + p.y2 * s;
    along.push_back({p.y1 * c - p.x1 * s, std::min(a, b), std::max(a, b), i});
    const double length = std::hypot(p.x2 - p.x1, p.y2 - p.y1);
    const double dx = (p.x2 - p.x1) / length, dy = (p.y2 - p.y1) / length;
    // Nothing crossed inside it.
    boundary.ForEachCrossing(p.x1, p.y1, dx, dy, [&](double t, auto&&) {
      if (t > exact && t < length - exact)
        report(i, "crosses the boundary at " + std::to_string(t));
    });
    // Each end on the shape its line meets next outwards, when that shape passes near it.
    for (const int end : {0, 1}) {
      const double ex = end == 0 ? p.x1 : p.x2, ey = end == 0 ? p.y1 : p.y2;
      if (boundary.DistanceOf(ex, ey) <= exact) continue;
      const double ox = end == 0 ? -dx : dx, oy = end == 0 ? -dy : dy;
      double nearest = INFINITY, off = INFINITY;
      boundary.ForEachCrossing(ex, ey, ox, oy, [&](double t, auto&& distance) {
        if (t >= 0 && t < nearest) {
          nearest = t;
          off = distance(ex, ey);
        }
      });
      if (off < within) {
        report(i, std::string(end == 0 ? "first" : "second") + " end lies " + std::to_string(off) +
                      " from the shape it meets " + std::to_string(nearest) + " further out");
      }
    }
  }
  // Pieces of one line (across it equal but for rounding), in order along it: apart, or
  // touching on the boundary.
  std::sort(along.begin(), along.end(),
            [](const Along& a, const Along& b) { return a.across < b.across; });
  const auto same_line = [](const Along& a, const Along& b) {
    return std::fabs(a.across - b.across) <= 1e-7 * (1 + std::fabs(a.across));
  };
  for (size_t first = 0, end = 0; first < along.size(); first = end) {
    for (end = first + 1; end < along.size() && same_line(along[end - 1], along[end]); ++end) {
    }
    std::sort(along.begin() + static_cast<ptrdiff_t>(first),
              along.begin() + static_cast<ptrdiff_t>(end),
              [](const Along& a, const Along& b) { return a.from < b.from; });
  }
  for (size_t k = 1; k < along.size(); ++k) {
    const Along& a = along[k - 1];
    const Along& b = along[k];
    if (!same_line(a, b)) continue;
    if (b.from < a.to - exact) {
      report(b.index, "overlaps piece " + std::to_string(a.index));
    } else if (b.from <= a.to + exact) {
      const HatchSegment& p = pieces[b.index];
      const bool first = std::fabs(p.x1 * c + p.y1 * s - b.from) <= exact;
      if (boundary.DistanceOf(first ? p.x1 : p.x2, first ? p.y1 : p.y2) > exact) {
        report(b.index, "touches piece " + std::to_string(a.index) + " off the boundary");
      }
    }
  }
  return faults;
}

}  // namespace vardo::test
