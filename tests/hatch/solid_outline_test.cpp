// The outline of a marked region laid on the drawing's lines: corners at the walls' crossings,
// whatever the pixels, and the sweep's pieces of it add up to the room.
#include "hatch/solid_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/model.h"
#include "hatch/solid_sweep.h"
#include "render/entity_index.h"
#include "render/renderer.h"
#include "support/scene.h"

namespace vardo {
namespace {

// The rings of the region around the drawing point (x, y) of a drawing shown in monochrome.
std::vector<std::vector<HatchPoint>> RingsAround(const std::string& records, double scale, double x,
                                                 double y) {
  test::Scene scene(240, 200, scale, -7.3, -9.1);
  TJGdata doc;
  doc.ReadTempBytes(records);
  scene.attr.SetPrintMode(true, 0, 0, 0);
  scene.g.GraClear(240, 200);
  GLDrawALL(doc, scene.g, {});
  EntityIndex index;
  index.Build(doc, scene.attr);
  MarkRegion(scene.canvas, DrawToPixelX(scene.view, x), DrawToPixelY(scene.view, y));
  ScanInterior(scene.surface, {});
  PolyLines contours;
  TraceEdges(scene.surface, contours, {});
  OutlineGrid grid;
  grid.Refresh(doc, index, scene.attr, scene.view);
  return ExactRings(contours, scene.view, grid);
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
// traced pixels; its corners on the walls stay exact.
TEST(ExactRings, WhereNoLineBoundsTheRegionTheRingKeepsThePixels) {
  const std::vector<std::vector<HatchPoint>> cut = RingsAround(
      kHead + "10 10 110 30\r\n110 30 120 130\r\n120 130 20 110\r\n20 110 10 10\r\n", 1.5, 60, 70);
  ASSERT_EQ(cut.size(), 1u);
  const double top = -9.1 + 200 / 1.5;
  int exact = 0;
  for (const HatchPoint& p : cut[0]) {
    EXPECT_LE(p.y, top);
    for (const HatchPoint& c : {HatchPoint{10, 10}, HatchPoint{110, 30}, HatchPoint{20, 110}})
      exact += std::hypot(p.x - c.x, p.y - c.y) < 1e-9;
  }
  EXPECT_EQ(exact, 3);
  EXPECT_GT(cut[0].size(), 5u);
}

}  // namespace
}  // namespace vardo
