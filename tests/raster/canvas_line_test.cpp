// Lines and pens: the end-pixel rule, Bresenham's choices, dash patterns, wide round pens, XOR,
// and exact clipping at any coordinate.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "raster/canvas.h"
#include "support/picture.h"

namespace vardo {
namespace {

using test::FromRows;
using test::kBlack;
using test::kRed;
using test::kWhite;
using test::Picture;
using test::Rows;

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::string picture;
};

// LineTo sets every pixel of the path but the last. The horizontal case from x = 0 to 7 sets x = 0
// .. 6, and the zero-length case sets nothing at all.
TEST(CanvasLine, OnePixelLinesLeaveOutTheEndPixel) {
  const LineCase cases[] = {
      {"horizontal", 0, 0, 7, 0,
       Rows({"#######.", "........", "........", "........", "........", "........"})},
      {"shallow", 1, 1, 7, 4,
       Rows({"........", ".##.....", "...##...", ".....##.", "........", "........"})},
      // Halfway cases round towards the start, so the reverse line takes other pixels.
      {"shallow reversed", 7, 4, 1, 1,
       Rows({"........", "........", "..##....", "....##..", "......##", "........"})},
      {"steep", 2, 0, 4, 5,
       Rows({"..#.....", "..#.....", "...#....", "...#....", "....#...", "........"})},
      {"diagonal up", 0, 5, 5, 0,
       Rows({"........", "....#...", "...#....", "..#.....", ".#......", "#......."})},
      {"vertical up", 6, 5, 6, 0,
       Rows({"........", "......#.", "......#.", "......#.", "......#.", "......#."})},
      {"zero length", 3, 3, 3, 3,
       Rows({"........", "........", "........", "........", "........", "........"})},
  };
  // Each case gets a fresh surface and canvas, so neither pixels nor the pen position carry over
  // from the case before.
  for (const LineCase& c : cases) {
    Surface s(8, 6);
    Canvas canvas(s);
    canvas.MoveTo(c.x1, c.y1);
    canvas.LineTo(c.x2, c.y2);
    EXPECT_EQ(Picture(s), c.picture) << c.name;
    // The pen stands on (x2, y2) even though that pixel was left out, so a following LineTo starts
    // from the true end point.
    EXPECT_EQ(canvas.PenPos().X, c.x2);
    EXPECT_EQ(canvas.PenPos().Y, c.y2);
  }
}

// Differences such as INT32_MAX - INT32_MIN = 4294967295 do not fit in an int, yet the pixels
// inside the 8 x 6 window must still be the ones the exact line crosses.
TEST(CanvasLine, ExtremeCoordinatesSetThePixelsTheLineReallyCrosses) {
  const int lo = INT32_MIN;
  const int hi = INT32_MAX;
  const LineCase cases[] = {
      // Reaches row 1 halfway along, exactly at x = 0.
      {"full width, one row of rise", lo, 0, hi, 1,
       Rows({"........", "########", "........", "........", "........", "........"})},
      {"full diagonal", hi, hi, lo, lo,
       Rows({"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#.."})},
      {"full height", 3, lo, 3, hi,
       Rows({"...#....", "...#....", "...#....", "...#....", "...#....", "...#...."})},
      // The same pixels as the short line from (0, 0) to (8, 4) through the same points.
      {"slope one half through the origin", -(1 << 30), -(1 << 29), 1 << 30, 1 << 29,
       Rows({"##......", "..##....", "....##..", "......##", "........", "........"})},
      {"short line of the same slope", 0, 0, 8, 4,
       Rows({"##......", "..##....", "....##..", "......##", "........", "........"})},
      {"far away", lo, lo, lo + 5, hi,
       Rows({"........", "........", "........", "........", "........", "........"})},
  };
  // Only the window's pixels are checked here, not the pen position.
  for (const LineCase& c : cases) {
    Surface s(8, 6);
    Canvas canvas(s);
    canvas.MoveTo(c.x1, c.y1);
    canvas.LineTo(c.x2, c.y2);
    EXPECT_EQ(Picture(s), c.picture) << c.name;
  }
}

// Clipping must not move a pixel: a small surface shows exactly the window of a big one that
// holds the whole line.
TEST(CanvasLine, ClippedLinesMatchUnclippedOnes) {
  // Each run uses one width and style. Widths 0 to 4 cover thin lines and wide pens of odd and
  // even width, which spread unevenly about the path, as the two-pixel case of the wide-pen test
  // shows.
  struct PenCase {
    int width;
    PenStyle style;
  } pens[] = {{0, PenStyle::Solid},
              {1, PenStyle::DashDot},
              {2, PenStyle::Solid},
              {3, PenStyle::Solid},
              {4, PenStyle::Solid}};
  // A fixed seed gives the same 200 lines per pen on every run, so a failure can be reproduced.
  std::mt19937 random(12345);
  // Ends from -35 to 45 lie inside, beside and far outside the 12 x 9 small surface. Shifted by 40
  // they become 5 to 85, so on the 100 x 100 big surface even a four-pixel pen, reaching two
  // pixels past the path, is never clipped.
  std::uniform_int_distribution<int> coordinate(-35, 45);
  const int shift = 40;
  for (const PenCase& pen : pens) {
    for (int i = 0; i < 200; ++i) {
      const int x1 = coordinate(random), y1 = coordinate(random);
      const int x2 = coordinate(random), y2 = coordinate(random);
      Surface small(12, 9);
      Surface big(100, 100);
      Canvas a(small);
      Canvas b(big);
      // Both canvases take the same pen, so clipping is the only difference between them.
      for (Canvas* c : {&a, &b}) {
        c->pen() = {kBlack, pen.width, pen.style, PenMode::Copy};
      }
      a.MoveTo(x1, y1);
      a.LineTo(x2, y2);
      // The big line is the small one moved by shift on both axes, so small pixel (x, y)
      // corresponds to big pixel (x + 40, y + 40).
      b.MoveTo(x1 + shift, y1 + shift);
      b.LineTo(x2 + shift, y2 + shift);
      for (int y = 0; y < small.Height(); ++y) {
        for (int x = 0; x < small.Width(); ++x) {
          // ASSERT rather than EXPECT stops at the first mismatch, so one wrong line reports one
          // pixel instead of a flood of messages.
          ASSERT_EQ(small.GetPixel(x, y), big.GetPixel(x + shift, y + shift))
              << "pen " << pen.width << " line " << x1 << "," << y1 << " - " << x2 << "," << y2
              << " at " << x << "," << y;
        }
      }
    }
  }
}

// A band holds rows 40 .. 49 of a 100 x 100 surface: lines drawn on it set there what they set
// on the whole surface, whether they cross the band, end in it, pass it by or have no pixel.
TEST(CanvasLine, LinesOnABandSetTheRowsItHolds) {
  std::mt19937 random(99);
  // Ends from -20 to 120 fall above, inside and below rows 40 .. 49, and also beyond the 100-pixel
  // width. This covers lines that cross the band, end in it or miss it.
  std::uniform_int_distribution<int> coordinate(-20, 120);
  for (const int width : {0, 3}) {
    for (int i = 0; i < 300; ++i) {
      const int x1 = coordinate(random), y1 = coordinate(random);
      const int x2 = coordinate(random), y2 = coordinate(random);
      Surface whole(100, 100);
      Surface band;
      // The arguments give the full 100 x 100 size, the first row held (40) and the number of rows
      // (10). The test stops if the band cannot be set up.
      ASSERT_TRUE(band.ResizeBand(100, 100, 40, 10));
      for (Surface* s : {&whole, &band}) {
        Canvas c(*s);
        c.pen() = {kBlack, width, PenStyle::Solid, PenMode::Copy};
        // Each surface gets one line with its end pixel, then the other diagonal of the same box
        // without its end pixel, then a zero-length LineTo from where that diagonal ended.
        c.LineWithEnd(x1, y1, x2, y2);
        c.MoveTo(x2, y1);
        c.LineTo(x1, y2);
        c.LineTo(x1, y2);  // no pixel at all
      }
      // Only the ten rows the band holds are compared.
      for (int y = 40; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
          ASSERT_EQ(band.GetPixel(x, y), whole.GetPixel(x, y))
              << "line " << x1 << "," << y1 << " - " << x2 << "," << y2 << " at " << x << "," << y;
        }
      }
    }
  }
}

