// The outlines made on a thread of their own: what a run gets is what making them in place gives,
// however the work was started, given up or overtaken by changes to the drawing or the view.
#include "hatch/outline_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "hatch/end_snap.h"
#include "hatch/region_boundary.h"
#include "support/random_drawing.h"
#include "support/scene.h"

namespace vardo {
namespace {

// Every cell's shapes, each as its defining numbers, in a fixed order.
using Shape = std::tuple<int, double, double, double, double, double, double>;
std::vector<std::vector<Shape>> Contents(const OutlineGrid& grid) {
  std::vector<std::vector<Shape>> cells;
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 0; c < grid.Columns(); ++c) {
      std::vector<Shape>& shapes = cells.emplace_back();
      grid.ForEachIn(
          c, r,
          [&](const TGraph_Point* e) {
            shapes.emplace_back(0, e[0].x, e[0].y, e[1].x, e[1].y, 0, 0);
          },
          [&](const OutlineGrid::Curve& s) {
            shapes.emplace_back(1, s.cx, s.cy, s.a, s.b, s.start, s.sweep);
          });
      std::sort(shapes.begin(), shapes.end());
    }
  }
  return cells;
}

// A random drawing of many entities in monochrome, its index built.
struct Fixture {
  explicit Fixture(uint32_t seed) : rng(seed), doc(test::RandomDrawing(rng, 3000, 100)) {
    scene.attr.SetPrintMode(true, 0, 0, 0);
    index.Build(doc, scene.attr);
  }
  // What making the grid in place for the whole view gives now.
  std::vector<std::vector<Shape>> Expected(const ViewState& view) {
    OutlineGrid grid;
    grid.Refresh(doc, index, scene.attr, view);
    return Contents(grid);
  }
  void AppendLines(int n) {
    std::uniform_real_distribution<double> unit(-50, 50);
    for (int i = 0; i < n; ++i)
      doc.A_Line(unit(rng), unit(rng), unit(rng), unit(rng));
    index.Update(doc, scene.attr);
  }

  std::mt19937 rng;
  TJGdata doc;
  test::Scene scene{400, 300, 4, -50, -37.5};
  EntityIndex index;
};

TEST(OutlineGrid, GivesUpWhenAskedAndIsMadeAfreshNext) {
  Fixture f(1);
  const std::vector<std::vector<Shape>> whole = f.Expected(f.scene.view);
  ASSERT_GT(whole.size(), 1000u);
  const std::atomic<bool> stop{true};
  OutlineGrid grid;
  grid.Refresh(f.doc, f.index, f.scene.attr, f.scene.view, &stop);
  EXPECT_EQ(grid.Columns() * grid.Rows(), 0);
  grid.Refresh(f.doc, f.index, f.scene.attr, f.scene.view);
  EXPECT_EQ(Contents(grid), whole);

  // Given up while taking the lines appended since, it is made afresh with them.
  f.AppendLines(20);
  grid.Refresh(f.doc, f.index, f.scene.attr, f.scene.view, &stop);
  EXPECT_EQ(grid.Columns() * grid.Rows(), 0);
  grid.Refresh(f.doc, f.index, f.scene.attr, f.scene.view);
  EXPECT_EQ(Contents(grid), f.Expected(f.scene.view));
}

