// Redrawing a generated drawing into a 1920 x 1080 surface, against cairo and AGG drawing the
// same geometry aliased with one-pixel lines: the plain walk, the window's culled and threaded
// redraw, the redraw of a view zoomed in on a hundredth of a million entities, and building
// the entity index.
#include <agg_arc.h>
#include <agg_ellipse.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_outline.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_primitives.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_bin.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "attributes/graphics_attributes.h"
#include "bench_support.h"
#include "common/parallel.h"
#include "document/model.h"
#include "raster/canvas.h"
#include "raster/surface.h"
#include "render/entity_index.h"
#include "render/graphics.h"
#include "render/renderer.h"
#include "screen_view.h"

namespace {

using namespace vardo;
using bench::FullView;
using bench::kHeight;
using bench::kWidth;

constexpr double kPi = std::numbers::pi;

// The mix of a CAD sheet spread over the view: of every 14 entities 10 lines (up to 200 units
// long) and one each of circles, arcs, three- or four-point solids and points, in the nine pen
// colours, solid line type.
TJGdata GenerateDrawing(int total) {
  std::mt19937 rng(20240601);
  std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), angle(0, 2 * kPi);
  std::uniform_real_distribution<double> length(2, 200), radius(2, 60), side(3, 40);
  std::uniform_int_distribution<int> colour(1, 9);
  auto att = [&] {
    TEntAttr a;
    a.Col = colour(rng);
    a.Ltp = 1;
    return a;
  };
  TJGdata doc;
  doc.LGrpScale.fill(1.0);
  const int each = total / 14;
  for (int i = 0; i < total - 4 * each; ++i) {
    const double x1 = x(rng), y1 = y(rng), len = length(rng), a = angle(rng);
    doc.EntLine.push_back({att(), 0, x1, y1, x1 + len * std::cos(a), y1 + len * std::sin(a)});
  }
  for (int i = 0; i < each; ++i)
    doc.EntCirc.push_back({att(), x(rng), y(rng), radius(rng)});
  for (int i = 0; i < each; ++i) {
    const double sa = angle(rng) * 180 / kPi, sweep = angle(rng) * 180 / kPi;
    doc.EntArc.push_back({att(), x(rng), y(rng), radius(rng), sa, sa + sweep, 1, 0});
  }
  for (int i = 0; i < each; ++i) {
    const double x1 = x(rng), y1 = y(rng);
    if (i % 2 == 0) {
      doc.EntSld3.push_back({att(), 0, x1, y1, x1 + side(rng), y1 + side(rng) / 4,
                             x1 + side(rng) / 3, y1 + side(rng)});
    } else {
      const double w = side(rng), h = side(rng);
      doc.EntSld4.push_back({att(), 0, x1, y1, x1 + w, y1, x1 + w, y1 + h, x1, y1 + h});
    }
  }
  for (int i = 0; i < each; ++i)
    doc.EntPnt.push_back({att(), x(rng), y(rng)});
  return doc;
}

const TJGdata& Drawing(int total) {
  static const TJGdata small = GenerateDrawing(140000);
  static const TJGdata large = GenerateDrawing(1000000);
  return total == 140000 ? small : large;
}

// The view's centre kept, scale times zoom: zoom 10 shows a hundredth of the drawing.
ViewState ZoomedView(double zoom) {
  ViewState v = FullView();
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  v.ViewScale = zoom;
  v.ViewXmin = cx - kWidth / 2.0 / zoom;
  v.ViewXmax = cx + kWidth / 2.0 / zoom;
  v.ViewYmin = cy - kHeight / 2.0 / zoom;
  v.ViewYmax = cy + kHeight / 2.0 / zoom;
  return v;
}

