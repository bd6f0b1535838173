// Primitives pixel by pixel: lines with both end pixels, boxes, polyline runs, polygons and the
// outline switch, ellipses, arcs, circular solids, and the pen and brush set-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "render/graphics.h"
#include "support/picture.h"
#include "support/scene.h"

namespace vardo {
namespace {

using test::InkOf;
using test::kBlack;
using test::kBlue;
using test::kWhite;
using test::Picture;
using test::Rows;
using test::Scene;

constexpr double kPi = std::numbers::pi;
// The picture of an untouched 8 x 6 scene: every pixel '.', the character the pictures use for the
// white background that GraClear also restores.
const std::string kBlank =
    Rows({"........", "........", "........", "........", "........", "........"});

// On the 8 x 6 scene the drawing point (x, y) is the pixel (x, 6 - y).
struct LineCase {
  const char* name;
  // End points in drawing units. A fractional point lands on the nearest pixel: (2.2, 2.2) becomes
  // (2.2, 6 - 2.2 = 3.8), which is pixel (2, 4) in the one-pixel case.
  double x1, y1, x2, y2;
  // The whole scene expected after this one line, row by row from the top.
  std::string picture;
};

TEST(GraLine, ClipsMapsAndCoversBothEndPixels) {
  // A line lying exactly on x = 0 leaves the scene blank. The clipped line from x = -10 covers
  // columns 0 to 5 inclusive on row 6 - 3 = 3. The line from (1, 1) to (4, 1) takes both columns 1
  // and 4. A line passing the window beyond a corner draws nothing, and so does one with a NaN
  // coordinate.
  const LineCase cases[] = {
      {"on the left edge of the window", 0, 1, 0, 5, kBlank},
      {"clipped at the left edge", -10, 3, 5, 3,
       Rows({"........", "........", "........", "######..", "........", "........"})},
      {"both ends in one pixel", 2.2, 2.2, 2.4, 2.3,
       Rows({"........", "........", "........", "........", "..#.....", "........"})},
      {"end pixel included", 1, 1, 4, 1,
       Rows({"........", "........", "........", "........", "........", ".####..."})},
      {"outside a corner", -2, 1, 1, -2, kBlank},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 2, 3, 3, kBlank},
  };
  for (const LineCase& c : cases) {
    // A fresh scene for each case, so no picture carries pixels from the case before.
    Scene scene(8, 6);
    scene.g.GraLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Picture(scene.surface), c.picture) << c.name;
  }
}

// In XOR mode the pixels along the line are combined with what lies underneath, but the last one
// is set to the pen colour outright. The expected picture shows '?' for the XOR result on columns
// 1 to 4 and 'b' on column 5.
TEST(GraLineXY, EndPixelTakesThePenColourEvenWhenXoring) {
  Scene scene(8, 2);
  // Code 0 is the solid style, as the table in PenAndBrush shows.
  scene.g.GraPen(kBlue, 0, 0);
  scene.g.GraXorMode();
  scene.g.GraLineXY(1, 1, 5, 1);
  EXPECT_EQ(Picture(scene.surface), Rows({"........", ".????b.."}));
  // The value behind one '?' is white combined with blue by XOR.
  EXPECT_EQ(scene.At(1, 1), kWhite ^ kBlue);
}

// Corners are integer pixels. A box 2 pixels wide becomes a vertical line at x1, and one 2 pixels
// high becomes a horizontal line at y1; each line covers both of its end pixels. A box that is
// both narrow and low draws nothing. A larger box leaves out its right and bottom edges: corners
// (1, 1) and (6, 5) give an outline over columns 1 to 5 and rows 1 to 4, which is 2 * 5 + 2 * 4 -
// 4 = 14 pixels.
TEST(GraBoxXY, ThinBoxesBecomeLinesAndTinyOnesNothing) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    // Bounding box of the non-white pixels as InkOf reports it; {} is the value expected when
    // nothing is drawn.
    test::InkBox ink;
    // Count of non-white pixels; the vertical line from y 10 to 40 inclusive has 31.
    int pixels;
  };
  const Case cases[] = {
      {"narrow: vertical line at the first corner", 10, 10, 12, 40, {false, 10, 10, 10, 40}, 31},
      {"narrow and low: nothing", 10, 10, 12, 11, {}, 0},
      {"low: horizontal line at the first corner", 1, 1, 6, 3, {false, 1, 1, 6, 1}, 6},
      {"rectangle without right and bottom edges", 1, 1, 6, 5, {false, 1, 1, 5, 4}, 14},
  };
  for (const Case& c : cases) {
    // 16 x 44 keeps every case, down to the line ending on row 40, inside the window.
    Scene scene(16, 44);
    scene.g.GraBoxXY(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(InkOf(scene.surface), c.ink) << c.name;
    // Counting every non-white pixel catches ink the bounding box cannot show, such as a filled
    // inside.
    int pixels = 0;
    for (int y = 0; y < 44; ++y) {
      for (int x = 0; x < 16; ++x)
        pixels += scene.At(x, y) != kWhite;
    }
    EXPECT_EQ(pixels, c.pixels) << c.name;
  }
}

