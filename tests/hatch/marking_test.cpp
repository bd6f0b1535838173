// The marking raster: its fill, and its picture of the drawing beyond and under the window.
#include "hatch/marking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "hatch/gap_fill.h"
#include "hatch/region_boundary.h"
#include "raster/canvas.h"
#include "render/renderer.h"
#include "support/random_drawing.h"

namespace vardo {
namespace {

// A raster from rows of '#' (black) and '.' (white).
MarkRaster FromRows(const std::vector<std::string>& rows) {
  MarkRaster r;
  r.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x)
      r.Row(y)[x] =
          rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? kRasterBlack : kRasterWhite;
  }
  return r;
}

std::string RowText(const MarkRaster& r, int y) {
  std::string s;
  for (int x = 0; x < r.Width(); ++x)
    s += ".#m+"[r.Row(y)[x]];
  return s;
}

// A closed room beside a room open to the right edge, and a diagonal wall: the fill is
// 4-connected, so pixels touching only at a corner bound it.
TEST(MarkRasterRegion, MarksClosedRegionsWholeAndRefusesOpenOnes) {
  const std::vector<std::string> rows = {
      "............", ".####.#####.", ".#..#.#.....", ".#..#.#..#..",
      ".####.#####.", ".....#......", "....#.#.....", "......#.....",
  };
  MarkRaster r = FromRows(rows);
  const MarkRaster before = r;
  RasterFill open = MarkRasterRegion(r, 8, 2);
  EXPECT_EQ(open.outcome, RasterFill::Outcome::Open);
  EXPECT_NE(open.edges & kEdgeRight, 0u);
  EXPECT_TRUE(open.spans.empty());
  EXPECT_EQ(r, before);

  RasterFill room = MarkRasterRegion(r, 2, 2);
  EXPECT_EQ(room.outcome, RasterFill::Outcome::Marked);
  EXPECT_EQ(room.edges, 0u);
  EXPECT_EQ(RowText(r, 2), ".#mm#.#.....");
  EXPECT_EQ(RowText(r, 3), ".#mm#.#..#..");
  size_t pixels = 0;
  for (const RasterSpan& s : room.spans)
    pixels += static_cast<size_t>(s.x1 - s.x0 + 1);
  EXPECT_EQ(pixels, 4u);
  // Marked already: nothing new.
  EXPECT_EQ(MarkRasterRegion(r, 3, 3).outcome, RasterFill::Outcome::Marked);
  EXPECT_TRUE(MarkRasterRegion(r, 3, 3).spans.empty());
  // The diagonal closes the pixel between its corners only for a 4-connected fill.
  MarkRaster corner = FromRows({"###", "#.#", "##."});
  EXPECT_EQ(MarkRasterRegion(corner, 1, 1).outcome, RasterFill::Outcome::Marked);
  EXPECT_EQ(MarkRasterRegion(r, 1, 1).outcome, RasterFill::Outcome::Black);
  EXPECT_EQ(MarkRasterRegion(r, -1, 3).outcome, RasterFill::Outcome::Outside);
  EXPECT_EQ(MarkRasterRegion(r, 12, 0).outcome, RasterFill::Outcome::Outside);
  r.ClearMarks();
  EXPECT_EQ(r, before);
}

// A room of walls one pixel wide (columns 3 .. 14, rows 3 .. 12) with white around it, and
// what the test adds: gaps (white pixels in a wall) and corridors (walls of their own).
struct Room {
  MarkRaster raster;
  explicit Room(int height = 18) {
    raster.Resize(20, height);
    Wall(3, 3, 14, 3);
    Wall(3, 12, 14, 12);
    Wall(3, 3, 3, 12);
    Wall(14, 3, 14, 12);
  }
  void Wall(int x0, int y0, int x1, int y1, uint8_t value = kRasterBlack) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x)
        raster.Row(y)[x] = value;
    }
  }
  bool Marked(int x, int y) const { return raster.GetPixel(x, y) == kRasterMarked; }
  bool Inside(int x, int y) const { return x > 3 && x < 14 && y > 3 && y < 12; }
};

