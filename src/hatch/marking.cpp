// The marking raster drawn over the drawing, and the seeds filled on it.
#include "hatch/marking.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/parallel.h"
#include "hatch/gap_fill.h"
#include "raster/canvas.h"
#include "render/renderer.h"

namespace vardo {

namespace {

// Rows a thread draws at a time beyond the window: a band of the widest raster stays a few
// megabytes.
constexpr int kBandRows = 64;

// Pixel positions are kept well inside the range of int whatever the extents.
constexpr double kPixelReach = 1e9;

double Reach(double v) {
  return std::isfinite(v) ? std::clamp(v, -kPixelReach, kPixelReach) : 0;
}

// A rectangle of paint-box pixels, right and bottom excluded.
struct PixelRect {
  long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Area() const { return static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0); }
  bool operator==(const PixelRect&) const = default;
};

// The window and the drawing's extents with the margin around them.
PixelRect WantedRect(const ViewState& v) {
  const long long w = v.ViewWidth, h = v.ViewHeight;
  PixelRect r{0, 0, w, h};
  const double s = v.ViewScale;
  const double x0 = (v.ExtXmin - v.ViewXmin) * s, x1 = (v.ExtXmax - v.ViewXmin) * s;
  const double y0 = h - (v.ExtYmax - v.ViewYmin) * s, y1 = h - (v.ExtYmin - v.ViewYmin) * s;
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return r;
  r.x0 = std::min(r.x0, static_cast<long long>(std::floor(Reach(x0))) - kMarkingMarginPixels);
  r.x1 = std::max(r.x1, static_cast<long long>(std::ceil(Reach(x1))) + kMarkingMarginPixels);
  r.y0 = std::min(r.y0, static_cast<long long>(std::floor(Reach(y0))) - kMarkingMarginPixels);
  r.y1 = std::max(r.y1, static_cast<long long>(std::ceil(Reach(y1))) + kMarkingMarginPixels);
  return r;
}

// The wanted rectangle within the budget: cut to the window grown by the same number of pixels
// on every side, as many as the budget allows.
PixelRect BudgetRect(const PixelRect& wanted, long long w, long long h) {
  if (wanted.Area() <= kMarkingBudgetPixels) return wanted;
  auto grown = [&](long long k) {
    return PixelRect{std::max(wanted.x0, -k), std::max(wanted.y0, -k), std::min(wanted.x1, w + k),
                     std::min(wanted.y1, h + k)};
  };
  long long lo = 0, hi = static_cast<long long>(2 * kPixelReach) + 2 * kMarkingMarginPixels;
  while (lo < hi) {
    const long long mid = lo + (hi - lo + 1) / 2;
    if (grown(mid).Area() <= kMarkingBudgetPixels) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return grown(lo);
}

// The black pixels of a row of the picture, as the raster's.
void BlackOf(const uint32_t* from, int count, uint8_t* to) {
  for (int i = 0; i < count; ++i)
    to[i] = from[i] == kHatchBorderColor ? kRasterBlack : kRasterWhite;
}

}  // namespace

void Marking::Forget() {
  drawn_ = false;
  raster_ = MarkRaster();
  reach_ = {};
  left_ = top_ = 0;
  cut_ = 0;
  marked_ = 0;
  mark_x0_ = mark_y0_ = 1;
  mark_x1_ = mark_y1_ = 0;
}

namespace {

// The view of the rectangle of paint-box pixels at (left, top), width x height, in view.
ViewState PartView(const ViewState& view, int left, int top, int width, int height) {
  ViewState v = view;
  const double s = view.ViewScale;
  v.ViewWidth = width;
  v.ViewHeight = height;
  v.ViewXmin = view.ViewXmin + left / s;
  v.ViewXmax = v.ViewXmin + width / s;
  v.ViewYmax = view.ViewYmax - top / s;
  v.ViewYmin = v.ViewYmax - height / s;
  return v;
}

// Columns x0 .. x1 - 1 of rows y0 .. y1 - 1.
struct Strip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

}  // namespace

ViewState Marking::RasterView(const ViewState& view) const {
  return PartView(view, left_, top_, raster_.Width(), raster_.Height());
}

bool Marking::Draw(const MarkingPicture& picture, const ViewState& view, bool whole) {
  Forget();
  const int w = std::max(1, view.ViewWidth), h = std::max(1, view.ViewHeight);
  const PixelRect wanted = WantedRect(view);
  const PixelRect reach = BudgetRect(wanted, w, h);
  // Within the budget, the reach lies within +-64e6 pixels of the window.
  reach_ = {static_cast<int>(reach.x0), static_cast<int>(reach.y0), static_cast<int>(reach.x1),
            static_cast<int>(reach.y1)};
  cut_ = (reach.x0 > wanted.x0 ? kEdgeLeft : 0u) | (reach.x1 < wanted.x1 ? kEdgeRight : 0u) |
         (reach.y0 > wanted.y0 ? kEdgeTop : 0u) | (reach.y1 < wanted.y1 ? kEdgeBottom : 0u);
  if (!raster_.Resize(w, h)) return false;
  view_ = view;

  // Under the window: exactly what the window shows.
  Surface drawn;
  const Surface* shown = picture.window;
  if (shown == nullptr || shown->Width() != w || shown->Height() != h) {
    if (!drawn.Resize(w, h)) return false;
    Canvas canvas(drawn);
    Graphics g(canvas, view, *picture.attr, picture.text);
    g.GraClear(w, h);
    GLDrawALL(*picture.doc, g, {}, DrawWalk{picture.index, MachineThreads()});
    shown = &drawn;
  }
  for (int y = 0; y < h; ++y)
    BlackOf(shown->Row(y), w, raster_.Row(y));
  drawn_ = true;
  if (whole) Extend(picture, reach_);
  return true;
}

unsigned Marking::GrowableEdges(unsigned edges) const {
  const Box held = Held();
  return edges & ((held.x0 > reach_.x0 ? kEdgeLeft : 0u) | (held.x1 < reach_.x1 ? kEdgeRight : 0u) |
                  (held.y0 > reach_.y0 ? kEdgeTop : 0u) | (held.y1 < reach_.y1 ? kEdgeBottom : 0u));
}

bool Marking::Grow(const MarkingPicture& picture, unsigned edges) {
  edges = GrowableEdges(edges);
  if (!drawn_ || edges == 0) return false;
  const int w = std::max(1, view_.ViewWidth), h = std::max(1, view_.ViewHeight);
  const long long step_x = std::max(kBandRows, w / 4), step_y = std::max(kBandRows, h / 4);
  // What lies beyond the window on a side at least doubles, as far as the reach goes.
  const auto beyond = [](long long now, long long step, long long most) {
    return static_cast<int>(std::min(std::max(step, 2 * now), most));
  };
  Box want = Held();
  if (edges & kEdgeLeft) want.x0 = -beyond(-want.x0, step_x, -reach_.x0);
  if (edges & kEdgeRight) want.x1 = w + beyond(want.x1 - w, step_x, reach_.x1 - w);
  if (edges & kEdgeTop) want.y0 = -beyond(-want.y0, step_y, -reach_.y0);
  if (edges & kEdgeBottom) want.y1 = h + beyond(want.y1 - h, step_y, reach_.y1 - h);
  return Extend(picture, want);
}

bool Marking::Extend(const MarkingPicture& picture, Box want) {
  const Box held = Held();
  const Box n{std::max(std::min(want.x0, held.x0), reach_.x0),
              std::max(std::min(want.y0, held.y0), reach_.y0),
              std::min(std::max(want.x1, held.x1), reach_.x1),
              std::min(std::max(want.y1, held.y1), reach_.y1)};
  if (!drawn_ || n == held) return false;
  MarkRaster grown;
  if (!grown.Resize(n.x1 - n.x0, n.y1 - n.y0)) {
    // The raster reaches no further than it holds now.
    cut_ |= GrowableEdges(kEdgeLeft | kEdgeRight | kEdgeTop | kEdgeBottom);
    reach_ = held;
    return false;
  }
  const int dx = held.x0 - n.x0, dy = held.y0 - n.y0;
  for (int y = 0; y < raster_.Height(); ++y)
    std::copy(raster_.Row(y), raster_.Row(y) + raster_.Width(), grown.Row(y + dy) + dx);

  // What the raster lacks, as strips of rows no taller than a band, in the reach's pixels: the
  // reach has a view of its own, so every part drawn beyond the window is one drawing.
  const int rx = reach_.x0, ry = reach_.y0;
  std::vector<Strip> strips;
  const auto add = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; y += kBandRows)
      if (x0 < x1) strips.push_back({x0 - rx, y - ry, x1 - rx, std::min(y + kBandRows, y1) - ry});
  };
  add(n.x0, n.y0, n.x1, held.y0);
  add(n.x0, held.y1, n.x1, n.y1);
  add(n.x0, held.y0, held.x0, held.y1);
  add(held.x1, held.y0, n.x1, held.y1);
  const int reach_w = reach_.x1 - reach_.x0, reach_h = reach_.y1 - reach_.y0;
  const ViewState reach_view = PartView(view_, rx, ry, reach_w, reach_h);
  const int threads = MachineThreads();
  std::vector<Surface> bands(static_cast<size_t>(threads));
  ParallelFor(strips.size(), threads, [&](size_t k, int worker, const StopPoll&) {
    const Strip& s = strips[k];
    Surface& band = bands[static_cast<size_t>(worker)];
    if (!band.ResizeBand(reach_w, reach_h, s.y0, s.y1 - s.y0)) return;
    Canvas canvas(band);
    Graphics g(canvas, reach_view, *picture.attr, picture.text);
    g.GraClear(s.x0, s.y0, s.x1, s.y1);
    GLDrawPart(*picture.doc, g, s.x0, s.y0, s.x1, s.y1, {}, picture.index);
    for (int y = s.y0; y < s.y1; ++y)
      BlackOf(band.Row(y) + s.x0, s.x1 - s.x0, grown.Row(y + ry - n.y0) + (s.x0 + rx - n.x0));
  });

  raster_ = std::move(grown);
  left_ = n.x0;
  top_ = n.y0;
  if (mark_x0_ <= mark_x1_) {
    mark_x0_ += dx, mark_x1_ += dx;
    mark_y0_ += dy, mark_y1_ += dy;
  }
  return true;
}