// With both corners in the window the box is drawn on pixels without its right and bottom edges:
// corners (1, 1) and (5, 5) map to rows and columns 1 to 5, but the outline stops at row 4 and
// column 4. Once a corner lies outside, the box is clipped at the window as a polygon that keeps
// all its remaining edges, so row 5 and column 3 are drawn.
TEST(GraBox, CornersInsideGiveAPixelBoxCrossingOnesAClippedPolygon) {
  Scene inside(8, 6);
  // Brush code 1 fills solid blue inside the outline of the default black pen.
  inside.g.GraBrush(kBlue, 1);
  inside.g.GraBox(1, 1, 5, 5);
  EXPECT_EQ(Picture(inside.surface),
            Rows({"........", ".####...", ".#bb#...", ".#bb#...", ".####...", "........"}));

  Scene crossing(8, 6);
  crossing.g.GraBrush(kBlue, 1);
  crossing.g.GraBox(-3, 1, 3, 5);
  EXPECT_EQ(Picture(crossing.surface),
            Rows({"........", "####....", "bbb#....", "bbb#....", "bbb#....", "####...."}));
  // The clipped polygon path leaves the shared point list empty.
  EXPECT_TRUE(crossing.g.GraPts.empty());

  Scene beyond(8, 6);
  // A box entirely left of the window draws nothing.
  beyond.g.GraBox(-3, 1, -1, 5);
  EXPECT_EQ(Picture(beyond.surface), kBlank);
}

// Unlike GraLine, each run of segments inside the window leaves out its last pixel. In the first
// case the final point (6, 4) is pixel (6, 2), which stays blank. In the second, column 4 stops at
// row 1, where the segment leaves at the top. The run that comes back starts on row 0 in column 6,
// and its final point (6, 2) is the blank pixel (6, 4).
TEST(GraPolyline, RunsEndWhereSegmentsLeaveOrEnterTheWindow) {
  struct Case {
    const char* name;
    std::vector<TGraph_Point> points;
    std::string picture;
  };
  const Case cases[] = {
      {"enters, then one run of two segments",
       {{-3, 1}, {2, 1}, {2, 4}, {6, 4}},
       Rows({"........", "........", "..####..", "..#.....", "..#.....", "###....."})},
      {"leaves at the top and comes back",
       {{1, 1}, {4, 1}, {4, 9}, {6, 9}, {6, 2}},
       Rows({"......#.", "....#.#.", "....#.#.", "....#.#.", "....#...", ".####..."})},
      {"two points, the first left of the window",
       {{-2, 3}, {4, 3}},
       Rows({"........", "........", "........", "####....", "........", "........"})},
      {"one point", {{2, 2}}, kBlank},
      {"every point beyond the right edge", {{9, 1}, {12, 5}, {8, 3}}, kBlank},
  };
  for (const Case& c : cases) {
    Scene scene(8, 6);
    // GraPolyline takes its input from the member GraPts rather than from arguments, so the points
    // are set first.
    scene.g.GraPts = c.points;
    scene.g.GraPolyline();
    EXPECT_EQ(Picture(scene.surface), c.picture) << c.name;
    // GraPixPts must be empty again once GraPolyline returns.
    EXPECT_TRUE(scene.g.GraPixPts.empty()) << c.name;
  }
}