// The 24-pixel row starts red, so each 'r' in an expected row is a gap the pattern left untouched
// rather than painted. A dot is three pixels on and three off, a dash eighteen on and six off, and
// Clear sets nothing.
TEST(CanvasLine, DashPatternsLeaveTheirGapsUntouched) {
  struct StyleCase {
    PenStyle style;
    const char* row;
  } cases[] = {
      {PenStyle::Solid, "########################"},
      {PenStyle::Dash, "##################rrrrrr"},
      {PenStyle::Dot, "###rrr###rrr###rrr###rrr"},
      {PenStyle::DashDot, "#########rrrrrr###rrrrrr"},
      {PenStyle::DashDotDot, "#########rrr###rrr###rrr"},
      {PenStyle::Clear, "rrrrrrrrrrrrrrrrrrrrrrrr"},
  };
  for (const StyleCase& c : cases) {
    Surface s(24, 1, kRed);
    Canvas canvas(s);
    canvas.pen().style = c.style;
    canvas.MoveTo(0, 0);
    // LineTo to x = 24 sets x = 0 .. 23, the whole row, since the end pixel is left out.
    canvas.LineTo(24, 0);
    // The style is cast so a failing case prints it as a number.
    EXPECT_EQ(Picture(s), Rows({c.row})) << static_cast<int>(c.style);
  }
}