// Clears the surface and draws the drawing at the view, state.range(0) entities; with an
// index, culled and in bands on every core as the window's redraw does.
void Redraw(benchmark::State& state, const ViewState& view, bool fast) {
  const TJGdata& doc = Drawing(static_cast<int>(state.range(0)));
  TgraAttribute attr;
  SetUpStartAttributes(attr);
  EntityIndex index;
  if (fast) index.Build(doc, attr);
  const DrawWalk walk = fast ? DrawWalk{&index, MachineThreads()} : DrawWalk();
  Surface surface(kWidth, kHeight);
  Canvas canvas(surface);
  Graphics g(canvas, view, attr);
  for (auto _ : state) {
    g.GraClear(kWidth, kHeight);
    GLDrawALL(doc, g, StopPoll(), walk);
    benchmark::DoNotOptimize(surface.Pixels());
  }
  state.counters["entities"] = doc.EntLineN() + doc.EntCircN() + doc.EntArcN() + doc.EntPntN() +
                               static_cast<double>(doc.EntSld3.size() + doc.EntSld4.size());
  state.counters["threads"] = fast ? MachineThreads() : 1;
  size_t ink = 0;
  for (int row = 0; row < kHeight; ++row) {
    for (int col = 0; col < kWidth; ++col)
      ink += (surface.GetPixel(col, row) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
  }
  state.counters["ink"] = static_cast<double>(ink) / (kWidth * kHeight);
  // The entities the culled redraw visits: those whose boxes meet what the view shows.
  DrawRect shown;
  if (fast && SurfaceRect(view, 0, 0, kWidth, kHeight, shown)) {
    EntitySet found;
    index.Query(shown, found);
    state.counters["visited"] = static_cast<double>(found.Count());
  }
}

// The plain walk: every entity, one thread.
void BM_GLDrawALL(benchmark::State& state) {
  Redraw(state, FullView(), false);
}

// The window's redraw of the whole drawing.
void BM_Redraw(benchmark::State& state) {
  Redraw(state, FullView(), true);
}

// The window's redraw zoomed in on a hundredth of the drawing.
void BM_RedrawZoomed(benchmark::State& state) {
  Redraw(state, ZoomedView(10), true);
}

// The same geometry in cairo's device space (y down), in the same colours, pixel centres at
// half units so that aliased one-pixel lines fall on the pixels ours draws.
class CairoPainter {
 public:
  CairoPainter(cairo_t* cr, const TgraAttribute& attr) : cr_(cr), attr_(attr) {}

  void Colour(int col) {
    const uint32_t c = attr_.GetAttrColcol(col);
    cairo_set_source_rgb(cr_, (c & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0,
                         (c >> 16 & 0xFF) / 255.0);
  }
  static double X(double x) { return x + 0.5; }
  static double Y(double y) { return kHeight - y + 0.5; }

  void Draw(const TJGdata& doc) {
    for (const TEntSld3& e : doc.EntSld3) {
      Colour(e.att.Col);
      cairo_move_to(cr_, X(e.x1), Y(e.y1));
      cairo_line_to(cr_, X(e.x2), Y(e.y2));
      cairo_line_to(cr_, X(e.x3), Y(e.y3));
      cairo_close_path(cr_);
      cairo_fill(cr_);
    }
    for (const TEntSld4& e : doc.EntSld4) {
      Colour(e.att.Col);
      cairo_move_to(cr_, X(e.x1), Y(e.y1));
      cairo_line_to(cr_, X(e.x2), Y(e.y2));
      cairo_line_to(cr_, X(e.x3), Y(e.y3));
      cairo_line_to(cr_, X(e.x4), Y(e.y4));
      cairo_close_path(cr_);
      cairo_fill(cr_);
    }
    for (const TEntLine& e : doc.EntLine) {
      Colour(e.att.Col);
      cairo_move_to(cr_, X(e.x1), Y(e.y1));
      cairo_line_to(cr_, X(e.x2), Y(e.y2));
      cairo_stroke(cr_);
    }
    for (const TEntCircle& e : doc.EntCirc) {
      Colour(e.att.Col);
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, X(e.cx), Y(e.cy), e.cr, 0, 2 * kPi);
      cairo_stroke(cr_);
    }
    // Anticlockwise with y up is clockwise with y down.
    for (const TEntArc& e : doc.EntArc) {
      Colour(e.att.Col);
      cairo_new_sub_path(cr_);
      cairo_arc_negative(cr_, X(e.cx), Y(e.cy), e.cr, -e.sa * kPi / 180, -e.ea * kPi / 180);
      cairo_stroke(cr_);
    }
    for (const TEntPnt& e : doc.EntPnt) {
      Colour(e.att.Col);
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, X(e.px), Y(e.py), 1, 0, 2 * kPi);
      cairo_stroke(cr_);
    }
  }

 private:
  cairo_t* cr_;
  const TgraAttribute& attr_;
};

