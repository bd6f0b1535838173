// The outline of a marked region laid on the drawing's lines: corners at the walls' crossings,
// whatever the pixels, and the sweep's pieces of it add up to the room.
#include "hatch/solid_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "document/model.h"
#include "hatch/region_boundary.h"
#include "hatch/solid_sweep.h"
#include "render/entity_index.h"
#include "render/renderer.h"
#include "support/scene.h"

namespace vardo {
namespace {

// A drawing shown in monochrome, its regions marked around drawing points.
struct Marked {
  Marked(const std::string& records, double scale) : scene(240, 200, scale, -7.3, -9.1) {
    doc.ReadTempBytes(records);
    scene.attr.SetPrintMode(true, 0, 0, 0);
    scene.g.GraClear(240, 200);
    GLDrawALL(doc, scene.g, {});
    index.Build(doc, scene.attr);
    grid.Refresh(doc, index, scene.attr, scene.view);
  }
  void Mark(double x, double y) {
    MarkRegion(scene.canvas, DrawToPixelX(scene.view, x), DrawToPixelY(scene.view, y));
  }
  // The boundaries of the marked pixels.
  PolyLines Boundaries() const {
    MarkRaster raster;
    raster.Resize(240, 200);
    for (int py = 0; py < 200; ++py) {
      for (int px = 0; px < 240; ++px)
        raster.Row(py)[px] =
            scene.surface.GetPixel(px, py) == 0xFF0000 ? kRasterMarked : kRasterWhite;
    }
    return MarkedBoundaries(raster);
  }

  test::Scene scene;
  TJGdata doc;
  EntityIndex index;
  OutlineGrid grid;
};

// The rings of the region around the drawing point (x, y) of a drawing shown in monochrome.
// When marked is given, it receives the surface as the marking left it.
std::vector<std::vector<HatchPoint>> RingsAround(const std::string& records, double scale, double x,
                                                 double y, Surface* marked = nullptr) {
  Marked drawing(records, scale);
  drawing.Mark(x, y);
  if (marked) *marked = drawing.scene.surface;
  return ExactRings(drawing.Boundaries(), drawing.scene.view, drawing.grid);
}

void ExpectSameRings(const std::vector<std::vector<HatchPoint>>& got,
                     const std::vector<std::vector<HatchPoint>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    ASSERT_EQ(got[k].size(), want[k].size()) << k;
    for (size_t i = 0; i < got[k].size(); ++i) {
      EXPECT_EQ(got[k][i].x, want[k][i].x) << k << ":" << i;
      EXPECT_EQ(got[k][i].y, want[k][i].y) << k << ":" << i;
    }
  }
}

double Area(const std::vector<std::vector<HatchPoint>>& rings) {
  double area = 0;
  for (const Trapezoid& t : SweepTrapezoids(rings))
    area += t.Area();
  return area;
}

const std::string kHead = "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc2\r\n";

// A slanted room (no side along a pixel row) and an L-shaped one: every corner of the ring is a
// crossing of two walls, exact, and the pieces' areas add up to the room's.
TEST(ExactRings, CornersAreTheWallsCrossings) {
  // A parallelogram: corners (10, 10), (110, 30), (120, 130), (20, 110).
  const std::vector<std::vector<HatchPoint>> slanted = RingsAround(
      kHead + "10 10 110 30\r\n110 30 120 130\r\n120 130 20 110\r\n20 110 10 10\r\n", 1.4, 60, 70);
  ASSERT_EQ(slanted.size(), 1u);
  ASSERT_EQ(slanted[0].size(), 4u);
  const HatchPoint corners[] = {{10, 10}, {110, 30}, {120, 130}, {20, 110}};
  for (const HatchPoint& c : corners) {
    double nearest = 1e9;
    for (const HatchPoint& p : slanted[0])
      nearest = std::min(nearest, std::hypot(p.x - c.x, p.y - c.y));
    EXPECT_LT(nearest, 1e-9) << c.x << "," << c.y;
  }
  // 100 x 100 less the cross product's half: the parallelogram's area is |a x b|.
  EXPECT_NEAR(Area(slanted), 100 * 100 - 20 * 10, 1e-9 * 1e4);

  const std::vector<std::vector<HatchPoint>> l =
      RingsAround(kHead +
                      "0 0 100 0\r\n100 0 100 40\r\n100 40 30 40\r\n30 40 30 90\r\n30 90 0 90\r\n"
                      "0 90 0 0\r\n",
                  1.7, 15, 20);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].size(), 6u);
  EXPECT_NEAR(Area(l), 100 * 40 + 30 * 50, 1e-9 * 1e4);
  EXPECT_LE(SweepTrapezoids(l).size(), 3u);
}