// The square from (1, 1) to (5, 5) is outlined on every side, rows and columns 1 to 5, unlike
// GraBox on pixels, which leaves out the right and bottom edges. The brush fills rows and columns
// 2 to 4. Fewer than three points, or every point outside the window, draw nothing.
TEST(GraPolygon, FillsWithTheBrushAndOutlinesWithThePen) {
  struct Case {
    const char* name;
    std::vector<TGraph_Point> points;
    std::string picture;
  };
  const Case cases[] = {
      {"square",
       {{1, 1}, {5, 1}, {5, 5}, {1, 5}},
       Rows({"........", ".#####..", ".#bbb#..", ".#bbb#..", ".#bbb#..", ".#####.."})},
      {"two points", {{1, 1}, {5, 5}}, kBlank},
      {"every point left of the window", {{-1, 1}, {-5, 1}, {-3, 5}}, kBlank},
  };
  for (const Case& c : cases) {
    Scene scene(8, 6);
    // The brush fills and the current pen draws the outline.
    scene.g.GraBrush(kBlue, 1);
    scene.g.GraPts = c.points;
    scene.g.GraPolygon();
    EXPECT_EQ(Picture(scene.surface), c.picture) << c.name;
    EXPECT_TRUE(scene.g.GraPixPts.empty()) << c.name;
  }
}

// Circles whose right-most point lies on pixel column 10 of a 20 x 20 view at 2000 pixels per
// unit: with radius 100 the first chord is about 17450 pixels long and the circle is outlined.
TEST(GraPolygon, AFirstEdgeOver10000PixelsGivesAnOutline) {
  struct Case {
    double r;
    // Expected colour at pixel (5, 10), five pixels inside the right-most point: white when only
    // an outline is drawn, black when the disc is filled.
    uint32_t inside;
  };
  for (const Case& c : {Case{100, kWhite}, Case{1, kBlack}}) {
    // The window starts at x = r - 0.005 and y = -0.005 at 2000 pixels per unit. The right-most
    // point (r, 0) therefore lands (r - (r - 0.005)) * 2000 = 10 pixels from the left and 0.005 *
    // 2000 = 10 pixels up from the bottom, whatever the radius.
    Scene scene(20, 20, 2000, c.r - 0.005, -0.005);
    scene.g.GraBrush(kBlack, 1);
    // A full turn over 2 pi with flatness 1, no tilt and the filled kind. For radius 1 the same
    // chord is a hundredth as long, about 175 pixels, and the disc is expected to be filled.
    scene.g.GraSolidArc(kSolidArcFilled, 0, 0, c.r, 1, 0, 0, 2 * kPi, 100);
    EXPECT_EQ(scene.At(5, 10), c.inside) << "radius " << c.r;
    // The right-most point itself is drawn for both radii.
    EXPECT_EQ(scene.At(10, 10), kBlack) << "radius " << c.r;
    EXPECT_EQ(scene.At(15, 10), kWhite) << "radius " << c.r;
    EXPECT_TRUE(scene.g.GraPts.empty());
  }
}

// A ring whose vertices lie 1e12 pixels away keeps its slopes on the surface: the band of slope
// 2 looks the same as one drawn from vertices only 200 pixels away.
TEST(GraPolygon, FarVerticesKeepTheirDirection) {
  // Draws a band one unit high whose long sides rise 2 units for each unit to the right, out to x
  // = 2 + far, and returns the picture of the 12 x 12 window. Only its start near (2, 2) falls
  // inside the window.
  auto band = [](double far) {
    auto scene = std::make_unique<Scene>(12, 12);
    scene->g.GraPen(kBlack, 5, 0);  // invisible: the outline would hide the thin band
    scene->g.GraBrush(kBlue, 1);
    scene->g.GraPts = {{2, 2}, {2, 3}, {2 + far, 3 + 2 * far}, {2 + far, 2 + 2 * far}};
    scene->g.GraPolygon();
    return Picture(scene->surface);
  };
  const std::string near = band(100);
  // The band must show some fill; otherwise the equalities below would also hold for two empty
  // pictures.
  EXPECT_NE(near.find('b'), std::string::npos);
  EXPECT_EQ(band(1e12), near);
  EXPECT_EQ(band(1e200), near);
}

