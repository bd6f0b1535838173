// The sweep: rings whose boxes overlap swept together; in each group, slabs between consecutive
// corner heights, the edges crossing each slab paired from left to right, and a piece carried on
// upwards while its two edges go on.
#include "hatch/solid_sweep.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "common/parallel.h"
#include "common/word_hash.h"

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

struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// The groups of rings (by index) whose boxes meet, directly or through others: only rings of
// one group can bound the same inside.
std::vector<std::vector<size_t>> GroupsOf(const std::vector<Box>& boxes) {
  std::vector<size_t> parent(boxes.size());
  std::iota(parent.begin(), parent.end(), size_t{0});
  const auto root = [&](size_t i) {
    while (parent[i] != i)
      i = parent[i] = parent[parent[i]];
    return i;
  };
  std::vector<size_t> by_left(boxes.size());
  std::iota(by_left.begin(), by_left.end(), size_t{0});
  std::sort(by_left.begin(), by_left.end(),
            [&](size_t l, size_t r) { return boxes[l].x0 < boxes[r].x0; });
  // The boxes that still reach the left side of the one at hand.
  std::vector<size_t> reaching;
  for (const size_t i : by_left) {
    std::erase_if(reaching, [&](size_t k) { return boxes[k].x1 < boxes[i].x0; });
    for (const size_t k : reaching) {
      if (boxes[k].Meets(boxes[i])) parent[root(k)] = root(i);
    }
    reaching.push_back(i);
  }
  std::vector<std::vector<size_t>> groups(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i)
    groups[root(i)].push_back(i);
  std::erase_if(groups, [](const std::vector<size_t>& g) { return g.empty(); });
  return groups;
}

// The pieces of the inside the edges bound (their ends' heights levelled).
void Sweep(std::vector<Edge>& edges, std::vector<Trapezoid>& pieces) {
  std::vector<double> heights;
  for (const Edge& e : edges) {
    heights.push_back(e.a.y);
    heights.push_back(e.b.y);
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  // Edges by their lower ends; the edges that cross the slab are those taken in and not yet
  // ended.
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.a.y < r.a.y; });
  std::vector<Open> open, next;
  // The open piece (an index into open) each edge bounds on the left, if any.
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<size_t> open_left(edges.size(), kNone);
  std::vector<size_t> crossing;
  size_t taken = 0;
  for (size_t s = 0; s + 1 < heights.size(); ++s) {
    const double y0 = heights[s], y1 = heights[s + 1], mid = (y0 + y1) / 2;
    std::erase_if(crossing, [&](size_t e) { return edges[e].b.y <= y0; });
    for (; taken < edges.size() && edges[taken].a.y <= y0; ++taken) {
      if (edges[taken].b.y > y0) crossing.push_back(taken);
    }
    std::sort(crossing.begin(), crossing.end(), [&](size_t l, size_t r) {
      const double xl = edges[l].XAt(mid), xr = edges[r].XAt(mid);
      return xl != xr ? xl < xr : l < r;
    });
    next.clear();
    for (size_t k = 0; k + 1 < crossing.size(); k += 2) {
      const size_t l = crossing[k], r = crossing[k + 1];
      const Edge &left = edges[l], &right = edges[r];
      Open piece;
      const size_t carried = open_left[l];
      if (carried != kNone && open[carried].right == r) {
        piece = open[carried];
        open[carried].left = edges.size();  // taken
      } else {
        piece = {l, r, {y0, y0, left.XAt(y0), right.XAt(y0), 0, 0}};
      }
      piece.piece.y1 = y1;
      piece.piece.xl1 = left.XAt(y1);
      piece.piece.xr1 = right.XAt(y1);
      next.push_back(piece);
    }
    for (const Open& o : open) {
      if (o.left == edges.size()) continue;
      open_left[o.left] = kNone;
      if (o.piece.Area() > 0) pieces.push_back(o.piece);
    }
    std::swap(open, next);
    for (size_t k = 0; k < open.size(); ++k)
      open_left[open[k].left] = k;
  }
  for (const Open& o : open) {
    if (o.piece.Area() > 0) pieces.push_back(o.piece);
  }
}