// Where no line bounds the region (here the window's top edge cuts the room) the ring keeps the
// traced pixels, a straight run of them as one edge (here along the top row, meeting the two
// walls on their lines); its corners on the walls stay exact.
TEST(ExactRings, WhereNoLineBoundsTheRegionTheRingKeepsThePixels) {
  const std::vector<std::vector<HatchPoint>> cut = RingsAround(
      kHead + "10 10 110 30\r\n110 30 120 130\r\n120 130 20 110\r\n20 110 10 10\r\n", 1.5, 60, 70);
  ASSERT_EQ(cut.size(), 1u);
  // The top row's pixels reach half a pixel above the view's top, where their centres lie.
  const double top = -9.1 + 200 / 1.5 + 0.5 / 1.5;
  int exact = 0;
  for (const HatchPoint& p : cut[0]) {
    EXPECT_LE(p.y, top + 1e-9);
    for (const HatchPoint& c : {HatchPoint{10, 10}, HatchPoint{110, 30}, HatchPoint{20, 110}})
      exact += std::hypot(p.x - c.x, p.y - c.y) < 1e-9;
  }
  EXPECT_EQ(exact, 3);
  ASSERT_EQ(cut[0].size(), 5u);
  int on_top_row = 0;
  for (const HatchPoint& p : cut[0])
    on_top_row += std::fabs(p.y - top) < 1e-9;
  EXPECT_EQ(on_top_row, 2);
}

// How many of the pieces hold (x, y).
int PiecesAt(const std::vector<Trapezoid>& pieces, double x, double y) {
  int in = 0;
  for (const Trapezoid& t : pieces) {
    if (y < t.y0 || y > t.y1) continue;
    const double f = (y - t.y0) / (t.y1 - t.y0);
    in += x >= t.xl0 + (t.xl1 - t.xl0) * f && x <= t.xr0 + (t.xr1 - t.xr0) * f;
  }
  return in;
}