struct ProbeCase {
  const char* name;
  // One of the kSolidArc kinds, or 102, for which the case expects nothing drawn.
  int kind;
  // Ratio of the second semi-axis to the radius; 1 gives a circular arc.
  double flat;
  // Read according to kind, as the cases use it. For the filled kind, 0 gives a sector, 5 the
  // segment beyond the chord and -1 the part between the arc and its tangents. For rings it is the
  // inner radius.
  double extra;
  // Drawing points probed: near the centre, halfway out on the diagonal, in the corner beyond
  // the arc.
  uint32_t centre, middle, corner;
};

// Quarter solids of radius 20 from angle 0 to pi/2 about the origin, on a 24 x 24 view whose
// lower-left corner is (-2, -2).
TEST(GraSolidArc, SectorSegmentCornerAndRings) {
  // The probe (3, 3) lies 4.2 from the centre and (13, 13) lies 18.4 out, both inside radius 20.
  // (18, 18) lies 25.5 out, beyond the arc but inside the tangents x = 20 and y = 20. The
  // segment's chord is x + y = 20, so (3, 3), with sum 6, stays white and (13, 13), with sum 26,
  // is filled. A ring of inner radius 10 likewise leaves (3, 3) white and fills (13, 13).
  const ProbeCase cases[] = {
      {"sector", kSolidArcFilled, 1, 0, kBlack, kBlack, kWhite},
      {"segment beyond the chord", kSolidArcFilled, 1, 5, kWhite, kBlack, kWhite},
      {"between arc and tangents", kSolidArcFilled, 1, -1, kWhite, kWhite, kBlack},
      {"open arc", kSolidArcOutline, 1, 0, kWhite, kWhite, kWhite},
      {"ring, inner radius 10", kSolidArcRing, 1, 10, kWhite, kBlack, kWhite},
      {"parallel ring, inner radius 10", kSolidArcRingParallel, 1, 10, kWhite, kBlack, kWhite},
      {"ring, inner radius 0", kSolidArcRingParallel, 1, 0, kBlack, kBlack, kWhite},
      {"unknown kind", 102, 1, 0, kWhite, kWhite, kWhite},
  };
  for (const ProbeCase& c : cases) {
    // 24 x 24 pixels at one pixel per unit with the lower-left corner at (-2, -2), so the whole
    // quarter of radius 20 fits.
    Scene scene(24, 24, 1, -2, -2);
    scene.g.GraBrush(kBlack, 1);
    scene.g.GraSolidArc(c.kind, 0, 0, 20, c.flat, 0, 0, kPi / 2, c.extra);
    // Pixel (X, Y) shows the drawing point (X - 2, 22 - Y).
    EXPECT_EQ(scene.At(5, 19), c.centre) << c.name;
    EXPECT_EQ(scene.At(15, 9), c.middle) << c.name;
    EXPECT_EQ(scene.At(20, 4), c.corner) << c.name;
    // GraPts is left empty for every kind, the unknown one included.
    EXPECT_TRUE(scene.g.GraPts.empty()) << c.name;
  }
}

// Flatness 0.5: the similar inner ellipse (semi-axes 10 and 5) leaves a hole around (3, 2); the
// parallel one (semi-axes 10 and 0) none.
TEST(GraSolidArc, InnerEllipsesOfTheTwoRingKinds) {
  // The outer semi-axes are 20 and 20 * 0.5 = 10. Pixel (5, 20) is the point (3, 2), which lies
  // inside the similar inner ellipse since (3 / 10)^2 + (2 / 5)^2 = 0.25 < 1; the plain ring
  // leaves it white. The parallel ring has no inner height and fills it. Pixel (15, 19) is (13,
  // 3): it lies inside the outer ellipse, since 0.4225 + 0.09 < 1, and outside both inner ones, so
  // both rings fill it.
  for (const int kind : {kSolidArcRing, kSolidArcRingParallel}) {
    Scene scene(24, 24, 1, -2, -2);
    scene.g.GraBrush(kBlack, 1);
    scene.g.GraSolidArc(kind, 0, 0, 20, 0.5, 0, 0, kPi / 2, 10);
    EXPECT_EQ(scene.At(5, 20), kind == kSolidArcRing ? kWhite : kBlack) << kind;
    EXPECT_EQ(scene.At(15, 19), kBlack) << kind;
  }
}