TEST(OutlineWorker, ReadyGivesWhatMakingInPlaceGives) {
  Fixture f(2);
  const std::vector<std::vector<Shape>> whole = f.Expected(f.scene.view);
  OutlineWorker worker;
  // Asked again while under way for the same view: the work goes on.
  worker.Start(f.doc, f.index, f.scene.attr, f.scene.view);
  worker.Start(f.doc, f.index, f.scene.attr, f.scene.view);
  const OutlineWorker::Outcome threaded = worker.Ready(f.doc, f.index, f.scene.attr, f.scene.view);
  EXPECT_EQ(Contents(*threaded.grid), whole);
  EXPECT_TRUE(threaded.on_thread);
  // Nothing started since: the grid stands as it is, made in place by nobody.
  EXPECT_FALSE(worker.Ready(f.doc, f.index, f.scene.attr, f.scene.view).on_thread);

  // Started with the appended lines not yet seen by the index, then stopped for the index to
  // see them: ready with them.
  worker.Start(f.doc, f.index, f.scene.attr, f.scene.view);
  worker.Stop();
  f.AppendLines(200);
  const OutlineWorker::Outcome in_place = worker.Ready(f.doc, f.index, f.scene.attr, f.scene.view);
  EXPECT_EQ(Contents(*in_place.grid), f.Expected(f.scene.view));
  EXPECT_FALSE(in_place.on_thread);

  // Stopped as soon as started, over a whole drawing to make; then the view moves and the work
  // started for the old one is overtaken by the new one.
  OutlineWorker fresh;
  fresh.Start(f.doc, f.index, f.scene.attr, f.scene.view);
  fresh.Stop();
  ViewState moved = f.scene.view;
  moved.ViewXmin += 7.25;
  moved.ViewXmax += 7.25;
  fresh.Start(f.doc, f.index, f.scene.attr, f.scene.view);
  fresh.Start(f.doc, f.index, f.scene.attr, moved);
  const OutlineWorker::Outcome overtaken = fresh.Ready(f.doc, f.index, f.scene.attr, moved);
  EXPECT_EQ(Contents(*overtaken.grid), f.Expected(moved));
  EXPECT_TRUE(overtaken.on_thread);

  // A change of display while under way: ready for the display asked for last.
  TgraAttribute colours = f.scene.attr;
  colours.SetPrintMode(false, 0, 0, 0);
  fresh.Start(f.doc, f.index, f.scene.attr, moved);
  const OutlineWorker::Outcome recoloured = fresh.Ready(f.doc, f.index, colours, moved);
  EXPECT_FALSE(recoloured.on_thread);
  const std::vector<std::vector<Shape>> in_colour = Contents(*recoloured.grid);
  OutlineGrid direct;
  direct.Refresh(f.doc, f.index, colours, moved);
  EXPECT_EQ(in_colour, Contents(direct));
}

// A run that waits for the outlines gives them up when Esc is held, and gets them whole later.
TEST(OutlineWorker, ReadyGivesUpTheWorkWhenAskedToStop) {
  Fixture f(3);
  OutlineWorker worker;
  worker.Start(f.doc, f.index, f.scene.attr, f.scene.view);
  bool asked = false;
  const OutlineGrid* grid = worker
                                .Ready(f.doc, f.index, f.scene.attr, f.scene.view,
                                       [&] {
                                         asked = true;
                                         return true;
                                       })
                                .grid;
  // Asked only while the work was still under way; then it was given up.
  if (asked) {
    EXPECT_EQ(grid, nullptr);
  }
  EXPECT_EQ(Contents(*worker.Ready(f.doc, f.index, f.scene.attr, f.scene.view).grid),
            f.Expected(f.scene.view));
}