// Cairo draws the drawing at the fitted view, or zoomed by zoom about the centre as ZoomedView
// has it (through cairo's own transform, its lines still a device pixel wide).
void Cairo(benchmark::State& state, double zoom) {
  const TJGdata& doc = Drawing(static_cast<int>(state.range(0)));
  TgraAttribute attr;
  SetUpStartAttributes(attr);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // The painter's device coordinates at the fitted view, taken to the zoomed view's pixels.
  const ViewState v = ZoomedView(zoom);
  cairo_matrix_t m;
  cairo_matrix_init(&m, zoom, 0, 0, zoom, 0.5 - zoom * (0.5 + v.ViewXmin),
                    0.5 + zoom * (v.ViewYmax - kHeight - 0.5));
  cairo_set_matrix(cr, &m);
  cairo_set_line_width(cr, 1 / zoom);
  CairoPainter painter(cr, attr);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    painter.Draw(doc);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
void BM_Cairo(benchmark::State& state) {
  Cairo(state, 1);
}
void BM_CairoZoomed(benchmark::State& state) {
  Cairo(state, 10);
}

// The same geometry with AGG's aliased primitives: lines and the chords of circles and arcs by
// its Bresenham outline renderer, solids by its scanline rasterizer with binary coverage, points
// as Bresenham circles of radius 1; y down as the surface keeps its rows.
class AggPainter {
 public:
  using PixelFormat = agg::pixfmt_rgba32;
  using Base = agg::renderer_base<PixelFormat>;

  AggPainter(Base& base, const TgraAttribute& attr)
      : primitives_(base), outline_(primitives_), solid_(base), attr_(attr) {
    // Binary coverage: a pixel is in when its centre is.
    rasterizer_.gamma(agg::gamma_threshold(0.5));
  }

  void Colour(int col) {
    const uint32_t c = attr_.GetAttrColcol(col);
    const agg::rgba8 colour(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    primitives_.line_color(colour);
    solid_.color(colour);
  }
  static double Y(double y) { return kHeight - y; }
  static int Sub(double v) {
    return agg::iround(v * static_cast<int>(agg::line_bresenham_interpolator::subpixel_scale));
  }

  template <typename Solid>
  void Fill(const Solid& e, std::initializer_list<std::pair<double, double>> corners) {
    Colour(e.att.Col);
    rasterizer_.reset();
    bool first = true;
    for (const auto& [x, y] : corners) {
      if (first) {
        rasterizer_.move_to_d(x, Y(y));
      } else {
        rasterizer_.line_to_d(x, Y(y));
      }
      first = false;
    }
    agg::render_scanlines(rasterizer_, scanline_, solid_);
  }

  void Draw(const TJGdata& doc) {
    for (const TEntSld3& e : doc.EntSld3)
      Fill(e, {{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}});
    for (const TEntSld4& e : doc.EntSld4)
      Fill(e, {{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}});
    for (const TEntLine& e : doc.EntLine) {
      Colour(e.att.Col);
      primitives_.line(Sub(e.x1), Sub(Y(e.y1)), Sub(e.x2), Sub(Y(e.y2)), true);
    }
    for (const TEntCircle& e : doc.EntCirc) {
      Colour(e.att.Col);
      agg::ellipse circle(e.cx, Y(e.cy), e.cr, e.cr);
      outline_.add_path(circle);
    }
    // Anticlockwise with y up is clockwise with y down.
    for (const TEntArc& e : doc.EntArc) {
      Colour(e.att.Col);
      agg::arc arc(e.cx, Y(e.cy), e.cr, e.cr, -e.sa * kPi / 180, -e.ea * kPi / 180, false);
      outline_.add_path(arc);
    }
    for (const TEntPnt& e : doc.EntPnt) {
      Colour(e.att.Col);
      primitives_.ellipse(agg::iround(e.px), agg::iround(Y(e.py)), 1, 1);
    }
  }

 private:
  agg::renderer_primitives<Base> primitives_;
  agg::rasterizer_outline<agg::renderer_primitives<Base>> outline_;
  agg::renderer_scanline_bin_solid<Base> solid_;
  agg::rasterizer_scanline_aa<> rasterizer_;
  agg::scanline_bin scanline_;
  const TgraAttribute& attr_;
};

void BM_Agg(benchmark::State& state) {
  const TJGdata& doc = Drawing(static_cast<int>(state.range(0)));
  TgraAttribute attr;
  SetUpStartAttributes(attr);
  std::vector<agg::int8u> pixels(size_t{kWidth} * kHeight * 4);
  agg::rendering_buffer buffer(pixels.data(), kWidth, kHeight, kWidth * 4);
  AggPainter::PixelFormat format(buffer);
  AggPainter::Base base(format);
  AggPainter painter(base, attr);
  for (auto _ : state) {
    base.clear(agg::rgba8(255, 255, 255));
    painter.Draw(doc);
    benchmark::DoNotOptimize(pixels.data());
  }
  // The share of pixels drawn on, to hold beside ours.
  size_t ink = 0;
  for (size_t k = 0; k < pixels.size(); k += 4)
    ink += pixels[k] != 255 || pixels[k + 1] != 255 || pixels[k + 2] != 255 ? 1 : 0;
  state.counters["ink"] = static_cast<double>(ink) / (kWidth * kHeight);
}

// Building the entity index of a drawing, as start-up does once it is read.
void BM_EntityIndexBuild(benchmark::State& state) {
  const TJGdata& doc = Drawing(static_cast<int>(state.range(0)));
  TgraAttribute attr;
  SetUpStartAttributes(attr);
  for (auto _ : state) {
    EntityIndex index;
    index.Build(doc, attr);
    benchmark::DoNotOptimize(index);
  }
}

BENCHMARK(BM_EntityIndexBuild)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLDrawALL)->Arg(140000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw)->Arg(140000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RedrawZoomed)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cairo)->Arg(140000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoZoomed)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Agg)->Arg(140000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vardo::bench::RunAndCompare(
      argc, argv,
      {{"BM_GLDrawALL/140000", "BM_Cairo/140000"},
       {"BM_GLDrawALL/1000000", "BM_Cairo/1000000"},
       {"BM_GLDrawALL/140000", "BM_Agg/140000"},
       {"BM_GLDrawALL/1000000", "BM_Agg/1000000"},
       {"BM_Redraw/140000/real_time", "BM_Cairo/140000"},
       {"BM_Redraw/1000000/real_time", "BM_Cairo/1000000"},
       {"BM_Redraw/140000/real_time", "BM_Agg/140000"},
       {"BM_Redraw/1000000/real_time", "BM_Agg/1000000"},
       {"BM_RedrawZoomed/1000000/real_time", "BM_Redraw/1000000/real_time"},
       {"BM_RedrawZoomed/1000000/real_time", "BM_CairoZoomed/1000000"}});
}