TEST(GraSolidArc, FullOutlineLeavesTheInsideAlone) {
  Scene scene(24, 24, 1, -12, -12);
  scene.g.GraBrush(kBlack, 1);
  // Start 0 with sweep 0 gives a whole turn, not an empty arc: pixels (20, 12) and (4, 12), the
  // points (8, 0) and (-8, 0), are both drawn. With the outline kind, extra 100 still leaves the
  // centre white.
  scene.g.GraSolidArc(kSolidArcOutline, 0, 0, 8, 1, 0, 0, 0, 100);
  EXPECT_EQ(scene.At(12, 12), kWhite);
  EXPECT_EQ(scene.At(20, 12), kBlack);
  EXPECT_EQ(scene.At(4, 12), kBlack);
}

// On the 24 x 24 view centred on the origin, the drawing point (x, y) is the pixel
// (x + 12, 12 - y).
TEST(GraEllipse, ChordsThroughTheAxisEnds) {
  struct Case {
    const char* name;
    // flat is the second semi-axis over the first, so 8 * 0.5 = 4; tilt turns the first axis, in
    // radians.
    double flat, tilt;
    std::vector<std::pair<int, int>> drawn, blank;
  };
  // The circle of radius 8 passes through (8, 0), (0, 8), (-8, 0) and (0, -8), while (4, 4), 5.7
  // from the centre, stays blank. Turned by pi / 2, the flat ellipse has its long axis upright
  // through (0, 8) and (0, -8) and its short one through (-4, 0) and (4, 0), so (8, 0) and (-8, 0)
  // stay blank.
  const Case cases[] = {
      {"circle", 1, 0, {{20, 12}, {12, 4}, {4, 12}, {12, 20}}, {{12, 12}, {16, 8}}},
      {"flat ellipse turned upright",
       0.5,
       kPi / 2,
       {{12, 4}, {8, 12}, {12, 20}, {16, 12}},
       {{20, 12}, {4, 12}}},
  };
  for (const Case& c : cases) {
    Scene scene(24, 24, 1, -12, -12);
    scene.g.GraEllipse(0, 0, 8, c.flat, c.tilt);
    for (auto [x, y] : c.drawn)
      EXPECT_EQ(scene.At(x, y), kBlack) << c.name << " at " << x << "," << y;
    for (auto [x, y] : c.blank)
      EXPECT_EQ(scene.At(x, y), kWhite) << c.name << " at " << x << "," << y;
  }
}

TEST(GraArc, RunsCounterClockwiseFromStartOverSweep) {
  Scene scene(24, 24, 1, -12, -12);
  // Radius 8 from angle 0 over pi / 2: the points (8, 0) and (0, 8) are drawn; (-8, 0) and (0,
  // -8), on the rest of the circle, are not.
  scene.g.GraArc(0, 0, 8, 1, 0, 0, kPi / 2);
  EXPECT_EQ(scene.At(20, 12), kBlack);
  EXPECT_EQ(scene.At(12, 4), kBlack);
  EXPECT_EQ(scene.At(4, 12), kWhite);
  EXPECT_EQ(scene.At(12, 20), kWhite);
}

TEST(PenAndBrush, StyleCodes) {
  // Indexed by pen code 0 to 6; code 6 is expected to give the solid style again.
  const PenStyle pens[] = {PenStyle::Solid,      PenStyle::Dash,  PenStyle::Dot,  PenStyle::DashDot,
                           PenStyle::DashDotDot, PenStyle::Clear, PenStyle::Solid};
  // Indexed by brush code 0 to 8; code 8 is expected to be clear, like code 0.
  const BrushStyle brushes[] = {BrushStyle::Clear,    BrushStyle::Solid,     BrushStyle::Horizontal,
                                BrushStyle::Vertical, BrushStyle::FDiagonal, BrushStyle::BDiagonal,
                                BrushStyle::Cross,    BrushStyle::DiagCross, BrushStyle::Clear};
  Scene scene(2, 2);
  for (int code = 0; code < 7; ++code) {
    // A solid brush is set first so that the check below sees GraPen itself turn it clear.
    scene.g.GraBrush(kBlue, 1);
    // The code picks the style from the table, and the third argument sets the width.
    scene.g.GraPen(kBlue, code, 2);
    EXPECT_EQ(scene.canvas.pen().style, pens[code]) << code;
    EXPECT_EQ(scene.canvas.pen().width, 2);
    EXPECT_EQ(scene.canvas.brush().style, BrushStyle::Clear) << "GraPen clears the brush";
  }
  for (int code = 0; code < 9; ++code) {
    scene.g.GraBrush(kBlue, code);
    EXPECT_EQ(scene.canvas.brush().style, brushes[code]) << code;
    EXPECT_EQ(scene.canvas.brush().color, kBlue);
  }
}