void Marking::Take(const RasterFill& fill) {
  for (const RasterSpan& s : fill.spans) {
    marked_ += static_cast<size_t>(s.x1 - s.x0 + 1);
    if (mark_x0_ > mark_x1_) {
      mark_x0_ = s.x0, mark_x1_ = s.x1, mark_y0_ = mark_y1_ = s.y;
      continue;
    }
    mark_x0_ = std::min(mark_x0_, s.x0);
    mark_x1_ = std::max(mark_x1_, s.x1);
    mark_y0_ = std::min(mark_y0_, s.y);
    mark_y1_ = std::max(mark_y1_, s.y);
  }
}

namespace {

// The raster pixel of a drawing point: the paint-box pixel the screen's view puts it on, moved
// to the raster's origin; outside when that lies beyond reach.
bool RasterPixel(const ViewState& v, const HatchPoint& p, int left, int top, int& x, int& y) {
  const double px = (p.x - v.ViewXmin) * v.ViewScale;
  const double py = (p.y - v.ViewYmin) * v.ViewScale;
  if (!(std::fabs(px) < kPixelReach && std::fabs(py) < kPixelReach)) return false;
  x = DrawToPixelX(v, p.x) - left;
  y = DrawToPixelY(v, p.y) - top;
  return true;
}

}  // namespace

