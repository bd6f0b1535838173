// The sweep: slabs between consecutive corner heights, the edges crossing each slab paired from
// left to right, and a piece carried on upwards while its two edges go on.
#include "hatch/solid_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vardo {

namespace {

// Corner heights closer than this, relative to the size of the rings' coordinates, are one
// height: corners found as crossings carry a few units of rounding, and an edge along a row of
// the drawing must stay level rather than leave a sliver of a piece.
constexpr double kSameHeight = 1e-13;

// A non-horizontal edge, from its lower end a to its upper end b.
struct Edge {
  HatchPoint a, b;
  double XAt(double y) const {
    if (y <= a.y) return a.x;
    if (y >= b.y) return b.x;
    return a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y));
  }
};

// A piece still open at the top of the slab below: its edges and where it starts.
struct Open {
  size_t left = 0, right = 0;
  Trapezoid piece;
};

}  // namespace

std::vector<Trapezoid> SweepTrapezoids(const std::vector<std::vector<HatchPoint>>& rings) {
  // The corners' heights, each brought to the lowest of those within kSameHeight above it.
  std::vector<double> heights;
  double size = 1;
  for (const std::vector<HatchPoint>& ring : rings) {
    for (const HatchPoint& p : ring) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      heights.push_back(p.y);
      size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
    }
  }
  std::sort(heights.begin(), heights.end());
  std::vector<double> level(heights.size());
  for (size_t i = 0; i < heights.size(); ++i) {
    level[i] = i > 0 && heights[i] - level[i - 1] <= kSameHeight * size ? level[i - 1] : heights[i];
  }
  const auto level_of = [&](double y) {
    return level[static_cast<size_t>(std::lower_bound(heights.begin(), heights.end(), y) -
                                     heights.begin())];
  };
  std::vector<Edge> edges;
  for (const std::vector<HatchPoint>& ring : rings) {
    if (ring.size() < 3) continue;
    for (size_t i = 0; i < ring.size(); ++i) {
      HatchPoint p = ring[i], q = ring[(i + 1) % ring.size()];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) ||
          !std::isfinite(q.y)) {
        continue;
      }
      p.y = level_of(p.y);
      q.y = level_of(q.y);
      if (p.y == q.y) continue;
      edges.push_back(p.y < q.y ? Edge{p, q} : Edge{q, p});
    }
  }
  heights = level;
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());

  std::vector<Trapezoid> pieces;
  std::vector<Open> open;
  std::vector<size_t> crossing;
  for (size_t s = 0; s + 1 < heights.size(); ++s) {
    const double y0 = heights[s], y1 = heights[s + 1], mid = (y0 + y1) / 2;
    crossing.clear();
    for (size_t e = 0; e < edges.size(); ++e) {
      if (edges[e].a.y <= y0 && edges[e].b.y >= y1) crossing.push_back(e);
    }
    std::sort(crossing.begin(), crossing.end(), [&](size_t l, size_t r) {
      const double xl = edges[l].XAt(mid), xr = edges[r].XAt(mid);
      return xl != xr ? xl < xr : l < r;
    });
    std::vector<Open> next;
    for (size_t k = 0; k + 1 < crossing.size(); k += 2) {
      const size_t l = crossing[k], r = crossing[k + 1];
      const Edge &left = edges[l], &right = edges[r];
      const auto carried = std::find_if(open.begin(), open.end(),
                                        [&](const Open& o) { return o.left == l && o.right == r; });
      Open piece;
      if (carried != open.end()) {
        piece = *carried;
        carried->left = carried->right = edges.size();  // taken
      } else {
        piece = {l, r, {y0, y0, left.XAt(y0), right.XAt(y0), 0, 0}};
      }
      piece.piece.y1 = y1;
      piece.piece.xl1 = left.XAt(y1);
      piece.piece.xr1 = right.XAt(y1);
      next.push_back(piece);
    }
    for (const Open& o : open) {
      if (o.left != edges.size() && o.piece.Area() > 0) pieces.push_back(o.piece);
    }
    open = std::move(next);
  }
  for (const Open& o : open) {
    if (o.piece.Area() > 0) pieces.push_back(o.piece);
  }
  return pieces;
}

}  // namespace vardo
