// The region fill that closes small gaps: a fill of the core the grown black leaves, then the
// pixels along the black shared out between the cores that reach them.
#include "hatch/gap_fill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hatch/span_fill.h"

namespace vardo {

namespace {

struct Offset {
  int dx = 0, dy = 0;
};

// The pixels of a disc of diameter tolerance + 1 around the origin, nearest first, the origin
// left out: every pixel of a gap of up to tolerance pixels lies within the disc of one of its
// sides.
std::vector<Offset> Disc(int tolerance) {
  std::vector<Offset> disc;
  const int r = (tolerance + 1) / 2;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      if ((dx != 0 || dy != 0) && 4 * (dx * dx + dy * dy) <= (tolerance + 1) * (tolerance + 1))
        disc.push_back({dx, dy});
    }
  }
  std::stable_sort(disc.begin(), disc.end(), [](const Offset& a, const Offset& b) {
    return a.dx * a.dx + a.dy * a.dy < b.dx * b.dx + b.dy * b.dy;
  });
  return disc;
}

// A white pixel the grown black covers, as the fill found it (the raster holds it only while
// the fill runs).
constexpr uint8_t kCoveredWhite = 5;

// What each pixel of the box around the core is while the pixels along the black are shared.
enum : uint8_t {
  kFree = 0,    // along the black, not yet reached
  kOurs = 1,    // the clicked region's
  kTheirs = 2,  // another core's (or a region marked before)
  kWall = 3,    // black
};

class GapFill {
 public:
  GapFill(MarkRaster& raster, int tolerance)
      : raster_(raster), disc_(Disc(tolerance)), radius_((tolerance + 1) / 2) {}

  // Whether the grown black covers the pixel (it is black or black lies within the disc).
  bool Covered(int x, int y) const {
    const uint8_t* at = raster_.Row(y) + x;
    if (*at == kRasterBlack) return true;
    if (x >= radius_ && y >= radius_ && x + radius_ < raster_.Width() &&
        y + radius_ < raster_.Height()) {
      const ptrdiff_t stride = raster_.Width();
      for (const Offset& o : disc_) {
        if (at[o.dy * stride + o.dx] == kRasterBlack) return true;
      }
      return false;
    }
    for (const Offset& o : disc_) {
      if (raster_.GetPixel(x + o.dx, y + o.dy) == kRasterBlack) return true;
    }
    return false;
  }

  // A pixel of the core near (x, y), reached through white within the disc's reach; false when
  // no core lies there.
  bool CoreNear(int& x, int& y) const {
    const int reach = 2 * (radius_ + 1), side = 2 * reach + 1;
    std::vector<Offset> queue{{x, y}};
    std::vector<bool> seen(static_cast<size_t>(side * side));
    const auto seen_at = [&](const Offset& n) {
      return seen[static_cast<size_t>((n.dy - y + reach) * side + (n.dx - x + reach))];
    };
    seen_at({x, y}) = true;
    for (size_t k = 0; k < queue.size(); ++k) {
      const Offset p = queue[k];
      if (!Covered(p.dx, p.dy)) {
        x = p.dx, y = p.dy;
        return true;
      }
      for (const Offset d : {Offset{1, 0}, Offset{-1, 0}, Offset{0, 1}, Offset{0, -1}}) {
        const Offset n{p.dx + d.dx, p.dy + d.dy};
        if (std::abs(n.dx - x) > reach || std::abs(n.dy - y) > reach) continue;
        if (raster_.GetPixel(n.dx, n.dy) != kRasterWhite || seen_at(n)) continue;
        seen_at(n) = true;
        queue.push_back(n);
      }
    }
    return false;
  }

  RasterFill Fill(int x, int y) {
    RasterFill fill;
    fill.outcome = RasterFill::Outcome::Marked;
    std::vector<RasterSpan> core;
    // A white pixel the grown black covers is noted on the raster as such, so that it is
    // looked at once.
    std::vector<Offset> covered;
    fill.edges = SpanFill(
        raster_, x, y,
        [&](int px, int py) {
          uint8_t& v = raster_.Row(py)[px];
          if (v != kRasterWhite) return false;
          if (!Covered(px, py)) return true;
          v = kCoveredWhite;
          covered.push_back({px, py});
          return false;
        },
        core);
    if (fill.edges == 0) {
      int x0 = x, x1 = x, y0 = y, y1 = y;
      for (const RasterSpan& s : core) {
        x0 = std::min(x0, s.x0), x1 = std::max(x1, s.x1);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
      }
      // The pixels along the black lie within the disc of the core; a narrow part may lead on
      // further, and the box grows until what it holds ends inside it.
      int margin = 4 * (radius_ + 1);
      while (!Share(x0 - margin, y0 - margin, x1 + margin + 1, y1 + margin + 1, fill.edges))
        margin *= 2;
    }
    for (const RasterSpan& s : core)
      std::fill(raster_.Row(s.y) + s.x0, raster_.Row(s.y) + s.x1 + 1, kRasterWhite);
    for (const Offset& p : covered)
      raster_.Row(p.dy)[p.dx] = kRasterWhite;
    if (fill.edges != 0) {
      fill.outcome = RasterFill::Outcome::Open;
      return fill;
    }
    // The core and the pixels it won, marked; their runs as the fill's.
    for (int py = box_y0_; py < box_y1_; ++py) {
      uint8_t* row = raster_.Row(py);
      const uint8_t* ours = Owner(box_x0_, py);
      for (int px = box_x0_; px < box_x1_; ++px) {
        if (ours[px - box_x0_] != kOurs) continue;
        const int start = px;
        while (px + 1 < box_x1_ && ours[px + 1 - box_x0_] == kOurs)
          ++px;
        std::fill(row + start, row + px + 1, kRasterMarked);
        fill.spans.push_back({py, start, px});
      }
    }
    return fill;
  }

