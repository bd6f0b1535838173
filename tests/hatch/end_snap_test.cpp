// End correction: drawings drawn through the real renderer, marked and hatched through the real
// stages, every moved end checked against the drawing's own geometry written out by hand; the
// ends that must stay; the rules that keep a piece whole; which entities count.
#include "hatch/end_snap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "../support/exact_ends.h"
#include "hatch/hatch.h"
#include "raster/canvas.h"
#include "render/renderer.h"
#include "support/random_drawing.h"
#include "support/scene.h"

namespace vardo {
namespace {

using test::Boundary;

constexpr double kPi = std::numbers::pi;
constexpr double kExact = 1e-9;

struct Piece {
  HatchPoint p, q;
};

// A drawing from exchange-file records, drawn in monochrome on a width x height screen that
// shows drawing x from xmin and y from ymin at scale pixels per paper unit.
class Drawing {
 public:
  Drawing(const std::string& records, int width, int height, double scale, double xmin, double ymin)
      : scene_(width, height, scale, xmin, ymin) {
    doc_.ReadTempBytes(records);
    scene_.attr.SetPrintMode(true, 0, 0, 0);
    scene_.g.GraClear(width, height);
    GLDrawALL(doc_, scene_.g, {});
    index_.Build(doc_, scene_.attr);
  }

  // How the correction looks for crossings inside the pieces.
  enum class Looks { Quick, WholePieces };

  // Marks the region around the drawing point (x, y) (paper units), runs the stages and lays
  // one family through it; the pieces in paper units.
  std::vector<Piece> Hatch(double x, double y, double spacing, double degrees, bool snap,
                           double file_scale = 1, Looks looks = Looks::Quick) {
    Surface screen = scene_.surface;
    Canvas canvas(screen);
    const int px = DrawToPixelX(scene_.view, x), py = DrawToPixelY(scene_.view, y);
    MarkRegion(canvas, px, py);
    MarkedPixels marked;
    ScanInterior(screen, {}, &marked);
    PolyLines PLN;
    TraceEdges(screen, PLN, {});
    ProcessEdges(PLN);
    OutlineGrid grid;
    grid.Refresh(doc_, index_, scene_.attr, scene_.view);
    EndSnap end_snap(grid, file_scale, &marked);
    if (looks == Looks::WholePieces) end_snap.LookAlongWholePieces();
    std::vector<Piece> pieces;
    const AddLineFn add = [&](double x1, double y1, double x2, double y2) {
      pieces.push_back({{x1, y1}, {x2, y2}});
    };
    const HatchPassResult r =
        HatchPass(scene_.view, PLN,
                  {px, py, spacing, degrees / 180 * kPi, scene_.view.ViewWidth,
                   scene_.view.ViewHeight, snap ? &end_snap : nullptr},
                  add, {});
    EXPECT_EQ(r.outcome, HatchPassOutcome::Done);
    return pieces;
  }

  double Pixel() const { return 1 / scene_.view.ViewScale; }
  const ViewState& View() const { return scene_.view; }
  TJGdata& Doc() { return doc_; }
  EntityIndex& Index() { return index_; }
  TgraAttribute& Attr() { return scene_.attr; }