// Round walls are followed by chords within half a pixel, on the region's side: a round room's
// ring lies inside its circle, a round column's ring outside it. Samples of the region farther
// than the chord tolerance from every wall lie in exactly one piece; samples in a column or
// outside the room in none.
TEST(ExactRings, CurvesAreFollowedByChordsOnTheRegionsSide) {
  const double scale = 1.4, tolerance = kChordPixels / scale;
  const std::vector<std::vector<HatchPoint>> round =
      RingsAround(kHead + "ci 75 62 55\r\n", scale, 60, 70);
  ASSERT_EQ(round.size(), 1u);
  EXPECT_GT(round[0].size(), 16u);
  for (const HatchPoint& p : round[0]) {
    const double r = std::hypot(p.x - 75, p.y - 62);
    EXPECT_LE(r, 55 + 1e-9);
    EXPECT_GE(r, 55 - tolerance);
  }
  const double disc = std::numbers::pi * 55 * 55;
  EXPECT_LE(Area(round), disc);
  EXPECT_GE(Area(round), disc - 2 * std::numbers::pi * 55 * tolerance);

  // A room 0..150 x 0..120 with a square column and a round one, cut by no window edge.
  const std::string room = kHead +
                           "0 0 150 0\r\n150 0 150 120\r\n150 120 0 120\r\n0 120 0 0\r\n"
                           "60 50 80 50\r\n80 50 80 70\r\n80 70 60 70\r\n60 70 60 50\r\n"
                           "ci 110 40 12\r\n";
  const std::vector<std::vector<HatchPoint>> rings = RingsAround(room, 1.1, 20, 100);
  ASSERT_EQ(rings.size(), 3u);
  const double loose = kChordPixels / 1.1;
  int round_corners = 0;
  for (const std::vector<HatchPoint>& ring : rings) {
    for (const HatchPoint& p : ring) {
      const double r = std::hypot(p.x - 110, p.y - 40);
      if (r > 20) continue;
      ++round_corners;
      EXPECT_GE(r, 12 - 1e-9);
      EXPECT_LE(r, 12 + loose);
    }
  }
  EXPECT_GT(round_corners, 8);
  const std::vector<Trapezoid> pieces = SweepTrapezoids(rings);
  const double wanted = 150 * 120 - 20 * 20 - std::numbers::pi * 12 * 12;
  EXPECT_LE(Area(rings), wanted + 1e-9 * wanted);
  EXPECT_GE(Area(rings), wanted - 2 * std::numbers::pi * 12 * loose);
  for (double y = -5.25; y < 125; y += 1.5) {
    for (double x = -5.25; x < 155; x += 1.5) {
      const bool outside = x < 0 || x > 150 || y < 0 || y > 120;
      const bool column =
          (x >= 60 && x <= 80 && y >= 50 && y <= 70) || std::hypot(x - 110, y - 40) <= 12;
      const bool clear = !outside && !column && std::hypot(x - 110, y - 40) > 12 + loose;
      if (outside || column) {
        EXPECT_EQ(PiecesAt(pieces, x, y), 0) << x << "," << y;
      } else if (clear) {
        EXPECT_EQ(PiecesAt(pieces, x, y), 1) << x << "," << y;
      }
    }
  }
}

// Rooms furnished more densely than the pixels can tell apart (a pixel a unit): the drawing's
// shapes lie within reach of pixels they do not bound, and where they do not bear the traced
// outline out the ring keeps the pixels. Every pixel the pieces cover lies within two of a
// marked one.
TEST(ExactRings, ShapesThatDoNotBearTheOutlineOutAreNotFollowed) {
  std::string records = kHead;
  const auto line = [&](double x1, double y1, double x2, double y2) {
    records += std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
               std::to_string(y2) + "\r\n";
  };
  const auto box = [&](double x1, double y1, double x2, double y2) {
    line(x1, y1, x2, y1);
    line(x2, y1, x2, y2);
    line(x2, y2, x1, y2);
    line(x1, y2, x1, y1);
  };
  for (int room = 0; room < 2; ++room) {
    const double x = 30 * room;
    box(x + 0.5, 0.5, x + 29.5, 29.5);
    records += "ci " + std::to_string(x + 3) + " 0.5 6 0 90 1 0\r\n";
    line(x + 3, 0.5, x + 3, 6.5);
    box(x + 16, 4, x + 26, 11);
    box(x + 18, 14, x + 27, 19);
    box(x + 10, 3, x + 13, 9);
    for (int k = 0; k < 6; ++k)
      records += "ci " + std::to_string(x + 17 + 2 * k) + " 12.5 0.7\r\n";
    for (int k = 0; k < 5; ++k)
      records += "pt " + std::to_string(x + 10 + k) + " 11\r\n";
  }
  for (const HatchPoint& click : {HatchPoint{6, 17}, HatchPoint{36, 17}, HatchPoint{20, 25}}) {
    Surface marked;
    const std::vector<std::vector<HatchPoint>> rings =
        RingsAround(records, 1.0, click.x, click.y, &marked);
    ASSERT_FALSE(rings.empty());
    const std::vector<Trapezoid> pieces = SweepTrapezoids(rings);
    int covered = 0;
    for (int py = 0; py < marked.Height(); ++py) {
      for (int px = 0; px < marked.Width(); ++px) {
        const double dx = -7.3 + px + 0.5, dy = -9.1 + 200 - py - 0.5;
        if (PiecesAt(pieces, dx, dy) == 0) continue;
        ++covered;
        bool near = false;
        for (int v = std::max(0, py - 2); v <= std::min(marked.Height() - 1, py + 2); ++v) {
          for (int u = std::max(0, px - 2); u <= std::min(marked.Width() - 1, px + 2); ++u)
            near = near || marked.GetPixel(u, v) == 0xFF0000;
        }
        EXPECT_TRUE(near) << click.x << "," << click.y << ": " << px << "," << py;
      }
    }
    EXPECT_GT(covered, 20);
  }
}

