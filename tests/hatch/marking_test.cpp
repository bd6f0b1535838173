// The marking raster: its fill, and its picture of the drawing beyond and under the window.
#include "hatch/marking.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// Where the raster reaches past the window it is the drawing in the raster's own view, drawn a
// band at a time exactly as one drawing of the whole raster, whether drawn at once or grown a
// side at a time; under the window it is what the window shows, pixel for pixel. Random drawings of every entity kind, at several views.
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

}  // namespace
}  // namespace vardo