 private:
  uint8_t* Owner(int x, int y) {
    return owner_.data() +
           static_cast<size_t>(y - box_y0_) * static_cast<size_t>(box_x1_ - box_x0_) +
           static_cast<size_t>(x - box_x0_);
  }

  // Shares the pixels of the box (cut to the raster) between the core (the filling pixels) and
  // the others; false when the core's share reaches the box's edge inside the raster, and edges
  // set when it reaches the raster's edge.
  bool Share(int x0, int y0, int x1, int y1, unsigned& edges) {
    box_x0_ = std::max(x0, 0), box_y0_ = std::max(y0, 0);
    box_x1_ = std::min(x1, raster_.Width()), box_y1_ = std::min(y1, raster_.Height());
    const int w = box_x1_ - box_x0_;
    owner_.assign(static_cast<size_t>(w) * static_cast<size_t>(box_y1_ - box_y0_), kFree);
    for (int py = box_y0_; py < box_y1_; ++py) {
      const uint8_t* row = raster_.Row(py);
      uint8_t* owner = Owner(box_x0_, py);
      for (int px = box_x0_; px < box_x1_; ++px) {
        const uint8_t v = row[px];
        uint8_t& o = owner[px - box_x0_];
        if (v == kRasterFilling) {
          o = kOurs;
        } else if (v == kRasterBlack) {
          o = kWall;
        } else if (v != kCoveredWhite && (v != kRasterWhite || !Covered(px, py))) {
          o = kTheirs;
        }
      }
    }
    // The fronts: the pixels of either side next to a free one.
    std::vector<Offset> ours, theirs;
    for (int py = box_y0_; py < box_y1_; ++py) {
      for (int px = box_x0_; px < box_x1_; ++px) {
        const uint8_t o = *Owner(px, py);
        if (o != kOurs && o != kTheirs) continue;
        const bool by_free = (px > box_x0_ && *Owner(px - 1, py) == kFree) ||
                             (px + 1 < box_x1_ && *Owner(px + 1, py) == kFree) ||
                             (py > box_y0_ && *Owner(px, py - 1) == kFree) ||
                             (py + 1 < box_y1_ && *Owner(px, py + 1) == kFree);
        if (by_free) (o == kOurs ? ours : theirs).push_back({px, py});
      }
    }
    // Layer by layer from both sides, the core first so that it wins ties. A core beyond the
    // box could take a pixel the core takes in a later layer than the pixel's distance from
    // the box's edge: the box is then too small.
    for (int layer = 1; !ours.empty(); ++layer) {
      ours = Step(ours, kOurs);
      theirs = Step(theirs, kTheirs);
      for (const Offset& p : ours) {
        const unsigned touched = EdgesTouched(raster_, p.dx, p.dx, p.dy);
        if (touched != 0) {
          edges |= touched;
          return true;
        }
        if ((box_x0_ > 0 && p.dx - box_x0_ < layer) || (box_y0_ > 0 && p.dy - box_y0_ < layer) ||
            (box_x1_ < raster_.Width() && box_x1_ - 1 - p.dx < layer) ||
            (box_y1_ < raster_.Height() && box_y1_ - 1 - p.dy < layer)) {
          return false;
        }
      }
    }
    return true;
  }

  // The free pixels next to the front, taken for who.
  std::vector<Offset> Step(const std::vector<Offset>& front, uint8_t who) {
    std::vector<Offset> next;
    for (const Offset& p : front) {
      for (const Offset d : {Offset{1, 0}, Offset{-1, 0}, Offset{0, 1}, Offset{0, -1}}) {
        const int nx = p.dx + d.dx, ny = p.dy + d.dy;
        if (nx < box_x0_ || ny < box_y0_ || nx >= box_x1_ || ny >= box_y1_) continue;
        uint8_t& o = *Owner(nx, ny);
        if (o != kFree) continue;
        o = who;
        next.push_back({nx, ny});
      }
    }
    return next;
  }

  MarkRaster& raster_;
  std::vector<Offset> disc_;
  int radius_ = 0;
  int box_x0_ = 0, box_y0_ = 0, box_x1_ = 0, box_y1_ = 0;
  std::vector<uint8_t> owner_;
};

}  // namespace

RasterFill MarkRasterRegion(MarkRaster& raster, int x, int y, int tolerance) {
  tolerance = std::clamp(tolerance, 0, kMaxGapTolerance);
  if (tolerance < 2 || raster.GetPixel(x, y) != kRasterWhite) return MarkRasterRegion(raster, x, y);
  GapFill gaps(raster, tolerance);
  if (!gaps.CoreNear(x, y)) return MarkRasterRegion(raster, x, y);
  return gaps.Fill(x, y);
}

}  // namespace vardo