void Marking::TakeBlack(const Surface& screen, int x, int y, int reach) {
  if (!drawn_) return;
  const int x0 = std::max({x - reach, 0, left_}), x1 = std::min({x + reach, screen.Width() - 1});
  const int y0 = std::max({y - reach, 0, top_}), y1 = std::min({y + reach, screen.Height() - 1});
  for (int sy = y0; sy <= y1; ++sy) {
    for (int sx = x0; sx <= x1; ++sx) {
      if (screen.Row(sy)[sx] != kHatchBorderColor) continue;
      uint8_t& p = raster_.Row(sy - top_)[sx - left_];
      if (p == kRasterMarked) --marked_;
      p = kRasterBlack;
    }
  }
}

RasterFill Marking::Click(const HatchPoint& p) {
  RasterFill fill;
  int x = 0, y = 0;
  if (!drawn_ || !RasterPixel(view_, p, left_, top_, x, y)) return fill;
  fill = MarkRasterRegion(raster_, x, y, tolerance_);
  if (fill.outcome == RasterFill::Outcome::Marked || fill.outcome == RasterFill::Outcome::Black) {
    seeds_.push_back(p);
    through_ = p;
    has_through_ = true;
    Take(fill);
  }
  return fill;
}

RasterFill Marking::Refill() {
  RasterFill result;
  result.outcome = RasterFill::Outcome::Marked;
  if (!drawn_) return result;
  raster_.ClearMarks();
  marked_ = 0;
  mark_x0_ = mark_y0_ = 1;
  mark_x1_ = mark_y1_ = 0;
  for (const HatchPoint& p : seeds_) {
    int x = 0, y = 0;
    RasterFill fill;
    if (!RasterPixel(view_, p, left_, top_, x, y)) continue;
    if (raster_.Contains(x, y)) {
      fill = MarkRasterRegion(raster_, x, y, tolerance_);
      Take(fill);
    } else if (x + left_ >= reach_.x0 && x + left_ < reach_.x1 && y + top_ >= reach_.y0 &&
               y + top_ < reach_.y1) {
      // Off the raster but within its reach: it may mark a region once the raster grows.
      fill.outcome = RasterFill::Outcome::Open;
      fill.edges = (x < 0 ? kEdgeLeft : 0u) | (x >= raster_.Width() ? kEdgeRight : 0u) |
                   (y < 0 ? kEdgeTop : 0u) | (y >= raster_.Height() ? kEdgeBottom : 0u);
    }
    if (fill.outcome == RasterFill::Outcome::Open) {
      result.outcome = RasterFill::Outcome::Open;
      result.edges |= fill.edges;
    }
  }
  return result;
}