// Row 0 is drawn in two LineTo calls and keeps one unbroken dot pattern. Row 1 restarts at x = 4
// after MoveTo, so it reads "###rrr###rrr" from there instead of continuing the gap begun at x =
// 3.
TEST(CanvasLine, DashPatternRunsOnAcrossLineToAndRestartsAtMoveTo) {
  Surface s(16, 2, kRed);
  Canvas canvas(s);
  canvas.pen().style = PenStyle::Dot;
  canvas.MoveTo(0, 0);
  canvas.LineTo(4, 0);
  canvas.LineTo(16, 0);
  canvas.MoveTo(0, 1);
  canvas.LineTo(4, 1);
  canvas.MoveTo(4, 1);
  canvas.LineTo(16, 1);
  EXPECT_EQ(Picture(s), Rows({"###rrr###rrr###r", "###r###rrr###rrr"}));
}

// Three across, from x = 2 to 5 on row 2, covers rows 1 .. 3 and columns 1 .. 6, one pixel past
// each end, so the end pixel is drawn. Two across covers rows 1 .. 2 and columns 1 .. 5. A single
// point of width 4 gives a dot 2, 4, 4 and 2 pixels across. Clear hides a wide pen, but Dot does
// not.
TEST(CanvasLine, WidePensAreCentredWithRoundEndsAndAlwaysSolid) {
  struct WideCase {
    const char* name;
    int width;
    PenStyle style;
    int x1, y1, x2, y2;
    std::string picture;
  } cases[] = {
      {"three across, end included", 3, PenStyle::Solid, 2, 2, 5, 2,
       Rows({"........", ".######.", ".######.", ".######.", "........", "........"})},
      {"dotted style ignored", 3, PenStyle::Dot, 2, 2, 5, 2,
       Rows({"........", ".######.", ".######.", ".######.", "........", "........"})},
      {"two across, up and left of the path", 2, PenStyle::Solid, 2, 2, 5, 2,
       Rows({"........", ".#####..", ".#####..", "........", "........", "........"})},
      {"a round dot four across", 4, PenStyle::Solid, 3, 3, 3, 3,
       Rows({"........", "..##....", ".####...", ".####...", "..##....", "........"})},
      {"three across, from corner to corner of the plane", 3, PenStyle::Solid, INT32_MAX, INT32_MAX,
       INT32_MIN, INT32_MIN,
       Rows({"###.....", "####....", "#####...", ".#####..", "..#####.", "...#####"})},
      {"invisible", 3, PenStyle::Clear, 2, 2, 5, 2,
       Rows({"........", "........", "........", "........", "........", "........"})},
  };
  // Each case gets a fresh surface, with only the width and style changed from the default pen.
  for (const WideCase& c : cases) {
    Surface s(8, 6);
    Canvas canvas(s);
    canvas.pen().width = c.width;
    canvas.pen().style = c.style;
    canvas.MoveTo(c.x1, c.y1);
    canvas.LineTo(c.x2, c.y2);
    EXPECT_EQ(Picture(s), c.picture) << c.name;
  }
}

