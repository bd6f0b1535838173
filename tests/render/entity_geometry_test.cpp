// The descriptions of what each entity draws held to the pixels the renderer sets: random
// entities of every kind, each drawn alone, set no pixel outside their index box, and every
// pixel on the edge of what they draw in solid black lies on their outline shapes.
#include "render/entity_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "draw_one.h"
#include "render/entity_index.h"
#include "render/entity_outline.h"
#include "render/image.h"
#include "render/renderer.h"
#include "support/random_drawing.h"
#include "support/scene.h"

namespace vardo {
namespace {

constexpr uint32_t kBackground = 0x00ABCDEF;

struct ViewCase {
  int width, height;
  double scale, xmin, ymin;
};

// Views onto a random drawing of side 100 about the origin: whole, zoomed in on a part, far out.
constexpr ViewCase kViews[] = {{64, 48, 0.5, -64, -48},
                               {48, 40, 4, -3, 2},
                               {40, 30, 30, 0.25, -0.5},
                               {50, 50, 0.02, -1250, -1250}};

// Pixel positions of a drawing point, unrounded: the pixel (x, y) the renderer sets for a
// point lies within about half a pixel of it.
struct PixelPoint {
  double x, y;
};
PixelPoint ToPixel(const ViewState& v, const TGraph_Point& p) {
  return {(p.x - v.ViewXmin) * v.ViewScale, v.ViewHeight - (p.y - v.ViewYmin) * v.ViewScale};
}

// The pixels within reach of the shapes, found by walking each shape in steps of a quarter
// pixel over the part of it near the surface.
class NearShapes {
 public:
  NearShapes(const ViewState& view, int width, int height)
      : view_(view), width_(width), height_(height), near_(static_cast<size_t>(width * height)) {}

  // False when a shape is too long on the surface to walk (the caller then skips the entity).
  bool Mark(const OutlineShape& s, double reach) {
    if (s.kind == OutlineShape::Kind::Segment)
      return Walk(ToPixel(view_, s.p1), ToPixel(view_, s.p2), reach);
    const double radius = std::max(std::fabs(s.a), std::fabs(s.b)) * view_.ViewScale;
    const double steps = std::ceil(s.sweep * radius * 4) + 1;
    if (!(steps < 4e6)) return false;
    const int n = static_cast<int>(steps);
    const auto at = [&](int k) {
      const double t = s.start + s.sweep * k / n;
      const double p = s.a * std::cos(t), q = s.b * std::sin(t);
      return ToPixel(view_, {s.cx + std::cos(s.tilt) * p - std::sin(s.tilt) * q,
                             s.cy + std::sin(s.tilt) * p + std::cos(s.tilt) * q});
    };
    for (int k = 0; k <= n; ++k)
      Dot(at(k), reach + s.chord_gap * view_.ViewScale);
    return true;
  }

  bool Near(int x, int y) const { return near_[static_cast<size_t>(y * width_ + x)] != 0; }

 private:
  bool Walk(PixelPoint a, PixelPoint b, double reach) {
    // Only the part within a few pixels of the surface.
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y}, from[2] = {a.x, a.y};
    const double hi[2] = {width_ + 4.0, height_ + 4.0};
    for (int k = 0; k < 2; ++k) {
      if (d[k] == 0) {
        if (from[k] < -4 || from[k] > hi[k]) return true;
        continue;
      }
      double lo_t = (-4 - from[k]) / d[k], hi_t = (hi[k] - from[k]) / d[k];
      if (lo_t > hi_t) std::swap(lo_t, hi_t);
      t0 = std::max(t0, lo_t);
      t1 = std::min(t1, hi_t);
    }
    if (!(t0 <= t1)) return true;
    const double length = std::hypot(d[0], d[1]) * (t1 - t0);
    const double steps = std::ceil(length * 4) + 1;
    if (!(steps < 4e6)) return false;
    const int n = static_cast<int>(steps);
    for (int k = 0; k <= n; ++k) {
      const double t = t0 + (t1 - t0) * k / n;
      Dot({a.x + d[0] * t, a.y + d[1] * t}, reach);
    }
    return true;
  }