bool Finite(const HatchPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The pieces of one group of rings: its corners' heights levelled among themselves, so that
// they follow from the group's rings alone.
void SweepGroup(const std::vector<std::vector<HatchPoint>>& rings, const std::vector<size_t>& group,
                std::vector<Trapezoid>& pieces) {
  // The heights, each brought to the lowest of those within kSameHeight (relative to the size
  // of the group's coordinates) above it.
  std::vector<double> heights;
  double size = 1;
  for (const size_t k : group) {
    for (const HatchPoint& p : rings[k]) {
      if (!Finite(p)) continue;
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
  for (const size_t k : group) {
    const std::vector<HatchPoint>& ring = rings[k];
    for (size_t i = 0; i < ring.size(); ++i) {
      HatchPoint p = ring[i], q = ring[(i + 1) % ring.size()];
      if (!Finite(p) || !Finite(q)) continue;
      p.y = level_of(p.y);
      q.y = level_of(q.y);
      if (p.y == q.y) continue;
      edges.push_back(p.y < q.y ? Edge{p, q} : Edge{q, p});
    }
  }
  Sweep(edges, pieces);
}

// A group's rings as SweptGroups finds them: each ring's length, then its coordinates' bits.
std::vector<uint64_t> GroupKey(const std::vector<std::vector<HatchPoint>>& rings,
                               const std::vector<size_t>& group) {
  std::vector<uint64_t> key;
  for (const size_t k : group) {
    key.push_back(rings[k].size());
    for (const HatchPoint& p : rings[k]) {
      key.push_back(std::bit_cast<uint64_t>(p.x));
      key.push_back(std::bit_cast<uint64_t>(p.y));
    }
  }
  return key;
}

}  // namespace

size_t SweptGroups::KeyHash::operator()(const std::vector<uint64_t>& key) const {
  WordHash hash;
  for (const uint64_t word : key)
    hash.Add(word);
  return hash.Value();
}

std::vector<Trapezoid> SweepTrapezoids(const std::vector<std::vector<HatchPoint>>& rings,
                                       const SweptGroups* known, SweptGroups* made) {
  // Each ring's box; rings of fewer than three corners play no part.
  std::vector<Box> boxes(rings.size());
  for (size_t k = 0; k < rings.size(); ++k) {
    if (rings[k].size() < 3) continue;
    Box& box = boxes[k];
    for (const HatchPoint& p : rings[k]) {
      if (Finite(p)) {
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
               std::max(box.y1, p.y)};
      }
    }
  }
  std::vector<std::vector<size_t>> groups = GroupsOf(boxes);
  for (std::vector<size_t>& group : groups)
    std::erase_if(group, [&](size_t k) { return rings[k].size() < 3; });
  std::erase_if(groups, [](const std::vector<size_t>& group) { return group.empty(); });
  // The groups on the machine's threads, their pieces put together in the groups' order.
  std::vector<std::vector<Trapezoid>> group_pieces(groups.size());
  const bool keyed = (known != nullptr && known->Size() > 0) || made != nullptr;
  std::vector<std::vector<uint64_t>> keys(keyed ? groups.size() : 0);
  ParallelFor(groups.size(), MachineThreads(), [&](size_t g, int, const StopPoll&) {
    if (keyed) {
      keys[g] = GroupKey(rings, groups[g]);
      if (known != nullptr) {
        const auto found = known->groups_.find(keys[g]);
        if (found != known->groups_.end()) {
          group_pieces[g] = found->second;
          return;
        }
      }
    }
    SweepGroup(rings, groups[g], group_pieces[g]);
  });
  if (made != nullptr) {
    for (size_t g = 0; g < groups.size(); ++g)
      made->groups_.emplace(std::move(keys[g]), group_pieces[g]);
  }
  std::vector<Trapezoid> pieces;
  for (const std::vector<Trapezoid>& some : group_pieces)
    pieces.insert(pieces.end(), some.begin(), some.end());
  return pieces;
}

}  // namespace vardo