// Every pixel gets x * 0x25 + y * 0x3B00. Since 19 * 0x25 = 703 stays below 0x3B00, every pixel of
// the 10 x 8 and 20 x 20 surfaces used here holds a different value. A toggle on the wrong pixel
// or with the wrong colour therefore shows.
Surface Patterned(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      s.SetPixel(x, y, static_cast<uint32_t>(x * 0x25 + y * 0x3B00));
  }
  return s;
}

// One XOR drawing toggles exactly the pixels the same drawing covers in copy mode, each once;
// a second one restores the surface.
TEST(CanvasXor, TogglesEveryCoveredPixelOnceAndTwiceRestores) {
  // Each named drawing runs three times: once in copy mode to mark the pixels it covers, then
  // twice in XOR mode.
  struct Drawing {
    const char* name;
    void (*draw)(Canvas&);
  } drawings[] = {
      {"thin line",
       [](Canvas& c) {
         c.MoveTo(-3, 1);
         c.LineTo(9, 7);
       }},
      {"three-pixel line",
       [](Canvas& c) {
         // Each drawing sets its own width and brush, because the test resets pen and brush before
         // every run.
         c.pen().width = 3;
         c.MoveTo(1, 8);
         c.LineTo(8, 0);
       }},
      {"thin rectangle, solid brush",
       [](Canvas& c) {
         // The solid fill counts as covered too, so fill and outline together must toggle each
         // pixel exactly once.
         c.brush().style = BrushStyle::Solid;
         c.Rectangle(1, 1, 7, 6);
       }},
      {"three-pixel rubber band",
       [](Canvas& c) {
         c.pen().width = 3;
         c.Rectangle(1, 1, 9, 7);
       }},
      {"two-pixel polyline folding back on itself",
       [](Canvas& c) {
         c.pen().width = 2;
         // With a two-pixel pen, the last segment runs back from (8, 6) to (2, 1) over pixels the
         // earlier segments already cover, yet each of them must be toggled only once.
         const TPoint points[] = {{1, 1}, {8, 1}, {8, 6}, {2, 1}};
         c.Polyline(points);
       }},
  };
  // Any non-zero colour works, since XOR flips exactly the bits set in it.
  const uint32_t colour = 0x00C0FFEE;
  for (const Drawing& d : drawings) {
    Surface covered(10, 8);
    Canvas copy(covered);
    // Copy mode in black marks the covered pixels as kBlack. The clear brush keeps fills out,
    // except where a drawing asks for one.
    copy.pen().color = kBlack;
    copy.brush() = {kBlack, BrushStyle::Clear};
    d.draw(copy);

    const Surface before = Patterned(10, 8);
    Surface s = before;
    Canvas canvas(s);
    canvas.pen() = {colour, 0, PenStyle::Solid, PenMode::Xor};
    canvas.brush() = {colour, BrushStyle::Clear};
    d.draw(canvas);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 10; ++x) {
        const bool hit = covered.GetPixel(x, y) == kBlack;
        // A covered pixel must hold its old value XOR colour, and an uncovered one its old value.
        // A pixel toggled twice would read as uncovered and fail.
        EXPECT_EQ(s.GetPixel(x, y), before.GetPixel(x, y) ^ (hit ? colour : 0))
            << d.name << " at " << x << "," << y;
      }
    }
    // Pen and brush are reset as before the first XOR run, so the second run covers the same
    // pixels.
    canvas.pen() = {colour, 0, PenStyle::Solid, PenMode::Xor};
    canvas.brush() = {colour, BrushStyle::Clear};
    d.draw(canvas);
    // Two toggles of the same pixels cancel, so the surface must equal the pattern it started
    // from.
    EXPECT_EQ(s, before) << d.name;
  }
}

