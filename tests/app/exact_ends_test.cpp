// Hatch ends corrected line by line, through the form in the headless shell on a 1200 x 800
// paint box: drawings where the pixels split a hatch line into a fragment and a main piece, stop
// an end at a sharp corner short of its side, or lay a piece through the tip of a black solid.
// Each is hatched with the correction and without it; without it the pieces are the pixels'
// own, with it they keep to the drawing's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/exact_ends.h"
#include "document/model.h"
#include "form_fixture.h"

namespace vardo::test {
namespace {

// The A3 sheet of 1:1 paper units the drawings are written in, and a 200 x 140 frame.
constexpr char kSheet[] =
    "hk 0\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nhzs 420 297\nbz\nlg1\nly0\nlc2\nlt1\n"
    "0 0 200 0\n200 0 200 140\n200 140 0 140\n0 140 0 0\n";

std::vector<Boundary::Segment> Frame() {
  return {{0, 0, 200, 0}, {200, 0, 200, 140}, {200, 140, 0, 140}, {0, 140, 0, 0}};
}

// A drawing and the run made on it.
struct Scenario {
  std::string records;  // after the sheet and frame
  const char16_t* spacing;
  const char16_t* angle;
  int click_x, click_y;
};

class ExactEndsTest : public FormTest {
 protected:
  // The pieces one run lays (paper units: the drawing has "bz"), the box "端点補正" set to snap.
  std::vector<HatchSegment> Hatch(const Scenario& s, bool snap) {
    WriteDrawing(std::string(kSheet) + s.records);
    HeadlessWindow& w = Open(1200, 800);
    w.Tick(Control::CheckBox1, true);
    w.Tick(Control::CheckBox3, snap);
    w.Tick(Control::CheckBox2, false);
    w.Type(Control::Edit1, s.spacing);
    w.Type(Control::ComboBox4, s.angle);
    w.Press(kMouseLeft, s.click_x, s.click_y);
    w.Release(s.click_x, s.click_y);
    w.Click(Control::Button3);
    const std::vector<TEntLine>& lines = form().Drawing()->EntLine;
    std::vector<HatchSegment> pieces;
    for (size_t i = lines.size() - static_cast<size_t>(form().AddLineN); i < lines.size(); ++i)
      pieces.push_back({lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2});
    pixel_ = 1 / view().ViewScale;
    window_.reset();
    return pieces;
  }

  std::vector<std::string> Faults(const std::vector<HatchSegment>& pieces, const Boundary& b,
                                  double degrees) const {
    return ExactEndFaults(pieces, b, degrees, 1.5 * pixel_, 1e-9);
  }

  double pixel_ = 0;
};

std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines)
    all += line + "\n";
  return all;
}

// A hatch line grazing a circle: the pixels split it into a fragment and the main piece, and
// the main piece's end moved across the fragment onto the circle, so both went into the file
// on top of each other. Corrected together they are one piece.
TEST_F(ExactEndsTest, AFragmentThePixelsSplitOffJoinsItsNeighbour) {
  const Scenario s{"ci 122.4481682716 68.8650746874 37.7213825739\n", u"1.1797029404", u"40.379",
                   861, 354};
  Boundary b{Frame(), {{122.4481682716, 68.8650746874, 37.7213825739}}};
  const std::vector<HatchSegment> pixels = Hatch(s, false);
  const std::vector<HatchSegment> corrected = Hatch(s, true);
  ASSERT_GT(corrected.size(), 50u);
  EXPECT_EQ(Join(Faults(corrected, b, 40.379)), "");
  // The pixels cut more pieces than there are: two fragments went into their neighbours.
  EXPECT_LT(corrected.size(), pixels.size());
}

