// The marking raster drawn over the drawing, and the seeds filled on it.
#include "hatch/marking.h"

#include <algorithm>
#include <cmath>

#include "common/parallel.h"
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
  partial_ = false;
  raster_ = MarkRaster();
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

}  // namespace

ViewState Marking::RasterView(const ViewState& view) const {
  return PartView(view, left_, top_, raster_.Width(), raster_.Height());
}

bool Marking::Draw(const MarkingPicture& picture, const ViewState& view, bool whole) {
  Forget();
  const int w = std::max(1, view.ViewWidth), h = std::max(1, view.ViewHeight);
  const PixelRect window{0, 0, w, h};
  const PixelRect wanted = WantedRect(view);
  PixelRect rect = BudgetRect(wanted, w, h);
  partial_ = !whole && !(rect == window);
  if (partial_ ||
      !raster_.Resize(static_cast<int>(rect.x1 - rect.x0), static_cast<int>(rect.y1 - rect.y0))) {
    rect = window;
    if (!raster_.Resize(w, h)) return false;
  }
  cut_ = (rect.x0 > wanted.x0 ? kEdgeLeft : 0u) | (rect.x1 < wanted.x1 ? kEdgeRight : 0u) |
         (rect.y0 > wanted.y0 ? kEdgeTop : 0u) | (rect.y1 < wanted.y1 ? kEdgeBottom : 0u);
  left_ = static_cast<int>(rect.x0);
  top_ = static_cast<int>(rect.y0);
  view_ = view;
  const TJGdata& doc = *picture.doc;
  const int width = raster_.Width();

  // Beyond the window: the drawing in a view of the raster's own, a band of rows at a time.
  if (!(rect == window)) {
    const ViewState band_view = RasterView(view);
    const int bands = (raster_.Height() + kBandRows - 1) / kBandRows;
    const int threads = MachineThreads();
    std::vector<Surface> band_surfaces(static_cast<size_t>(threads));
    ParallelFor(static_cast<size_t>(bands), threads, [&](size_t band, int worker, const StopPoll&) {
      const int top = static_cast<int>(band) * kBandRows;
      const int bottom = std::min(top + kBandRows, raster_.Height());
      Surface& surface = band_surfaces[static_cast<size_t>(worker)];
      if (!surface.ResizeBand(width, raster_.Height(), top, bottom - top)) return;
      Canvas canvas(surface);
      Graphics g(canvas, band_view, *picture.attr, picture.text);
      g.GraClear(width, raster_.Height());
      GLDrawRows(doc, g, top, bottom, {}, picture.index);
      for (int y = top; y < bottom; ++y)
        BlackOf(surface.Row(y), width, raster_.Row(y));
    });
  }

  // Under the window: exactly what the window shows.
  Surface drawn;
  const Surface* shown = picture.window;
  if (shown == nullptr || shown->Width() != w || shown->Height() != h) {
    if (!drawn.Resize(w, h)) return false;
    Canvas canvas(drawn);
    Graphics g(canvas, view, *picture.attr, picture.text);
    g.GraClear(w, h);
    GLDrawALL(doc, g, {}, DrawWalk{picture.index, MachineThreads()});
    shown = &drawn;
  }
  for (int y = 0; y < h; ++y)
    BlackOf(shown->Row(y), w, raster_.Row(y - top_) - left_);
  drawn_ = true;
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
  fill = MarkRasterRegion(raster_, x, y);
  if (fill.outcome == RasterFill::Outcome::Marked || fill.outcome == RasterFill::Outcome::Black) {
    seeds_.push_back(p);
    through_ = p;
    has_through_ = true;
    Take(fill);
  }
  return fill;
}

RasterFill Marking::Refill() {
  RasterFill first;
  first.outcome = RasterFill::Outcome::Marked;
  if (!drawn_) return first;
  raster_.ClearMarks();
  marked_ = 0;
  mark_x0_ = mark_y0_ = 1;
  mark_x1_ = mark_y1_ = 0;
  for (const HatchPoint& p : seeds_) {
    int x = 0, y = 0;
    RasterFill fill;
    if (RasterPixel(view_, p, left_, top_, x, y)) fill = MarkRasterRegion(raster_, x, y);
    Take(fill);
    // Off a raster over the window only, a seed may still mark a region of the whole one.
    if (fill.outcome == RasterFill::Outcome::Outside && partial_) {
      fill.outcome = RasterFill::Outcome::Open;
      fill.edges = cut_;
    }
    if (fill.outcome == RasterFill::Outcome::Open && first.edges == 0) first = std::move(fill);
  }
  return first;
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

MarkingFrame Marking::TakeFrame(const ViewState& view) {
  MarkingFrame frame;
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