// A 3-pixel pen centred on the outline from (1, 1) to (9, 7) covers columns 0 .. 2 and 7 .. 9 and
// rows 0 .. 2 and 5 .. 7. The corners, where the sides overlap, must still show '#', i.e. toggled
// once. The second rectangle must then bring back the untouched surface.
TEST(CanvasXor, RubberBandWithAThreePixelPen) {
  Surface s(10, 8);
  Canvas canvas(s);
  canvas.pen() = {kWhite, 3, PenStyle::Solid, PenMode::Xor};
  canvas.brush().style = BrushStyle::Clear;
  canvas.Rectangle(1, 1, 9, 7);
  EXPECT_EQ(Picture(s), Rows({"##########", "##########", "##########", "###....###", "###....###",
                              "##########", "##########", "##########"}));
  canvas.Rectangle(1, 1, 9, 7);
  EXPECT_EQ(s, Surface(10, 8));
}

// The star's edges cross one another. EXPECT_NE makes sure the first drawing changed pixels before
// the second is checked to undo it.
TEST(CanvasXor, FilledSelfCrossingPolygonTwiceRestores) {
  const Surface before = Patterned(20, 20);
  Surface s = before;
  Canvas canvas(s);
  canvas.pen() = {0x00123456, 0, PenStyle::Solid, PenMode::Xor};
  canvas.brush() = {0x00654321, BrushStyle::DiagCross};
  const TPoint star[] = {{10, 1}, {15, 17}, {1, 7}, {19, 7}, {5, 17}};
  canvas.Polygon(star);
  EXPECT_NE(s, before);
  canvas.Polygon(star);
  EXPECT_EQ(s, before);
}

// SetPixel writes the value as given even with an XOR pen. GetPixel reads kOutside at (4, 0), one
// past the right edge, and at the far corner of the int range.
TEST(CanvasPixel, WritesAndReadsExactValuesWhateverThePenMode) {
  Surface s(4, 4, kWhite);
  Canvas canvas(s);
  canvas.pen().mode = PenMode::Xor;
  canvas.SetPixel(1, 2, 0x00FF0000);
  EXPECT_EQ(canvas.GetPixel(1, 2), 0x00FF0000u);
  EXPECT_EQ(canvas.GetPixel(4, 0), Surface::kOutside);
  EXPECT_EQ(canvas.GetPixel(INT32_MIN, INT32_MAX), Surface::kOutside);
}

// A 0 x 0 surface must take lines, shapes, flood fill and Draw and still be empty afterwards.
TEST(CanvasPixel, EmptySurfaceTakesEveryOperation) {
  Surface s;
  Canvas canvas(s);
  canvas.pen().width = 3;
  canvas.MoveTo(INT32_MIN, INT32_MIN);
  canvas.LineTo(INT32_MAX, INT32_MAX);
  canvas.pen().width = 0;
  canvas.LineTo(0, 0);
  canvas.Rectangle(0, 0, 5, 5);
  const TPoint points[] = {{0, 0}, {5, 0}, {0, 5}};
  canvas.Polygon(points);
  canvas.Polyline(points);
  canvas.FloodFill(0, 0, kBlack);
  canvas.Draw(0, 0, FromRows({"##"}));
  EXPECT_EQ(s.Width(), 0);
}

}  // namespace
}  // namespace vardo