TEST(PenAndBrush, AttributePenIsOnePixelSolidOrDotted) {
  struct Case {
    int ltype;
    PenStyle style;
  };
  // In these cases line types 1 and 31 give a solid pen, and 0, 2, 9 and 32 a dotted one.
  const Case cases[] = {{1, PenStyle::Solid}, {31, PenStyle::Solid}, {2, PenStyle::Dot},
                        {0, PenStyle::Dot},   {9, PenStyle::Dot},    {32, PenStyle::Dot}};
  Scene scene(2, 2);
  for (const Case& c : cases) {
    scene.g.GraBrush(kBlue, 1);
    // Colour number 6 gives 0xFF0000. Whatever the last argument 0.5, the pen width is expected to
    // be 0, and the brush is left clear as GraPen leaves it.
    scene.g.GraAttrPen(0, 6, c.ltype, 0.5);
    EXPECT_EQ(scene.canvas.pen().style, c.style) << c.ltype;
    EXPECT_EQ(scene.canvas.pen().width, 0);
    EXPECT_EQ(scene.canvas.pen().color, 0xFF0000u);
    EXPECT_EQ(scene.canvas.brush().style, BrushStyle::Clear);
  }
}

TEST(PenAndBrush, AttributeColoursFollowMonochromeAndLayerState) {
  Scene scene(2, 2);
  // Colour number 8 gives 0x8000FF, and the last argument 1 gives a solid brush.
  scene.g.GraAttrBrush(5, 8, 1);
  EXPECT_EQ(scene.canvas.brush().color, 0x8000FFu);
  EXPECT_EQ(scene.canvas.brush().style, BrushStyle::Solid);
  // With -1 for both leading arguments there is no colour entry, and the brush falls back to the
  // background white.
  scene.g.GraAttrBrush(-1, -1, 1);
  EXPECT_EQ(scene.canvas.brush().color, 0xFFFFFFu) << "no colour entry: the background";

  // Monochrome print mode turns the pen black whatever the colour number.
  scene.attr.SetPrintMode(true, 0, 0, 0);
  scene.g.GraAttrPen(5, 8, 1, 0);
  EXPECT_EQ(scene.canvas.pen().color, 0x000000u);

  // The dspLay entry picked by the first argument, here 5, with state 2 gives the grey of
  // GetGrayColor, even while monochrome print mode is still on.
  scene.attr.dspLay[5].sta = 2;
  scene.g.GraAttrPen(5, 8, 1, 0);
  EXPECT_EQ(scene.canvas.pen().color, scene.attr.GetGrayColor());
}

TEST(GraClear, FillsWithTheBackgroundAndLeavesACopyPenAndClearBrush) {
  Scene scene(6, 4);
  // Every pixel starts blue, so the cleared area stands out.
  scene.surface.Fill(kBlue);
  scene.g.GraPen(kBlack, 2, 0);  // dotted: its gaps must not survive the clear
  scene.g.GraXorMode();
  // GraClear(5, 3) whitens columns 0 to 4 of rows 0 to 2 and leaves column 5 and row 3 blue; the
  // XOR mode set just before must not show either.
  scene.g.GraClear(5, 3);
  EXPECT_EQ(Picture(scene.surface), Rows({".....b", ".....b", ".....b", "bbbbbb"}));
  EXPECT_EQ(scene.canvas.pen().mode, PenMode::Copy);
  EXPECT_EQ(scene.canvas.pen().color, 0xFFFFFFu);
  EXPECT_EQ(scene.canvas.brush().style, BrushStyle::Clear);
}

}  // namespace
}  // namespace vardo
