// Contour stretches matched with the drawing's segments, and the corners between them crossed.
#include "hatch/solid_outline.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vardo {

namespace {

struct Line {
  HatchPoint a, b;
};

// Where along the line p lies, in the line's own length from a.
double Along(const Line& l, const HatchPoint& p) {
  const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
  return ((p.x - l.a.x) * dx + (p.y - l.a.y) * dy) / std::hypot(dx, dy);
}

// The segment of grid nearest to p, if one lies within reach.
std::optional<Line> LineNear(const OutlineGrid& grid, const HatchPoint& p, double reach) {
  std::optional<Line> best;
  double best_distance = reach;
  const auto consider = [&](const TGraph_Point* ends) {
    const Line l{{ends[0].x, ends[0].y}, {ends[1].x, ends[1].y}};
    const double length = std::hypot(l.b.x - l.a.x, l.b.y - l.a.y);
    if (!(length > 0)) return;
    const double t = std::clamp(Along(l, p), 0.0, length) / length;
    const double d =
        std::hypot(l.a.x + t * (l.b.x - l.a.x) - p.x, l.a.y + t * (l.b.y - l.a.y) - p.y);
    if (d <= best_distance) {
      best_distance = d;
      best = l;
    }
  };
  const double cell = grid.CellLength();
  if (!(cell > 0)) return best;
  const int column = static_cast<int>(std::floor((p.x - grid.View().ViewXmin) / cell));
  const int row = static_cast<int>(std::floor((grid.View().ViewYmax - p.y) / cell));
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = column - 1; c <= column + 1; ++c) {
      if (c < 0 || r < 0 || c >= grid.Columns() || r >= grid.Rows()) continue;
      grid.ForEachIn(c, r, consider, [](const OutlineGrid::Curve&) {});
    }
  }
  return best;
}

std::optional<HatchPoint> Crossing(const Line& l, const Line& m) {
  const double ax = l.b.x - l.a.x, ay = l.b.y - l.a.y;
  const double bx = m.b.x - m.a.x, by = m.b.y - m.a.y;
  const double det = ax * by - ay * bx;
  if (std::fabs(det) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by)) return std::nullopt;
  const double t = ((m.a.x - l.a.x) * by - (m.a.y - l.a.y) * bx) / det;
  return HatchPoint{l.a.x + t * ax, l.a.y + t * ay};
}

HatchPoint Foot(const Line& l, const HatchPoint& p) {
  const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
  const double t = ((p.x - l.a.x) * dx + (p.y - l.a.y) * dy) / (dx * dx + dy * dy);
  return {l.a.x + t * dx, l.a.y + t * dy};
}

bool SameLine(const std::optional<Line>& l, const std::optional<Line>& m) {
  return l && m && l->a.x == m->a.x && l->a.y == m->a.y && l->b.x == m->b.x && l->b.y == m->b.y;
}

}  // namespace

std::vector<std::vector<HatchPoint>> ExactRings(const PolyLines& contours, const ViewState& view,
                                                const OutlineGrid& grid) {
  std::vector<std::vector<HatchPoint>> rings;
  const double corner_reach = 2 * kAlongLinePixels / view.ViewScale;
  for (const TPolyLineField& contour : contours) {
    std::vector<HatchPoint> points;
    for (const TPolyField& p : contour.p)
      points.push_back({PixelToDrawX(view, p.x), PixelToDrawY(view, p.y)});
    if (points.size() > 1 && points.front().x == points.back().x &&
        points.front().y == points.back().y) {
      points.pop_back();
    }
    const size_t n = points.size();
    if (n < 3) continue;
    // The line each traced point lies beside.
    std::vector<std::optional<Line>> along(n);
    for (size_t i = 0; i < n; ++i)
      along[i] = LineNear(grid, points[i], kAlongLinePixels / view.ViewScale);
    // Points beside no line between points beside two lines that cross near them are where the
    // tracing cut a corner: they go with the line before.
    for (size_t i = 0, j = 0; i < n; ++i) {
      if (along[i]) continue;
      // The first point beside a line from i on, found once for a whole stretch.
      if (j <= i) {
        j = i;
        while (!along[j % n] && j < i + n)
          ++j;
      }
      const std::optional<Line>&before = along[(i + n - 1) % n], &after = along[j % n];
      if (!before || !after || SameLine(before, after)) continue;
      const std::optional<HatchPoint> corner = Crossing(*before, *after);
      const HatchPoint& p = points[i];
      if (corner && std::hypot(corner->x - p.x, corner->y - p.y) <= corner_reach) along[i] = before;
    }
    std::vector<HatchPoint> ring;
    for (size_t i = 0; i < n; ++i) {
      const std::optional<Line>& before = along[(i + n - 1) % n];
      const std::optional<Line>& after = along[i];
      const HatchPoint& p = points[i];
      if (SameLine(before, after)) continue;  // inside one stretch along a line
      std::optional<HatchPoint> corner;
      if (before && after) {
        corner = Crossing(*before, *after);
        if (corner && std::hypot(corner->x - p.x, corner->y - p.y) > corner_reach) corner.reset();
      }
      if (!corner && (before || after)) {
        // Where the line gives way to pixels: on the line, where the pixels' own run meets it.
        const Line& line = before ? *before : *after;
        const HatchPoint& q = before ? points[(i + 1) % n] : points[(i + n - 1) % n];
        if (!(before && after)) corner = Crossing(line, {p, q});
        if (!corner || std::hypot(corner->x - p.x, corner->y - p.y) > corner_reach) {
          corner = Foot(line, p);
        }
      }
      ring.push_back(corner.value_or(p));
    }
    if (ring.size() >= 3) rings.push_back(std::move(ring));
  }
  return rings;
}

}  // namespace vardo