// Regions made ahead give the rings and pieces ExactRings and SweepTrapezoids make of the same
// boundaries, and the run takes them as they are (here on a grid that holds nothing, where it
// would keep the pixels). Rings are found only by the same points in the same view.
TEST(KnownRegions, RegionsMadeAheadGiveTheRunsRingsAndPieces) {
  // A slanted room with a round column, and a round room beside it.
  Marked drawing(kHead +
                     "10 10 110 30\r\n110 30 120 130\r\n120 130 20 110\r\n20 110 10 10\r\n"
                     "ci 60 70 12\r\nci 140 60 15\r\n",
                 1.4);
  drawing.Mark(40, 40);
  drawing.Mark(140, 60);
  const PolyLines boundaries = drawing.Boundaries();
  ASSERT_EQ(boundaries.size(), 3u);
  const ViewState& view = drawing.scene.view;
  const std::vector<std::vector<HatchPoint>> direct = ExactRings(boundaries, view, drawing.grid);
  const std::vector<Trapezoid> pieces = SweepTrapezoids(direct);

  // The slanted room and its column (found below the column), then the round room (found
  // second from the top), made twice.
  for (const TPolyField& p : boundaries[1].p)
    ASSERT_GT(p.x, 180);
  KnownRegions known;
  for (const PolyLines& region : {PolyLines{boundaries[0], boundaries[2]}, PolyLines{boundaries[1]},
                                  PolyLines{boundaries[1]}}) {
    known.Make(region, drawing.grid);
  }
  EXPECT_EQ(known.Size(), 3u);
  ASSERT_NE(known.Pieces(view), nullptr);
  EXPECT_EQ(known.Pieces(view)->Size(), 2u);
  const OutlineGrid empty;
  const std::vector<std::vector<HatchPoint>> ahead = ExactRings(boundaries, view, empty, &known);
  ExpectSameRings(ahead, direct);
  ASSERT_FALSE(HasFailure());
  // Without them the empty grid gives the pixels' corners.
  EXPECT_GT(ExactRings(boundaries, view, empty)[0].size(), direct[0].size());
  const std::vector<Trapezoid> known_pieces = SweepTrapezoids(ahead, known.Pieces(view));
  ASSERT_EQ(known_pieces.size(), pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    EXPECT_EQ(known_pieces[k].y0, pieces[k].y0);
    EXPECT_EQ(known_pieces[k].y1, pieces[k].y1);
    EXPECT_EQ(known_pieces[k].xl0, pieces[k].xl0);
    EXPECT_EQ(known_pieces[k].xr1, pieces[k].xr1);
  }

  TPolyLineField moved = boundaries[0];
  for (TPolyField& p : moved.p)
    ++p.x;
  EXPECT_EQ(known.Ring(moved, view), nullptr);
  ViewState shifted = view;
  shifted.ViewXmin += 1e-9;
  EXPECT_EQ(known.Ring(boundaries[0], shifted), nullptr);
  EXPECT_EQ(known.Pieces(shifted), nullptr);
  EXPECT_NE(known.Ring(boundaries[0], view), nullptr);
}

}  // namespace
}  // namespace vardo