// A quadrilateral hatched at a shallow angle: at its sharp corners the side an end stopped at
// lies further along than the other side does behind the piece, and the end must go to its own
// side.
TEST_F(ExactEndsTest, AnEndAtASharpCornerGoesToItsOwnSide) {
  const Scenario s{
      "100.1071138536 85.7545008895 27.9793268205 96.3636124504\n"
      "27.9793268205 96.3636124504 25.9687547965 63.8114773179\n"
      "25.9687547965 63.8114773179 75.3553209496 48.3744360268\n"
      "75.3553209496 48.3744360268 100.1071138536 85.7545008895\n",
      u"0.9721257327", u"1.474", 297, 374};
  Boundary b{Frame(), {}};
  b.segments.push_back({100.1071138536, 85.7545008895, 27.9793268205, 96.3636124504});
  b.segments.push_back({27.9793268205, 96.3636124504, 25.9687547965, 63.8114773179});
  b.segments.push_back({25.9687547965, 63.8114773179, 75.3553209496, 48.3744360268});
  b.segments.push_back({75.3553209496, 48.3744360268, 100.1071138536, 85.7545008895});
  const std::vector<HatchSegment> corrected = Hatch(s, true);
  ASSERT_GT(corrected.size(), 50u);
  EXPECT_EQ(Join(Faults(corrected, b, 1.474)), "");
  // The last piece, in the quadrilateral's sharp lower corner: its first end stopped 1.09
  // pixels short of its side while the other side lies nearer behind the piece.
  ASSERT_EQ(corrected.size(), 51u);
  const HatchSegment& p = corrected[50];
  EXPECT_NEAR(Boundary::SegmentDistance(b.segments[6], p.x1, p.y1), 0, 1e-9);
  EXPECT_NEAR(Boundary::SegmentDistance(b.segments[7], p.x2, p.y2), 0, 1e-9);
}

// Four black solids with sharp tips: the pixels lay a piece through the tip of one (its middle
// inside the solid); corrected, no piece lies in a solid or runs through one.
TEST_F(ExactEndsTest, NoPieceRunsThroughTheTipOfABlackSolid) {
  const double solids[4][6] = {
      {88.1460564888, 69.3896620734, 90.9925390136, 79.6538681113, 87.6927131188, 80.0316011891},
      {128.3618619955, 93.2551665573, 137.8763046055, 114.0208421972, 135.8720075120,
       114.8268057459},
      {143.5771357230, 26.0406264249, 114.5683544477, 39.3082458462, 113.0768454689, 35.3825432840},
      {82.9667686509, 114.7237832181, 89.3353079949, 134.1819957178, 79.3894572324,
       134.8827308611}};
  Scenario s{"", u"1.7670171218", u"122.458734", 256, 304};
  Boundary b{Frame(), {}};
  for (const auto& t : solids) {
    char record[200];
    std::snprintf(record, sizeof record, "sl %.10f %.10f %.10f %.10f %.10f %.10f\n", t[0], t[1],
                  t[2], t[3], t[4], t[5]);
    s.records += record;
    for (int k = 0; k < 3; ++k)
      b.segments.push_back({t[2 * k], t[2 * k + 1], t[(2 * k + 2) % 6], t[(2 * k + 3) % 6]});
  }
  const auto in_a_solid = [&](const std::vector<HatchSegment>& pieces) {
    int found = 0;
    for (const HatchSegment& p : pieces) {
      const double x = (p.x1 + p.x2) / 2, y = (p.y1 + p.y2) / 2;
      for (const auto& t : solids) {
        const auto side = [&](int k) {
          const double ax = t[2 * k], ay = t[2 * k + 1];
          const double bx = t[(2 * k + 2) % 6], by = t[(2 * k + 3) % 6];
          return (bx - ax) * (y - ay) - (by - ay) * (x - ax) > 0;
        };
        found += side(0) == side(1) && side(1) == side(2);
      }
    }
    return found;
  };
  EXPECT_EQ(in_a_solid(Hatch(s, false)), 1);
  const std::vector<HatchSegment> corrected = Hatch(s, true);
  ASSERT_GT(corrected.size(), 100u);
  EXPECT_EQ(in_a_solid(corrected), 0);
  EXPECT_EQ(Join(Faults(corrected, b, 122.458734)), "");
}

}  // namespace
}  // namespace vardo::test