// The tolerance closes a gap of three pixels from three on, not at two; the region is then the
// room, corners and all, with the gap's pixels on the wall's row, and nothing beyond the wall.
TEST(GapFill, ClosesGapsUpToTheToleranceAndKeepsTheRoomWhole) {
  for (const int tolerance : {0, 2, 3, 4, 6}) {
    Room room;
    room.Wall(8, 3, 10, 3, kRasterWhite);
    const MarkRaster before = room.raster;
    const RasterFill fill = MarkRasterRegion(room.raster, 5, 10, tolerance);
    if (tolerance < 3) {
      EXPECT_EQ(fill.outcome, RasterFill::Outcome::Open) << tolerance;
      EXPECT_EQ(room.raster, before) << tolerance;
      continue;
    }
    ASSERT_EQ(fill.outcome, RasterFill::Outcome::Marked) << tolerance;
    size_t spans = 0;
    for (const RasterSpan& s : fill.spans)
      spans += static_cast<size_t>(s.x1 - s.x0 + 1);
    size_t marked = 0;
    for (int y = 0; y < room.raster.Height(); ++y) {
      for (int x = 0; x < room.raster.Width(); ++x) {
        const bool gap = y == 3 && x >= 8 && x <= 10;
        EXPECT_EQ(room.Marked(x, y), room.Inside(x, y) || gap)
            << "tolerance " << tolerance << " pixel " << x << "," << y;
        marked += room.Marked(x, y);
      }
    }
    EXPECT_EQ(spans, marked);
    // Clicked next to the wall, where the grown black covers the pixel: the same region.
    Room again;
    again.Wall(8, 3, 10, 3, kRasterWhite);
    EXPECT_EQ(MarkRasterRegion(again.raster, 4, 4, tolerance).outcome, RasterFill::Outcome::Marked);
    EXPECT_EQ(again.raster, room.raster);
  }
  // A closed room marks the same with or without tolerance.
  Room closed, plain;
  MarkRasterRegion(closed.raster, 6, 6, 8);
  MarkRasterRegion(plain.raster, 6, 6);
  EXPECT_EQ(closed.raster, plain.raster);
}

// A corridor three pixels wide off the room (columns 8 .. 10, walls at 7 and 11) is no gap at
// a tolerance of four: a dead end belongs wholly to the room; a passage through to the open
// is shared at its middle, and nothing beyond it is marked.
TEST(GapFill, NarrowCorridorsOpeningIntoTheRegion) {
  Room dead_end(22);
  dead_end.Wall(8, 12, 10, 12, kRasterWhite);
  dead_end.Wall(7, 12, 7, 19);
  dead_end.Wall(11, 12, 11, 19);
  dead_end.Wall(7, 19, 11, 19);
  ASSERT_EQ(MarkRasterRegion(dead_end.raster, 5, 5, 4).outcome, RasterFill::Outcome::Marked);
  for (int y = 0; y < dead_end.raster.Height(); ++y) {
    for (int x = 0; x < dead_end.raster.Width(); ++x) {
      const bool corridor = x >= 8 && x <= 10 && y >= 12 && y <= 18;
      EXPECT_EQ(dead_end.Marked(x, y), dead_end.Inside(x, y) || corridor) << x << "," << y;
    }
  }

  Room passage(22);
  passage.Wall(8, 12, 10, 12, kRasterWhite);
  passage.Wall(7, 12, 7, 18);
  passage.Wall(11, 12, 11, 18);
  ASSERT_EQ(MarkRasterRegion(passage.raster, 5, 5, 4).outcome, RasterFill::Outcome::Marked);
  int corridor_rows = 0;
  for (int y = 0; y < passage.raster.Height(); ++y) {
    for (int x = 0; x < passage.raster.Width(); ++x) {
      const bool corridor = x >= 8 && x <= 10 && y >= 12 && y <= 18;
      if (!corridor) {
        EXPECT_EQ(passage.Marked(x, y), passage.Inside(x, y)) << x << "," << y;
      }
    }
    corridor_rows += y >= 12 && passage.Marked(9, y);
  }
  EXPECT_GE(corridor_rows, 2);
  EXPECT_LE(corridor_rows, 5);
  EXPECT_FALSE(passage.Marked(9, 18));
}