// Regions given with Start (their pixels) are made into rings on the thread once the grid
// stands, the same as ExactRings makes of their boundaries on the raster they are moved to; those
// given for a view the work no longer stands for, and what was made before the drawing changed, are
// not found.
TEST(OutlineWorker, MakesTheRingsOfTheBoundariesGivenOnItsThread) {
  Fixture f(4);
  // Three rooms marked, each given as its own rows' runs of a raster moved by (5, 3).
  MarkRaster raster;
  raster.Resize(400, 300);
  std::vector<RegionSpans> regions;
  for (const auto& [x0, y0, x1, y1] :
       {std::tuple{10, 10, 60, 40}, std::tuple{100, 50, 130, 200}, std::tuple{200, 20, 390, 90}}) {
    RegionSpans& region = regions.emplace_back(RegionSpans{{}, 5, 3});
    for (int y = y0; y < y1; ++y) {
      std::fill(raster.Row(y + 3) + x0 + 5, raster.Row(y + 3) + x1 + 5, kRasterMarked);
      region.spans.push_back({y, x0, x1 - 1});
    }
  }
  const PolyLines boundaries = MarkedBoundaries(raster);
  ASSERT_EQ(boundaries.size(), 3u);
  const ViewState& view = f.scene.view;
  const auto wait = [](const OutlineWorker& worker) {
    while (worker.Busy())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };

  ViewState moved = view;
  moved.ViewXmin += 7.25;
  moved.ViewXmax += 7.25;
  OutlineWorker worker;
  worker.Start(f.doc, f.index, f.scene.attr, moved, regions[0]);
  worker.Start(f.doc, f.index, f.scene.attr, view, regions[1]);
  worker.Start(f.doc, f.index, f.scene.attr, view, regions[2]);
  wait(worker);
  OutlineWorker::Outcome ready = worker.Ready(f.doc, f.index, f.scene.attr, view);
  ASSERT_NE(ready.known, nullptr);
  EXPECT_EQ(ready.known->Size(), 2u);
  EXPECT_EQ(ready.known->Ring(boundaries[0], view), nullptr);
  for (size_t k = 1; k < 3; ++k) {
    const std::vector<HatchPoint>* ring = ready.known->Ring(boundaries[k], view);
    ASSERT_NE(ring, nullptr);
    const std::vector<std::vector<HatchPoint>> direct =
        ExactRings({boundaries[k]}, view, *ready.grid);
    ASSERT_EQ(direct.size(), 1u);
    ASSERT_EQ(ring->size(), direct[0].size());
    for (size_t i = 0; i < ring->size(); ++i) {
      EXPECT_EQ((*ring)[i].x, direct[0][i].x);
      EXPECT_EQ((*ring)[i].y, direct[0][i].y);
    }
  }

  // The drawing changes: the grid is made again, and the rings with it.
  f.AppendLines(50);
  worker.Start(f.doc, f.index, f.scene.attr, view);
  wait(worker);
  ready = worker.Ready(f.doc, f.index, f.scene.attr, view);
  EXPECT_EQ(ready.known->Size(), 0u);
}

// A circle so large that it crosses the view as a straight line is filed only in the cells along
// that line, not in every cell its pieces' boxes meet; one too large to be placed on the cells
// at all is not filed.
TEST(OutlineGrid, AHugeCurveTakesOnlyTheCellsAlongItsStretchAcrossTheView) {
  for (const auto& [record, held] : {std::pair{"ci 707106.7811865 707106.7811865 1000000\n", true},
                                     std::pair{"ci 1e308 0 1e308\n", false}}) {
    TJGdata doc;
    doc.ReadTempBytes(std::string("bz\nlg0\nly0\nlc2\n") + record);
    test::Scene scene(400, 300, 4, -50, -37.5);
    scene.attr.SetPrintMode(true, 0, 0, 0);
    EntityIndex index;
    index.Build(doc, scene.attr);
    OutlineGrid grid;
    grid.Refresh(doc, index, scene.attr, scene.view);
    int cells = 0;
    for (int r = 0; r < grid.Rows(); ++r) {
      for (int c = 0; c < grid.Columns(); ++c) {
        bool curve = false;
        grid.ForEachIn(
            c, r, [](const TGraph_Point*) {}, [&](const OutlineGrid::Curve&) { curve = true; });
        cells += curve;
      }
    }
    if (held) {
      // The circle runs through the origin along the view's diagonal.
      EXPECT_GT(cells, grid.Rows());
      EXPECT_LT(cells, 4 * (grid.Columns() + grid.Rows())) << record;
      HatchPoint moved{};
      EXPECT_TRUE(EndSnap(grid, 1).MovedEnd({-0.3, 0}, 1, 0, 1, moved));
      EXPECT_NEAR(moved.x, 0, 1e-6);
    } else {
      EXPECT_EQ(cells, 0) << record;
    }
  }
}

}  // namespace
}  // namespace vardo