  void Dot(PixelPoint p, double reach) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const int r = static_cast<int>(std::ceil(reach));
    const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
    if (cx < -r - 1 || cy < -r - 1 || cx > width_ + r || cy > height_ + r) return;
    for (int y = std::max(cy - r, 0); y <= std::min(cy + r + 1, height_ - 1); ++y) {
      for (int x = std::max(cx - r, 0); x <= std::min(cx + r + 1, width_ - 1); ++x) {
        if (std::hypot(x - p.x, y - p.y) <= reach) near_[static_cast<size_t>(y * width_ + x)] = 1;
      }
    }
  }

  const ViewState& view_;
  int width_, height_;
  std::vector<uint8_t> near_;
};

// The polygons an entity fills (with a brush that may leave a pattern of holes, so that a pixel
// inside is on the edge of the black without lying on the outline), in pixel positions.
std::vector<std::vector<PixelPoint>> FilledRings(const TJGdata& doc, const TgraAttribute& attr,
                                                 const ViewState& view, EntityTable table,
                                                 size_t i) {
  std::vector<std::vector<PixelPoint>> rings;
  const auto add = [&](const TGraph_Point* p, size_t n) {
    std::vector<PixelPoint>& ring = rings.emplace_back();
    for (size_t k = 0; k < n; ++k)
      ring.push_back(ToPixel(view, p[k]));
  };
  VisitTable(doc, table, [&](const auto& entities) {
    using Entity = std::decay_t<decltype(entities[0])>;
    const Entity& e = entities[i];
    if constexpr (std::is_same_v<Entity, TEntSld3> || std::is_same_v<Entity, TEntSld4>) {
      const DrawnRing ring = RingOf(doc, e);
      add(ring.p.data(), static_cast<size_t>(ring.n));
    } else if constexpr (std::is_same_v<Entity, TEntSldC> || std::is_same_v<Entity, TEntSldD>) {
      const DrawnSolidArc a = SolidArcOf(doc, e, table);
      std::vector<TGraph_Point> ring;
      SolidArcRing(a.kind, a.cx, a.cy, a.r, a.flat, a.tilt, a.start, a.sweep, a.extra, ring);
      add(ring.data(), ring.size());
    } else if constexpr (std::is_same_v<Entity, TEntPnt> || std::is_same_v<Entity, TEntMark>) {
      const MarkFigure f = FigureOf(doc, attr, view.ViewScale, e);
      for (int k = 0; k < f.count; ++k) {
        const MarkPart& part = f.parts[static_cast<size_t>(k)];
        if (part.kind == MarkPartKind::Polygon && part.brush == MarkBrush::Colour) {
          add(part.p.data(), static_cast<size_t>(part.n));
        }
      }
    }
  });
  return rings;
}