// Where the raster reaches past the window it is the drawing in the raster's own view, drawn a
// band at a time exactly as one drawing of the whole raster, whether drawn at once or grown a
// side at a time; under the window it is what the window shows, pixel for pixel. Random drawings of
// every entity kind, at several views.
TEST(Marking, TheRasterIsTheMonochromeDrawingBeyondAndUnderTheWindow) {
  const test::RandomTextServices text;
  struct ViewCase {
    int width, height;
    double zoom, cx, cy;  // the scale times the fitted one, and the window's centre
  };
  const ViewCase views[] = {{200, 150, 1, 0, 0}, {160, 120, 3, 20, -15}, {240, 100, 7, -40, 30}};
  size_t black_beyond = 0;
  for (uint32_t seed = 21; seed <= 23; ++seed) {
    std::mt19937 rng(seed);
    const TJGdata doc = test::RandomDrawing(rng, 200, 100);
    TgraAttribute mono;
    SetUpStartAttributes(mono);
    mono.SetPrintMode(true, 0, 0, 0);
    EntityIndex index;
    index.Build(doc, mono);
    for (const ViewCase& c : views) {
      ViewState view;
      view.ViewWidth = c.width;
      view.ViewHeight = c.height;
      view.ExtXmin = view.ExtYmin = -60;
      view.ExtXmax = view.ExtYmax = 60;
      view.ViewScale = c.zoom * c.height / 120.0;
      view.ViewXmin = c.cx - c.width / 2.0 / view.ViewScale;
      view.ViewXmax = c.cx + c.width / 2.0 / view.ViewScale;
      view.ViewYmin = c.cy - c.height / 2.0 / view.ViewScale;
      view.ViewYmax = c.cy + c.height / 2.0 / view.ViewScale;
      const MarkingPicture picture{&doc, &index, &mono, text.services, nullptr};
      Marking marking;
      ASSERT_TRUE(marking.Draw(picture, view, true));
      const MarkRaster& r = marking.Raster();
      // Grown a side at a time from the window to all it reaches, the raster is the same.
      Marking grown;
      ASSERT_TRUE(grown.Draw(picture, view));
      ASSERT_EQ(grown.Raster().Width(), c.width);
      for (int side = 0, idle = 0; idle < 4; ++side)
        idle = grown.Grow(picture, 1u << (side % 4)) ? 0 : idle + 1;
      EXPECT_EQ(grown.Left(), marking.Left());
      EXPECT_EQ(grown.Top(), marking.Top());
      EXPECT_TRUE(grown.Raster() == r) << "seed " << seed << " view " << c.zoom;
      ASSERT_LE(marking.Left(), 0);
      ASSERT_LE(marking.Top(), 0);
      ASSERT_GE(r.Width() + marking.Left(), c.width);
      ASSERT_GE(r.Height() + marking.Top(), c.height);

      Surface window(c.width, c.height);
      Canvas window_canvas(window);
      Graphics on_window(window_canvas, view, mono, text.services);
      GLDrawALL(doc, on_window, {});
      const ViewState whole_view = marking.RasterView(view);
      Surface whole(r.Width(), r.Height());
      Canvas whole_canvas(whole);
      Graphics on_whole(whole_canvas, whole_view, mono, text.services);
      GLDrawALL(doc, on_whole, {});
      for (int y = 0; y < r.Height(); ++y) {
        for (int x = 0; x < r.Width(); ++x) {
          const int sx = x + marking.Left(), sy = y + marking.Top();
          const bool under = window.Contains(sx, sy);
          const uint32_t pixel = under ? window.GetPixel(sx, sy) : whole.GetPixel(x, y);
          const uint8_t want = pixel == 0 ? kRasterBlack : kRasterWhite;
          ASSERT_EQ(r.Row(y)[x], want) << "seed " << seed << " view " << c.zoom << " pixel " << sx
                                       << "," << sy << (under ? " under" : " beyond");
          black_beyond += !under && want == kRasterBlack;
        }
      }
    }
  }
  EXPECT_GT(black_beyond, 1000u);
}