void Marking::RemoveLast() {
  if (seeds_.empty()) return;
  seeds_.pop_back();
  if (!seeds_.empty()) through_ = seeds_.back();
  Refill();
}

void Marking::Clear() {
  seeds_.clear();
  if (drawn_) {
    raster_.ClearMarks();
    marked_ = 0;
    mark_x0_ = mark_y0_ = 1;
    mark_x1_ = mark_y1_ = 0;
  }
}

void Marking::Paint(Surface& screen) const {
  if (!drawn_ || marked_ == 0) return;
  for (int y = std::max(mark_y0_, -top_); y <= mark_y1_; ++y) {
    const int sy = y + top_;
    if (sy >= screen.Height()) break;
    const uint8_t* row = raster_.Row(y);
    uint32_t* out = screen.Row(sy);
    const int x_end = std::min(mark_x1_ + 1, screen.Width() - left_);
    for (int x = std::max(mark_x0_, -left_); x < x_end; ++x) {
      if (row[x] == kRasterMarked) out[x + left_] = kHatchMarkColor;
    }
  }
}

void Marking::Paint(Surface& screen, const std::vector<RasterSpan>& spans) const {
  for (const RasterSpan& s : spans) {
    const int sy = s.y + top_;
    if (sy < 0 || sy >= screen.Height()) continue;
    const int x0 = std::max(s.x0 + left_, 0), x1 = std::min(s.x1 + left_, screen.Width() - 1);
    uint32_t* out = screen.Row(sy);
    for (int x = x0; x <= x1; ++x)
      out[x] = kHatchMarkColor;
  }
}

bool Marking::MarksInside(const ViewState& view) const {
  if (mark_x0_ > mark_x1_) return true;
  return mark_x0_ + left_ >= 0 && mark_y0_ + top_ >= 0 && mark_x1_ + left_ < view.ViewWidth &&
         mark_y1_ + top_ < view.ViewHeight;
}

Marking::Part Marking::FramePart(const ViewState& view) const {
  if (!drawn_ || MarksInside(view)) {
    return {-left_, -top_, std::max(1, view.ViewWidth), std::max(1, view.ViewHeight)};
  }
  // The marks and the pass-through point with room around them for the outlines that bound
  // the hatch ends; the part of that beyond the raster is white.
  long long x0 = mark_x0_, y0 = mark_y0_, x1 = mark_x1_, y1 = mark_y1_;
  const auto grown = [&] {
    return Part{static_cast<int>(x0 - kFrameMarginPixels),
                static_cast<int>(y0 - kFrameMarginPixels),
                static_cast<int>(x1 - x0 + 1 + 2 * kFrameMarginPixels),
                static_cast<int>(y1 - y0 + 1 + 2 * kFrameMarginPixels)};
  };
  const Part marks = grown();
  int hx = 0, hy = 0;
  if (!has_through_ || !RasterPixel(view_, through_, left_, top_, hx, hy)) return marks;
  x0 = std::min<long long>(x0, hx), x1 = std::max<long long>(x1, hx);
  y0 = std::min<long long>(y0, hy), y1 = std::max<long long>(y1, hy);
  const double area = static_cast<double>(x1 - x0 + 1 + 2 * kFrameMarginPixels) *
                      static_cast<double>(y1 - y0 + 1 + 2 * kFrameMarginPixels);
  return area <= kMarkingBudgetPixels ? grown() : marks;
}

ViewState Marking::FrameView(const ViewState& view) const {
  if (!drawn_ || MarksInside(view)) return view;
  const Part part = FramePart(view);
  return PartView(view, part.left + left_, part.top + top_, part.width, part.height);
}

RegionSpans Marking::FrameSpans(std::vector<RasterSpan> spans, const ViewState& view) const {
  const Part frame = FramePart(view);
  return {std::move(spans), -frame.left, -frame.top};
}

MarkingFrame Marking::TakeFrame(const MarkingPicture& picture, const ViewState& view) {
  MarkingFrame frame;
  if (drawn_ && !MarksInside(view)) {
    const Part want = FramePart(view);
    Extend(picture, {want.left + left_, want.top + top_, want.left + left_ + want.width,
                     want.top + top_ + want.height});
  }
  const Part part = FramePart(view);
  frame.view = FrameView(view);
  if (drawn_) frame.raster = raster_.Crop(part.left, part.top, part.width, part.height);
  if (has_through_) {
    const ViewState& v = frame.view;
    frame.hat_x = ClampedPixel((through_.x - v.ViewXmin) * v.ViewScale);
    frame.hat_y = v.ViewHeight - ClampedPixel((through_.y - v.ViewYmin) * v.ViewScale);
  }
  Forget();
  seeds_.clear();
  return frame;
}

}  // namespace vardo