// Whether the pixel lies inside a ring (even-odd), or within a pixel and a half of it.
bool InsideAny(const std::vector<std::vector<PixelPoint>>& rings, int x, int y) {
  for (const std::vector<PixelPoint>& ring : rings) {
    bool inside = false;
    for (size_t k = 0, j = ring.size() - 1; k < ring.size(); j = k++) {
      const PixelPoint& a = ring[k];
      const PixelPoint& b = ring[j];
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
    if (inside) return true;
  }
  return false;
}

// The drawing rectangle of one pixel grown by the margin the index's callers add.
DrawRect PixelRect(const ViewState& v, int x, int y) {
  const double m = kEntityMarginPixels + 1;
  return {v.ViewXmin + (x - m) / v.ViewScale, v.ViewYmin + (v.ViewHeight - y - m) / v.ViewScale,
          v.ViewXmin + (x + m) / v.ViewScale, v.ViewYmin + (v.ViewHeight - y + m) / v.ViewScale};
}

TEST(EntityGeometry, EveryPixelSetLiesInTheEntitysBox) {
  const test::RandomTextServices text;
  size_t pixels = 0;
  for (uint32_t seed = 11; seed <= 14; ++seed) {
    std::mt19937 rng(seed);
    const TJGdata doc = test::RandomDrawing(rng, 300, 100);
    for (const ViewCase& v : kViews) {
      test::Scene scene(v.width, v.height, v.scale, v.xmin, v.ymin);
      Graphics g(scene.canvas, scene.view, scene.attr, text.services);
      EntityIndex index;
      index.Build(doc, scene.attr);
      for (int t = 0; t < kEntityTables; ++t) {
        const EntityTable table = static_cast<EntityTable>(t);
        for (size_t i = 0; i < TableSize(doc, table); ++i) {
          scene.surface.Fill(kBackground);
          // XOR shows every pixel an entity touches, even one it sets back to the background.
          scene.canvas.pen().mode = i % 2 == 0 ? PenMode::Copy : PenMode::Xor;
          test::DrawOne(doc, g, table, i);
          for (int y = 0; y < v.height; ++y) {
            for (int x = 0; x < v.width; ++x) {
              if (scene.At(x, y) == kBackground) continue;
              ++pixels;
              EntitySet found;
              index.Query(PixelRect(scene.view, x, y), found);
              ASSERT_TRUE(found.Contains(table, i))
                  << "seed " << seed << " table " << t << " entity " << i << " scale " << v.scale
                  << " pixel " << x << "," << y;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(pixels, 10000u);
}

// In monochrome every line, curve, point, mark and black solid draws in black; a pixel on the
// edge of the black (one with a pixel of another colour beside it) lies within a pixel and a
// half of the entity's outline shapes, or of their chords' reach from the exact curve, unless
// it lies inside what the entity fills (a brush may leave holes there).
TEST(EntityGeometry, TheEdgeOfWhatIsDrawnBlackLiesOnTheOutline) {
  const test::RandomTextServices text;
  size_t edges = 0, shapes_checked = 0;
  for (uint32_t seed = 21; seed <= 26; ++seed) {
    std::mt19937 rng(seed);
    const TJGdata doc = test::RandomDrawing(rng, 300, 100);
    for (const ViewCase& v : kViews) {
      test::Scene scene(v.width, v.height, v.scale, v.xmin, v.ymin);
      scene.attr.SetPrintMode(true, 0, 0, 0);
      Graphics g(scene.canvas, scene.view, scene.attr, text.services);
      std::vector<OutlineShape> shapes;
      for (int t = 0; t < kEntityTables; ++t) {
        const EntityTable table = static_cast<EntityTable>(t);
        if (table == kTableText) continue;  // glyphs have no outline shapes
        for (size_t i = 0; i < TableSize(doc, table); ++i) {
          shapes.clear();
          AppendBlackOutline(doc, scene.attr, scene.view, table, i, shapes);
          if (shapes.empty()) continue;
          NearShapes near(scene.view, v.width, v.height);
          bool walked = true;
          for (const OutlineShape& s : shapes)
            walked = near.Mark(s, 1.5) && walked;
          if (!walked) continue;
          ++shapes_checked;
          scene.surface.Fill(Surface::kWhite);
          test::DrawOne(doc, g, table, i, false);
          const std::vector<std::vector<PixelPoint>> filled =
              FilledRings(doc, scene.attr, scene.view, table, i);
          const auto black = [&](int x, int y) { return scene.At(x, y) == 0x000000; };
          for (int y = 0; y < v.height; ++y) {
            for (int x = 0; x < v.width; ++x) {
              if (!black(x, y)) continue;
              const bool edge =
                  (x > 0 && !black(x - 1, y)) || (x + 1 < v.width && !black(x + 1, y)) ||
                  (y > 0 && !black(x, y - 1)) || (y + 1 < v.height && !black(x, y + 1));
              if (!edge || InsideAny(filled, x, y)) continue;
              ++edges;
              ASSERT_TRUE(near.Near(x, y)) << "seed " << seed << " table " << t << " entity " << i
                                           << " scale " << v.scale << " pixel " << x << "," << y;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(shapes_checked, 1000u);
  EXPECT_GT(edges, 6000u);
}

}  // namespace
}  // namespace vardo