// The boundaries of each click's region, found on the region alone, are the ones a run finds on
// the frame it takes: with every mark under the window (the frame is the window) and with one
// beyond it (the frame is the part around the marks).
TEST(Marking, EachRegionsBoundariesAreTheOnesTheRunsFrameHolds) {
  TJGdata doc;
  // Two rooms under the window, one beyond its right edge, the middle one with a column.
  doc.ReadTempBytes(
      "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc2\r\n"
      "-40 -20 -5 -20\r\n-5 -20 -5 20\r\n-5 20 -40 20\r\n-40 20 -40 -20\r\n"
      "5 -20 40 -20\r\n40 -20 40 25\r\n40 25 5 25\r\n5 25 5 -20\r\n"
      "15 0 25 0\r\n25 0 25 8\r\n25 8 15 8\r\n15 8 15 0\r\n"
      "85 -20 99 -20\r\n99 -20 99 20\r\n99 20 85 20\r\n85 20 85 -20\r\n");
  const test::RandomTextServices text;
  TgraAttribute mono;
  SetUpStartAttributes(mono);
  mono.SetPrintMode(true, 0, 0, 0);
  EntityIndex index;
  index.Build(doc, mono);
  ViewState view;
  view.ViewWidth = 200;
  view.ViewHeight = 150;
  view.ExtXmin = view.ExtYmin = -100;
  view.ExtXmax = view.ExtYmax = 100;
  view.ViewScale = 150 / 120.0;
  view.ViewXmin = -80, view.ViewXmax = 80, view.ViewYmin = -60, view.ViewYmax = 60;
  const MarkingPicture picture{&doc, &index, &mono, text.services, nullptr};
  const auto first_point = [](const TPolyLineField& l, const TPolyLineField& m) {
    return std::pair(l.p[0].y, l.p[0].x) < std::pair(m.p[0].y, m.p[0].x);
  };
  for (const bool beyond : {false, true}) {
    Marking marking;
    ASSERT_TRUE(marking.Draw(picture, view, true));
    std::vector<std::vector<RasterSpan>> regions;
    std::vector<HatchPoint> clicks{{-20, 0}, {10, 0}};
    if (beyond) clicks.push_back({92, 0});
    for (const HatchPoint& p : clicks) {
      const RasterFill fill = marking.Click(p);
      ASSERT_EQ(fill.outcome, RasterFill::Outcome::Marked);
      regions.push_back(fill.spans);
    }
    PolyLines expected;
    for (const std::vector<RasterSpan>& spans : regions) {
      for (TPolyLineField& boundary : RegionBoundaries(marking.FrameSpans(spans, view)))
        expected.push_back(std::move(boundary));
    }
    const ViewState frame_view = marking.FrameView(view);
    const MarkingFrame frame = marking.TakeFrame(picture, view);
    EXPECT_EQ(SameWindow(frame_view, view), !beyond);
    EXPECT_TRUE(SameWindow(frame.view, frame_view));
    PolyLines found = MarkedBoundaries(frame.raster);
    ASSERT_EQ(found.size(), beyond ? 4u : 3u);
    std::sort(expected.begin(), expected.end(), first_point);
    std::sort(found.begin(), found.end(), first_point);
    ASSERT_EQ(expected.size(), found.size());
    for (size_t k = 0; k < found.size(); ++k)
      EXPECT_EQ(expected[k].p, found[k].p) << "beyond " << beyond << " ring " << k;
  }
}

}  // namespace
}  // namespace vardo