 private:
  TJGdata doc_;
  test::Scene scene_;
  EntityIndex index_;
};

// Moves one end of a piece running in +x from it over the outlines of grid, brought up to date
// first; false when it stays.
bool MovedEnd(Drawing& d, OutlineGrid& grid, HatchPoint end, HatchPoint& moved) {
  grid.Refresh(d.Doc(), d.Index(), d.Attr(), d.View());
  return EndSnap(grid, 1).MovedEnd(end, 1, 0, 1, moved);
}

bool MovedEnd(Drawing& d, HatchPoint end, HatchPoint& moved) {
  OutlineGrid grid;
  return MovedEnd(d, grid, end, moved);
}

// The side of the line through a with direction (c, s) that b lies on, as a distance.
double Across(const HatchPoint& a, const HatchPoint& b, double c, double s) {
  return (b.y - a.y) * c - (b.x - a.x) * s;
}

// With the correction every piece keeps its line and order and has both ends on the boundary;
// without it the same pieces end within two pixels of it, none on it.
void ExpectEndsOnBoundary(Drawing& d, const Boundary& b, double x, double y, double degrees,
                          double file_scale) {
  const std::vector<Piece> pixel = d.Hatch(x, y, 10, degrees, false, file_scale);
  const std::vector<Piece> snapped = d.Hatch(x, y, 10, degrees, true, file_scale);
  ASSERT_EQ(snapped.size(), pixel.size());
  ASSERT_GT(pixel.size(), 3u);
  const double c = std::cos(degrees / 180 * kPi), s = std::sin(degrees / 180 * kPi);
  int pixel_ends_on_boundary = 0;
  for (size_t i = 0; i < pixel.size(); ++i) {
    const Piece& before = pixel[i];
    const Piece& after = snapped[i];
    for (const auto& [end, moved] : {std::pair{before.p, after.p}, std::pair{before.q, after.q}}) {
      EXPECT_NEAR(Across(before.p, moved, c, s), 0, 1e-9) << "off its hatch line: piece " << i;
      const double off = b.DistanceOf(moved.x * file_scale, moved.y * file_scale);
      EXPECT_LE(off, kExact * file_scale)
          << "piece " << i << " end (" << moved.x << ", " << moved.y << ")";
      const double pixel_off = b.DistanceOf(end.x * file_scale, end.y * file_scale);
      EXPECT_LT(pixel_off, 2 * d.Pixel() * file_scale) << i;
      pixel_ends_on_boundary += pixel_off <= kExact * file_scale;
    }
    // Same direction as before.
    EXPECT_GT((after.q.x - after.p.x) * c + (after.q.y - after.p.y) * s, 0) << i;
  }
  EXPECT_EQ(pixel_ends_on_boundary, 0);
}

// ---- Shapes hatched with and without the correction -------------------------------------------

struct ShapeCase {
  const char* name;
  std::string records;  // without the header
  Boundary boundary;    // in file units
  double click_x, click_y;
  double degrees;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Square(double lo, double hi) {
  auto n = [](double v) { return std::to_string(v); };
  return n(lo) + " " + n(lo) + " " + n(hi) + " " + n(lo) + "\n" + n(hi) + " " + n(lo) + " " +
         n(hi) + " " + n(hi) + "\n" + n(hi) + " " + n(hi) + " " + n(lo) + " " + n(hi) + "\n" +
         n(lo) + " " + n(hi) + " " + n(lo) + " " + n(lo) + "\n";
}

std::vector<Boundary::Segment> SquareSides(double lo, double hi) {
  return {{lo, lo, hi, lo}, {hi, lo, hi, hi}, {hi, hi, lo, hi}, {lo, hi, lo, lo}};
}

std::vector<Boundary::Segment> Join(std::vector<Boundary::Segment> a,
                                    const std::vector<Boundary::Segment>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every case in file units at 1:1; the 1:50 run multiplies them.
const ShapeCase kShapes[] = {
    {"square_cross_0", Square(0, 100), {SquareSides(0, 100), {}}, 50, 45.3, 0},
    {"square_cross_90", Square(0, 100), {SquareSides(0, 100), {}}, 52.7, 50, 90},
    {"circle_30", "ci 50 50 50\n", {{}, {{50, 50, 50}}}, 50, 50, 30},
    {"triangle_45",
     "0 0 100 0\n100 0 50 90\n50 90 0 0\n",
     {{{0, 0, 100, 0}, {100, 0, 50, 90}, {50, 90, 0, 0}}, {}},
     50,
     30,
     45},
    {"square_with_island",
     Square(0, 100) + Square(30, 70),
     {Join(SquareSides(0, 100), SquareSides(30, 70)), {}},
     15,
     55,
     0},
    {"arc_and_chord",
     "ci 50 20 50 0 180 1 0\n100 20 0 20\n",
     {{{100, 20, 0, 20}}, {{50, 20, 50, 0, 180}}},
     50,
     40,
     60},
    {"solid_island",
     Square(0, 100) + "sl 20 20 80 30 40 80\n",
     {Join(SquareSides(0, 100), {{20, 20, 80, 30}, {80, 30, 40, 80}, {40, 80, 20, 20}}), {}},
     90,
     10,
     30},
};

std::string Scaled(const std::string& records, double factor) {
  // Every number of the test records is a coordinate or radius except an arc's angles and
  // flatness, its fifth to eighth fields.
  std::string out, word;
  auto flush_line = [&](std::vector<std::string>& words) {
    const bool arc = !words.empty() && words[0] == "ci" && words.size() >= 8;
    for (size_t i = 0; i < words.size(); ++i) {
      if (i > 0) out += ' ';
      const std::string& w = words[i];
      const bool number =
          !w.empty() && (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '-');
      if (number && !(arc && i >= 4)) {
        out += std::to_string(std::stod(w) * factor);
      } else {
        out += w;
      }
    }
    out += '\n';
    words.clear();
  };
  std::vector<std::string> words;
  for (const char ch : records) {
    if (ch == ' ' || ch == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (ch == '\n') flush_line(words);
    } else {
      word += ch;
    }
  }
  return out;
}

Boundary Scaled(const Boundary& b, double f) {
  Boundary out;
  for (const auto& s : b.segments)
    out.segments.push_back({s.x1 * f, s.y1 * f, s.x2 * f, s.y2 * f});
  for (const auto& a : b.arcs)
    out.arcs.push_back({a.cx * f, a.cy * f, a.r * f, a.start, a.sweep});
  return out;
}

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// A 400 x 300 screen fitted round the drawing, its pixels falling between round numbers.
TEST_P(ShapeTest, PaperUnitsEndsExactlyOnTheBoundary) {
  const ShapeCase& c = GetParam();
  Drawing d("bz\nlg0\nly0\nlc2\n" + c.records, 400, 300, 2.617, -22.3, -7.9);
  ExpectEndsOnBoundary(d, c.boundary, c.click_x, c.click_y, c.degrees, 1);
}

// At 1:50 without "bz" the file holds 50 times the paper coordinates; the ends are exact there.
TEST_P(ShapeTest, ScaleFiftyEndsExactlyOnTheBoundaryInFileUnits) {
  const ShapeCase& c = GetParam();
  Drawing d("hs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nlg0\nly0\nlc2\n" + Scaled(c.records, 50), 400,
            300, 2.617, -22.3, -7.9);
  ExpectEndsOnBoundary(d, Scaled(c.boundary, 50), c.click_x, c.click_y, c.degrees, 50);
}

INSTANTIATE_TEST_SUITE_P(Drawings, ShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ends that stay --------------------------------------------------------------------------

// A square running off the right of the screen: the ends at the screen's edge have no geometry
// to go to and stay where the pixels put them; the ends on the left side move onto it.
TEST(EndSnap, EndsAtThePaintBoxEdgeStay) {
  Drawing d("bz\nlg0\nly0\nlc2\n" + Square(0, 300), 200, 150, 2.617, -10.3, -7.9);
  const std::vector<Piece> pixel = d.Hatch(30, 30.3, 10, 0, false);
  const std::vector<Piece> snapped = d.Hatch(30, 30.3, 10, 0, true);
  ASSERT_EQ(snapped.size(), pixel.size());
  ASSERT_GT(pixel.size(), 3u);
  for (size_t i = 0; i < pixel.size(); ++i) {
    EXPECT_NEAR(snapped[i].p.x, 0, kExact) << i;
    EXPECT_EQ(snapped[i].q.x, pixel[i].q.x) << i;
    EXPECT_EQ(snapped[i].q.y, pixel[i].q.y) << i;
  }
}

// A text across the square: its pixels bound the hatch, but it is no line of the drawing, so
// the ends against it stay; the ends on the square's sides move onto them.
TEST(EndSnap, EndsAgainstATextStay) {
  Drawing d(
      "bz\nlg0\nly0\nlc2\n" + Square(0, 100) + "cn0 5 5 0 2\nch 2 50 96 0 \"ABCDEFGHIJKLMNOP\n",
      400, 300, 2.617, -22.3, -7.9);
  const std::vector<Piece> pixel = d.Hatch(50.3, 20, 10, 90, false);
  const std::vector<Piece> snapped = d.Hatch(50.3, 20, 10, 90, true);
  ASSERT_EQ(snapped.size(), pixel.size());
  int at_text = 0;
  for (size_t i = 0; i < pixel.size(); ++i) {
    for (const auto& [end, moved] :
         {std::pair{pixel[i].p, snapped[i].p}, std::pair{pixel[i].q, snapped[i].q}}) {
      const double side = end.y < 50 ? 0 : 100;
      if (std::fabs(end.y - side) < 2 * d.Pixel()) {
        EXPECT_NEAR(moved.y, side, kExact) << i;
      } else {
        ++at_text;
        EXPECT_EQ(moved.y, end.y) << i;
      }
      EXPECT_NEAR(moved.x, end.x, 1e-12) << i;
    }
  }
  EXPECT_GT(at_text, 6);
}

// Two lines closer than a pixel leave a gap the pixels close; the hatch line through the gap
// ends where the pixels stopped it, the others on the lines.
TEST(EndSnap, AGapThePixelsClosedKeepsItsPixelEnd) {
  const double scale = 2.617, xmin = -22.3, ymin = -7.9;
  // The height the hatch line through the click pixel runs at: the gap is centred on it.
  const ViewState v = Drawing("", 400, 300, scale, xmin, ymin).View();
  const double y0 = PixelToDrawY(v, DrawToPixelY(v, 50));
  const double gap = 0.2;  // half a pixel
  const std::string below = std::to_string(y0 - gap / 2), above = std::to_string(y0 + gap / 2);
  Drawing d("bz\nlg0\nly0\nlc2\n0 0 100 0\n100 0 100 " + below + "\n100 " + above +
                " 100 100\n100 100 0 100\n0 100 0 0\n",
            400, 300, scale, xmin, ymin);
  const std::vector<Piece> pixel = d.Hatch(50, 50, 10, 0, false);
  const std::vector<Piece> snapped = d.Hatch(50, 50, 10, 0, true);
  ASSERT_EQ(snapped.size(), pixel.size());
  int through_gap = 0;
  for (size_t i = 0; i < pixel.size(); ++i) {
    EXPECT_NEAR(snapped[i].p.x, 0, kExact) << i;
    if (std::fabs(snapped[i].q.y - y0) < gap / 2) {
      ++through_gap;
      EXPECT_EQ(snapped[i].q.x, pixel[i].q.x);
    } else {
      EXPECT_NEAR(snapped[i].q.x, 100, kExact) << i;
    }
  }
  EXPECT_EQ(through_gap, 1);
}

// A wall of two lines a little over a pixel apart between two rooms: each room's pieces end on
// the wall's line on their own side.
TEST(EndSnap, EachSideOfAThinWallKeepsItsOwnLine) {
  const double pixel = 1 / 2.617;
  const double wall = 50 + 1.3 * pixel;
  const std::string w = std::to_string(wall);
  Drawing d("bz\nlg0\nly0\nlc2\n" + Square(0, 100) + "50 0 50 100\n" + w + " 0 " + w + " 100\n",
            400, 300, 2.617, -22.3, -7.9);
  for (const auto& [x, left] : {std::pair{25.0, true}, std::pair{75.0, false}}) {
    const std::vector<Piece> pieces = d.Hatch(x, 45.3, 10, 0, true);
    ASSERT_GT(pieces.size(), 3u);
    for (const Piece& p : pieces) {
      EXPECT_NEAR(p.p.x, left ? 0 : std::stod(w), kExact);
      EXPECT_NEAR(p.q.x, left ? 50 : 100, kExact);
    }
  }
}

// ---- The pieces of a line corrected together ----------------------------------------------------

struct LineCase {
  const char* name;
  std::string records;  // at one pixel per unit; the line runs along y = 3
  std::vector<std::pair<double, double>> pieces;    // as the pixels cut them (x of p and q)
  std::vector<std::pair<double, double>> expected;  // after the correction
  double file_scale = 1;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, PiecesOfALineAreCorrectedTogether) {
  const LineCase& c = GetParam();
  Drawing d("bz\nlg0\nly0\nlc2\n" + c.records, 20, 20, 1, -2.5, -2.5);
  OutlineGrid grid;
  grid.Refresh(d.Doc(), d.Index(), d.Attr(), d.View());
  HatchLinePieces lines;
  lines.StartLine();
  for (const auto& [p, q] : c.pieces)
    lines.pieces.push_back({{p, 3}, {q, 3}});
  EndSnap(grid, c.file_scale).MovePieces(lines, 1, 0);
  ASSERT_EQ(lines.first, std::vector<uint32_t>{0});
  std::vector<std::pair<double, double>> got;
  for (const HatchPiece& piece : lines.pieces) {
    EXPECT_EQ(piece.p.y, 3);
    EXPECT_EQ(piece.q.y, 3);
    got.push_back({piece.p.x, piece.q.x});
  }
  ASSERT_EQ(got.size(), c.expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, c.expected[i].first, kExact) << i;
    EXPECT_NEAR(got[i].second, c.expected[i].second, kExact) << i;
  }
}

const std::string kWalls = "5 0 5 10\n8 0 8 10\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    ::testing::Values(
        LineCase{"grows_onto_both_sides", kWalls, {{5.5, 7.5}}, {{5, 8}}},
        // Each end looks outwards only: the line behind the piece's other end is not its own.
        LineCase{"short_piece_keeps_to_its_own_sides", kWalls, {{6.9, 7.3}}, {{5, 8}}},
        // A fragment the pixels split off is covered once its neighbour reaches the line.
        LineCase{"fragment_joins_its_neighbour", kWalls, {{5.6, 5.9}, {6.6, 7.5}}, {{5, 8}}},
        LineCase{"pieces_that_touch_join", kWalls, {{5.5, 6.5}, {6.5, 7.5}}, {{5, 8}}},
        // Pieces with geometry between them stay apart, touching on it.
        LineCase{"divided_by_a_line",
                 kWalls + "6.5 0 6.5 10\n",
                 {{5.5, 6}, {7, 7.5}},
                 {{5, 6.5}, {6.5, 8}}},
        // A piece through a line is cut there; both parts hold enough of it to count.
        LineCase{
            "cut_where_it_crosses", kWalls + "6.5 0 6.5 10\n", {{5.5, 7.5}}, {{5, 6.5}, {6.5, 8}}},
        // The pixels ran 0.4 past the wall: that overshoot is no part, and the end does not
        // move on to the wall's far line.
        LineCase{"overshoot_past_a_wall", kWalls + "9.2 0 9.2 10\n", {{5.5, 8.4}}, {{5, 8}}},
        // Through the thin tip of an island: the sliver inside it goes.
        LineCase{"through_a_thin_tip",
                 "3 0 3 10\n12 0 12 10\n6 0 6.4 10\n6.4 10 6.8 0\n",
                 {{3.5, 11.5}},
                 {{3, 6.12}, {6.68, 12}}},
        // Nothing bounds the far end within reach: it stays where the pixels put it.
        LineCase{"an_end_without_geometry_stays", "5 0 5 10\n", {{5.5, 9.25}}, {{5, 9.25}}},
        // Two lines a millionth apart: the stretch between them is no part of the piece, and
        // the end nothing bounds stays.
        LineCase{"nothing_between_two_close_lines",
                 "5 0 5 10\n5.000001 0 5.000001 10\n10 0 10 10\n",
                 {{3.2, 8.5}},
                 {{3.2, 5}, {5.000001, 10}}},
        // Three units are below the document's 1e-10 once scaled by 1e-11: nothing is left.
        LineCase{"degenerate_in_the_document", kWalls, {{5.5, 7.5}}, {}, 1e-11}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Whole runs on random drawings ---------------------------------------------------------

// A frame with islands of the kinds that bound hatch each in their own way: circles, polygons,
// sectors, thin tips, circles that touch or nearly do, and black solids with a sharp tip.
struct IslandDrawing {
  std::string records;
  Boundary boundary;
  std::vector<std::array<HatchPoint, 3>> solids;
};

double Millionths(double v) {
  return std::round(v * 1e6) / 1e6;
}

IslandDrawing RandomIslands(std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  // Millionths, as the records write them, so that the boundary is the drawing read back.
  const auto in = [&](double lo, double hi) {
    return std::round((lo + (hi - lo) * unit(rng)) * 1e6) / 1e6;
  };
  IslandDrawing d;
  const auto number = [](double v) { return std::to_string(v) + " "; };
  const auto segment = [&](double x1, double y1, double x2, double y2, bool record) {
    d.boundary.segments.push_back({x1, y1, x2, y2});
    if (record) d.records += number(x1) + number(y1) + number(x2) + number(y2) + "\n";
  };
  const auto circle = [&](double cx, double cy, double r) {
    d.boundary.arcs.push_back({cx, cy, r});
    d.records += "ci " + number(cx) + number(cy) + number(r) + "\n";
  };
  segment(0, 0, 200, 0, true);
  segment(200, 0, 200, 140, true);
  segment(200, 140, 0, 140, true);
  segment(0, 140, 0, 0, true);
  for (int k = 0, islands = 1 + static_cast<int>(rng() % 4); k < islands; ++k) {
    const double cx = in(30, 170), cy = in(25, 115);
    const double turn = in(0, 2 * kPi);
    switch (rng() % 6) {
      case 0:
        circle(cx, cy, in(5, 40));
        break;
      case 1: {  // two circles that touch, give or take a hair
        const double r = in(5, 30), r2 = in(3, 20), apart = r + r2 + in(-0.02, 0.02);
        circle(cx, cy, r);
        circle(Millionths(cx + apart * std::cos(turn)), Millionths(cy + apart * std::sin(turn)),
               r2);
        break;
      }
      case 2: {  // a polygon of lines
        const int n = 3 + static_cast<int>(rng() % 4);
        const double r = in(8, 40);
        std::vector<HatchPoint> p;
        for (int i = 0; i < n; ++i) {
          const double a = turn + 2 * kPi * i / n + in(-0.4, 0.4), rr = r * in(0.5, 1);
          p.push_back({Millionths(cx + rr * std::cos(a)), Millionths(cy + rr * std::sin(a))});
        }
        for (int i = 0; i < n; ++i)
          segment(p[i].x, p[i].y, p[(i + 1) % n].x, p[(i + 1) % n].y, true);
        break;
      }
      case 3: {  // a sector: an arc and its two radii
        const double r = in(8, 40), from = in(0, 360), sweep = in(20, 300);
        d.boundary.arcs.push_back({cx, cy, r, from, sweep});
        d.records += "ci " + number(cx) + number(cy) + number(r) + number(from) +
                     number(from + sweep) + "1 0\n";
        for (const double a : {from, from + sweep}) {
          segment(cx, cy, Millionths(cx + r * std::cos(a / 180 * kPi)),
                  Millionths(cy + r * std::sin(a / 180 * kPi)), true);
        }
        break;
      }
      default: {  // a thin tip of lines, or a black solid with one
        const double length = in(10, 50), tip = in(3, 30) / 180 * kPi;
        const std::array<HatchPoint, 3> t = {
            HatchPoint{cx, cy},
            HatchPoint{Millionths(cx + length * std::cos(turn)),
                       Millionths(cy + length * std::sin(turn))},
            HatchPoint{Millionths(cx + length * std::cos(turn + tip)),
                       Millionths(cy + length * std::sin(turn + tip))}};
        const bool solid = rng() % 2 == 0;
        for (int i = 0; i < 3; ++i)
          segment(t[i].x, t[i].y, t[(i + 1) % 3].x, t[(i + 1) % 3].y, !solid);
        if (solid) {
          d.solids.push_back(t);
          d.records += "sl " + number(t[0].x) + number(t[0].y) + number(t[1].x) + number(t[1].y) +
                       number(t[2].x) + number(t[2].y) + "\n";
        }
        break;
      }
    }
  }
  return d;
}

bool InsideTriangle(const std::array<HatchPoint, 3>& t, double x, double y) {
  const auto side = [&](const HatchPoint& a, const HatchPoint& b) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  };
  const double s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
  return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
}

// Random drawings hatched from a random click at random spacings and angles: with the
// correction, no two pieces of a line overlap or touch off the geometry, no piece crosses it or
// lies in a black solid, and every end near the shape its line meets next lies on it.
TEST(EndSnap, PiecesKeepToTheGeometryOfRandomDrawings) {
  size_t all = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const IslandDrawing island = RandomIslands(rng);
    Drawing d("bz\nlg0\nly0\nlc2\n" + island.records, 400, 300, 1.9, -5.3, -5.7);
    const double x = 1 + unit(rng) * 198, y = 1 + unit(rng) * 138;
    const double spacing = 0.6 + unit(rng) * 3, degrees = unit(rng) * 180;
    std::vector<test::HatchSegment> pieces;
    for (const Piece& p : d.Hatch(x, y, spacing, degrees, true))
      pieces.push_back({p.p.x, p.p.y, p.q.x, p.q.y});
    all += pieces.size();
    std::string faults;
    for (const std::string& f :
         test::ExactEndFaults(pieces, island.boundary, degrees, 1.5 * d.Pixel(), 1e-9)) {
      faults += f + "\n";
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
      const double mx = (pieces[i].x1 + pieces[i].x2) / 2, my = (pieces[i].y1 + pieces[i].y2) / 2;
      for (const auto& t : island.solids) {
        if (InsideTriangle(t, mx, my)) faults += "piece " + std::to_string(i) + " in a solid\n";
      }
    }
    EXPECT_EQ(faults, "") << "seed " << seed;
  }
  EXPECT_GT(all, 3000u);
}

// Looking for crossings only along a piece's runs of marked pixels, where they pass pixels near
// unmarked ones, finds every crossing that bounds a part kept: the pieces come out as when every
// piece is looked along whole. (Only for shapes the screen shows: one too small to draw a pixel,
// or hidden by a later solid in its own colour, is met only by the whole looks.)
TEST(EndSnap, LookingAlongMarkedRunsGivesWhatLookingAlongWholePiecesGives) {
  size_t compared = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    Drawing d("bz\nlg0\nly0\nlc2\n" + RandomIslands(rng).records, 400, 300, 1.9, -5.3, -5.7);
    const ViewState& v = d.View();
    const double x = v.ViewXmin + unit(rng) * (v.ViewXmax - v.ViewXmin);
    const double y = v.ViewYmin + unit(rng) * (v.ViewYmax - v.ViewYmin);
    const double spacing = (0.3 + unit(rng) * 2) * (v.ViewXmax - v.ViewXmin) / 100;
    const double degrees = unit(rng) * 360;
    const std::vector<Piece> quick = d.Hatch(x, y, spacing, degrees, true);
    const std::vector<Piece> whole =
        d.Hatch(x, y, spacing, degrees, true, 1, Drawing::Looks::WholePieces);
    ASSERT_EQ(quick.size(), whole.size()) << "seed " << seed;
    for (size_t i = 0; i < quick.size(); ++i) {
      EXPECT_EQ(quick[i].p.x, whole[i].p.x) << "seed " << seed << " piece " << i;
      EXPECT_EQ(quick[i].p.y, whole[i].p.y) << "seed " << seed << " piece " << i;
      EXPECT_EQ(quick[i].q.x, whole[i].q.x) << "seed " << seed << " piece " << i;
      EXPECT_EQ(quick[i].q.y, whole[i].q.y) << "seed " << seed << " piece " << i;
    }
    compared += quick.size();
  }
  EXPECT_GT(compared, 2000u);
}

// ---- What counts as geometry -----------------------------------------------------------------

struct CountsCase {
  const char* name;
  std::string records;  // something at x = 5 across the line y = 3
  bool counts;
};

void PrintTo(const CountsCase& c, std::ostream* os) {
  *os << c.name;
}

class CountsTest : public ::testing::TestWithParam<CountsCase> {};

TEST_P(CountsTest, OnlyWhatIsDrawnBlackInTheViewCounts) {
  const CountsCase& c = GetParam();
  Drawing d("bz\nlg0\nly0\n" + c.records, 20, 20, 1, -2.5, -2.5);
  HatchPoint moved{};
  const bool found = MovedEnd(d, {4.2, 3}, moved);
  EXPECT_EQ(found, c.counts);
  if (found) {
    EXPECT_NEAR(moved.x, 5, kExact);
    EXPECT_EQ(moved.y, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entities, CountsTest,
    ::testing::Values(CountsCase{"line", "lc5\nlt2\n5 0 5 10\n", true},
                      CountsCase{"circle", "lc2\nci 0 3 5\n", true},
                      CountsCase{"black_solid", "lc2\nsl 5 0 9 0 5 10\n", true},
                      CountsCase{"solid_of_its_own_black", "lc10 0\nsl 5 0 9 0 5 10\n", true},
                      CountsCase{"solid_of_its_own_colour", "lc10 255\nsl 5 0 9 0 5 10\n", false},
                      CountsCase{"square_mark", "pn2\npt 6.25 3 1 0 -5\n", true},
                      CountsCase{"point", "pn2\npt 6 3\n", true},
                      CountsCase{"point_without_a_colour", "pn10\npt 6 3\n", false},
                      CountsCase{"text", "lc2\nch 5 0 0 10 \"III\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The view ends at x = 17.5: a line just beyond it is not drawn and does not count.
TEST(EndSnap, ACrossingOutsideTheViewDoesNotCount) {
  for (const auto& [x, counts] : {std::pair{17.4, true}, std::pair{17.6, false}}) {
    Drawing d("bz\nlg0\nly0\nlc2\n" + std::to_string(x) + " 0 " + std::to_string(x) + " 10\n", 20,
              20, 1, -2.5, -2.5);
    HatchPoint moved{};
    EXPECT_EQ(MovedEnd(d, {17, 3}, moved), counts) << x;
  }
}

// Lines laid after the index last saw the drawing (the hatch being laid) are not on the screen
// it stands for, so they never count.
TEST(EndSnap, LinesTheIndexHasNotSeenDoNotCount) {
  Drawing d("bz\nlg0\nly0\nlc2\n", 20, 20, 1, -2.5, -2.5);
  d.Doc().A_Line(5, 0, 5, 10);
  HatchPoint moved{};
  EXPECT_FALSE(MovedEnd(d, {4.2, 3}, moved));
  d.Index().Update(d.Doc(), d.Attr());
  EXPECT_TRUE(MovedEnd(d, {4.2, 3}, moved));
}

// The outlines kept from run to run follow what the screen shows: lines the index has seen since
// count and removed ones stop counting, also when others have taken their places in the table
// since the last run; a change of display or of view makes them again.
TEST(EndSnap, KeptOutlinesFollowTheDrawing) {
  Drawing d("bz\nlg0\nly0\nlc5\n", 20, 20, 1, -2.5, -2.5);
  OutlineGrid grid;
  const auto snaps_to = [&](HatchPoint end) {
    HatchPoint moved{};
    return MovedEnd(d, grid, end, moved) ? moved.x : -1;
  };
  EXPECT_EQ(snaps_to({4.2, 3}), -1);
  d.Doc().A_Line(5, 0, 5, 10);
  d.Index().Update(d.Doc(), d.Attr());
  EXPECT_NEAR(snaps_to({4.2, 3}), 5, kExact);

  // Removed, and another line in its place before the next run.
  d.Doc().EntLine.clear();
  d.Index().Update(d.Doc(), d.Attr());
  d.Doc().A_Line(5.5, 0, 5.5, 10);
  d.Index().Update(d.Doc(), d.Attr());
  EXPECT_NEAR(snaps_to({4.2, 3}), 5.5, kExact);

  // Not yet on the screen, then on it.
  d.Doc().A_Line(4.6, 0, 4.6, 10);
  EXPECT_NEAR(snaps_to({4.2, 3}), 5.5, kExact);
  d.Index().Update(d.Doc(), d.Attr());
  EXPECT_NEAR(snaps_to({4.2, 3}), 4.6, kExact);
  d.Doc().EntLine.pop_back();
  d.Index().Update(d.Doc(), d.Attr());
  EXPECT_NEAR(snaps_to({4.2, 3}), 5.5, kExact);

  // Out of monochrome the line is drawn in its own colour.
  d.Attr().SetPrintMode(false, 0, 0, 0);
  EXPECT_EQ(snaps_to({4.2, 3}), -1);
  d.Attr().SetPrintMode(true, 0, 0, 0);
  EXPECT_NEAR(snaps_to({4.2, 3}), 5.5, kExact);

  // A line beyond the view counts once the view is moved over it.
  d.Doc().A_Line(20, 0, 20, 10);
  d.Index().Update(d.Doc(), d.Attr());
  EXPECT_EQ(snaps_to({19.2, 3}), -1);
  ViewState moved_view = d.View();
  moved_view.ViewXmin += 12.5;
  moved_view.ViewXmax += 12.5;
  grid.Refresh(d.Doc(), d.Index(), d.Attr(), moved_view);
  HatchPoint moved{};
  EXPECT_TRUE(EndSnap(grid, 1).MovedEnd({19.2, 3}, 1, 0, 1, moved));
  EXPECT_NEAR(moved.x, 20, kExact);
}

// A point's distance from a shape: from a segment exactly, from an arc by sampling it finely and
// then closing in on the nearest sample.
double DistanceFrom(const OutlineShape& s, const HatchPoint& p) {
  if (s.kind == OutlineShape::Kind::Segment) {
    return Boundary{{{s.p1.x, s.p1.y, s.p2.x, s.p2.y}}, {}}.DistanceOf(p.x, p.y);
  }
  const double from = s.full ? 0 : s.start, sweep = s.full ? 2 * kPi : s.sweep;
  const auto at = [&](double t) {
    const double x = s.a * std::cos(t), y = s.b * std::sin(t);
    return std::hypot(s.cx + std::cos(s.tilt) * x - std::sin(s.tilt) * y - p.x,
                      s.cy + std::sin(s.tilt) * x + std::cos(s.tilt) * y - p.y);
  };
  constexpr int kSamples = 4096;
  int nearest = 0;
  for (int i = 1; i <= kSamples; ++i) {
    if (at(from + sweep * i / kSamples) < at(from + sweep * nearest / kSamples)) nearest = i;
  }
  double lo = from + sweep * std::max(nearest - 1, 0) / kSamples;
  double hi = from + sweep * std::min(nearest + 1, kSamples) / kSamples;
  for (int i = 0; i < 100; ++i) {
    const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return at((lo + hi) / 2);
}

// What the cells find, against every black shape of the drawing tried one by one: for ends near
// the drawing's shapes and anywhere in the view, in any direction, the same crossing or none,
// before and after lines are appended.
TEST(EndSnap, TheCellsFindWhatEveryShapeTriedInTurnFinds) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    TJGdata doc = test::RandomDrawing(rng, 60, 100);
    test::Scene scene(160, 120, 2, -45, -30);
    TgraAttribute& attr = scene.attr;
    attr.SetPrintMode(true, 0, 0, 0);
    const ViewState& view = scene.view;
    EntityIndex index;
    index.Build(doc, attr);
    OutlineGrid grid;
    const double pixel = 1 / view.ViewScale;
    const auto inside = [&](double x, double y) {
      return x - view.ViewXmin >= 1e-12 && x - view.ViewXmax <= -1e-12 &&
             y - view.ViewYmin >= 1e-12 && y - view.ViewYmax <= -1e-12;
    };

    for (const int round : {0, 1}) {
      if (round == 1) {
        for (int i = 0; i < 30; ++i)
          doc.A_Line(unit(rng) * 80 - 45, unit(rng) * 60 - 30, unit(rng) * 80 - 45,
                     unit(rng) * 60 - 30);
        index.Update(doc, attr);
      }
      grid.Refresh(doc, index, attr, view);
      const EndSnap snap(grid, 1);
      std::vector<OutlineShape> shapes;
      for (int t = 0; t < kEntityTables; ++t) {
        for (size_t i = 0; i < index.Seen(static_cast<EntityTable>(t)); ++i)
          AppendBlackOutline(doc, attr, view, static_cast<EntityTable>(t), i, shapes);
      }
      ASSERT_FALSE(shapes.empty());
      int moved_ends = 0;
      for (int k = 0; k < 1500; ++k) {
        HatchPoint end{view.ViewXmin + unit(rng) * (view.ViewXmax - view.ViewXmin),
                       view.ViewYmin + unit(rng) * (view.ViewYmax - view.ViewYmin)};
        if (k % 2 == 0) {
          // A few pixels off a point of a segment's.
          const OutlineShape& s = shapes[rng() % shapes.size()];
          if (s.kind == OutlineShape::Kind::Segment) {
            const double f = unit(rng);
            end = {s.p1.x + f * (s.p2.x - s.p1.x) + (unit(rng) - 0.5) * 6 * pixel,
                   s.p1.y + f * (s.p2.y - s.p1.y) + (unit(rng) - 0.5) * 6 * pixel};
          }
        }
        const double a = unit(rng) * 2 * kPi;
        const double dx = std::cos(a), dy = std::sin(a);
        const int outward = k % 3 == 0 ? -1 : 1;
        struct {
          bool found = false;
          double t = 0, reach = 0, allowed = 0;
          const OutlineShape* shape = nullptr;
        } best;
        for (const OutlineShape& s : shapes) {
          const double allowed =
              s.kind == OutlineShape::Kind::Segment
                  ? kSnapReachPixels * pixel
                  : (kSnapReachPixels + kSnapCurveReachPixels) * pixel + s.chord_gap;
          ForEachCrossing(s, end, dx, dy, [&](double t, double sine) {
            if (!(t * outward >= 0) || !inside(end.x + t * dx, end.y + t * dy)) return;
            const double reach = std::fabs(t) * sine;
            const bool better = !best.found || std::fabs(t) < std::fabs(best.t) ||
                                (t == best.t && allowed - reach > best.allowed - best.reach);
            if (better) best = {true, t, reach, allowed, &s};
          });
        }
        // Near the end the shape's line or tangent must pass near enough; further along the
        // shape itself.
        const bool expected =
            best.found &&
            ((std::fabs(best.t) <= kSnapTangentPixels * pixel && best.reach <= best.allowed) ||
             DistanceFrom(*best.shape, end) <= best.allowed);
        HatchPoint moved{};
        ASSERT_EQ(snap.MovedEnd(end, dx, dy, outward, moved), expected)
            << "seed " << seed << " round " << round << " end " << k << " t " << best.t / pixel
            << " reach " << best.reach / pixel << " allowed " << best.allowed / pixel << " dist "
            << (best.shape ? DistanceFrom(*best.shape, end) / pixel : -1) << " kind "
            << (best.shape ? static_cast<int>(best.shape->kind) : -1) << " moved "
            << (moved.x - end.x) / dx / pixel;
        if (!expected) continue;
        ++moved_ends;
        EXPECT_EQ(moved.x, end.x + best.t * dx) << k;
        EXPECT_EQ(moved.y, end.y + best.t * dy) << k;
      }
      EXPECT_GT(moved_ends, 100) << seed;
    }
  }
}

}  // namespace
}  // namespace vardo
