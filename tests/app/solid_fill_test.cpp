// Solid fill through the form: a run with "ソリッド" ticked hands the marked regions back as three-
// and four-corner solids laid on the drawing's lines, written on OK and read back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "common/numbers.h"
#include "document/model.h"
#include "form_fixture.h"

namespace vardo::test {
namespace {

struct Corner {
  double x = 0, y = 0;
};
using Solid = std::vector<Corner>;

// The three- and four-corner solids of a table from index from on, in file units.
std::vector<Solid> SolidsOf(const TJGdata& doc, size_t from3 = 0, size_t from4 = 0) {
  std::vector<Solid> solids;
  for (size_t i = from3; i < doc.EntSld3.size(); ++i) {
    const TEntSld3& e = doc.EntSld3[i];
    solids.push_back({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}});
  }
  for (size_t i = from4; i < doc.EntSld4.size(); ++i) {
    const TEntSld4& e = doc.EntSld4[i];
    solids.push_back({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}});
  }
  return solids;
}

double AreaOf(const Solid& s) {
  double twice = 0;
  for (size_t i = 0, j = s.size() - 1; i < s.size(); j = i++)
    twice += s[j].x * s[i].y - s[i].x * s[j].y;
  return std::fabs(twice) / 2;
}

bool Inside(const Solid& s, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = s.size() - 1; i < s.size(); j = i++) {
    if ((s[i].y > y) != (s[j].y > y) &&
        x < s[j].x + (s[i].x - s[j].x) * (y - s[j].y) / (s[i].y - s[j].y)) {
      in = !in;
    }
  }
  return in;
}

int SolidsAt(const std::vector<Solid>& solids, double x, double y) {
  int n = 0;
  for (const Solid& s : solids)
    n += Inside(s, x, y);
  return n;
}

// A room of four walls in file units.
std::string Room(double x0, double y0, double x1, double y1) {
  const auto p = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
  return p(x0, y0) + " " + p(x1, y0) + "\r\n" + p(x1, y0) + " " + p(x1, y1) + "\r\n" + p(x1, y1) +
         " " + p(x0, y1) + "\r\n" + p(x0, y1) + " " + p(x0, y0) + "\r\n";
}

class SolidFillTest : public FormTest {
 protected:
  // Opens the drawing, ticks monochrome and "ソリッド", and marks each drawing point.
  HeadlessWindow& OpenAndMark(const std::string& drawing, const std::vector<Corner>& clicks) {
    WriteDrawing(drawing);
    HeadlessWindow& w = Open(600, 450);
    w.Tick(Control::CheckBox1, true);
    w.Tick(Control::CheckBox4, true);
    Mark(clicks);
    return w;
  }
  void Mark(const std::vector<Corner>& clicks) {
    for (const Corner& c : clicks) {
      const int x = DrawToPixelX(view(), c.x), y = DrawToPixelY(view(), c.y);
      window().Press(kMouseLeft, x, y);
      window().Release(x, y);
    }
  }
};

// A rectangular room, off the pixel grid, at 1:1 in paper units and at 1:50 in file units: one
// four-corner solid exactly the room, in the hatch's layer and colour, at the tail of the
// drawing; counted; written on OK as an "sl" record that reads back as the same solid.
TEST_F(SolidFillTest, ARectangularRoomIsOneSolidExactlyTheRoom) {
  struct Case {
    const char* name;
    const char* head;
    double scale;
  };
  for (const Case& c : {Case{"1:1 bz", "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nbz\r\n", 1},
                        Case{"1:50", "hs 50 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n", 50}}) {
    SCOPED_TRACE(c.name);
    const double x0 = 10.37 * c.scale, y0 = 20.71 * c.scale, x1 = 130.93 * c.scale,
                 y1 = 95.13 * c.scale;
    HeadlessWindow& w = OpenAndMark(
        std::string(c.head) + "lg0\r\nly3\r\nlc2\r\n" + Room(x0, y0, x1, y1), {{70, 60}});
    w.Select(Control::ComboBox1, 5);
    w.Click(Control::Button3);
    const TJGdata& doc = *form().Drawing();
    ASSERT_EQ(form().AddSolid4N, 1);
    EXPECT_EQ(form().AddSolid3N, 0);
    EXPECT_EQ(form().AddLineN, 0);
    EXPECT_EQ(w.GetText(Control::LabelN), u"線:0　点:0　円弧:0　ソリッド:1");
    ASSERT_EQ(doc.EntSld4.size(), 1u);
    EXPECT_EQ(doc.EntNo.back().yn, kEntSld4);
    const TEntSld4& s = doc.EntSld4[0];
    EXPECT_EQ(s.att.Col, 5);
    EXPECT_EQ(s.att.Lay, 3);
    const Solid solid = SolidsOf(doc)[0];
    for (const Corner& corner : {Corner{x0, y0}, Corner{x1, y0}, Corner{x1, y1}, Corner{x0, y1}}) {
      double nearest = INFINITY;
      for (const Corner& p : solid)
        nearest = std::min(nearest, std::hypot(p.x - corner.x, p.y - corner.y));
      EXPECT_LT(nearest, 1e-9) << corner.x << "," << corner.y;
    }

    w.Click(Control::Button1);
    ASSERT_TRUE(w.Closed());
    TJGdata back;
    back.OpenTempFile(Path("JWC_TEMP.TXT").u16string());
    ASSERT_EQ(back.EntSld4.size(), 1u);
    EXPECT_EQ(back.EntSld4[0].att.Col, 5);
    EXPECT_EQ(back.EntSld4[0].att.Lay, 3);
    const Solid read = SolidsOf(back)[0];
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(read[k].x, solid[k].x, 1e-12 * c.scale * 200);
      EXPECT_NEAR(read[k].y, solid[k].y, 1e-12 * c.scale * 200);
    }
  }
}

// An L-shaped room is two or three solids whose areas add up to the room's; a room with a
// square and a round column is covered within the chords' half pixel, the columns and the
// outside left out, and no two solids overlap. Both are filled in one run.
TEST_F(SolidFillTest, PiecesCoverTheRoomOnceAndLeaveTheColumnsOut) {
  const std::string l_room =
      "0 0 100 0\r\n100 0 100 40\r\n100 40 30 40\r\n30 40 30 90\r\n30 90 0 90\r\n0 90 0 0\r\n";
  const std::string column_room =
      Room(120, 0, 270, 120) + Room(180, 50, 200, 70) + "ci 230 40 12\r\n";
  OpenAndMark(std::string(kSquare.substr(0, kSquare.find("0 0 100"))) + l_room + column_room,
              {{15, 20}, {140, 100}});
  window().Click(Control::Button3);
  const std::vector<Solid> solids = SolidsOf(*form().Drawing());
  const double pixel = 1 / view().ViewScale;
  double l_area = 0, column_area = 0;
  int l_pieces = 0;
  for (const Solid& s : solids) {
    const bool left = std::all_of(s.begin(), s.end(), [](const Corner& c) { return c.x <= 100; });
    (left ? l_area : column_area) += AreaOf(s);
    l_pieces += left;
  }
  EXPECT_GE(l_pieces, 2);
  EXPECT_LE(l_pieces, 3);
  const double l_wanted = 100 * 40 + 30 * 50;
  EXPECT_NEAR(l_area, l_wanted, 1e-9 * l_wanted);
  const double column_wanted = 150 * 120 - 20 * 20 - std::numbers::pi * 12 * 12;
  EXPECT_LE(column_area, column_wanted * (1 + 1e-9));
  EXPECT_GE(column_area, column_wanted - 2 * std::numbers::pi * 12 * 0.5 * pixel);
  for (double y = -4.3; y < 125; y += 1.3) {
    for (double x = -4.3; x < 275; x += 1.3) {
      const bool in_l = x > 0 && y > 0 && ((x < 100 && y < 40) || (x < 30 && y < 90));
      const bool in_room = x > 120 && x < 270 && y > 0 && y < 120;
      const bool in_column =
          (x >= 180 && x <= 200 && y >= 50 && y <= 70) || std::hypot(x - 230, y - 40) <= 12;
      const int n = SolidsAt(solids, x, y);
      if (in_l || (in_room && !in_column && std::hypot(x - 230, y - 40) > 12 + 0.5 * pixel)) {
        EXPECT_EQ(n, 1) << x << "," << y;
      } else if (!in_l && !(in_room && !in_column)) {
        EXPECT_EQ(n, 0) << x << "," << y;
      }
    }
  }
}

// The rings of the regions clicked with "ソリッド" ticked are made while the user goes on
// marking; the run takes them and lays the same solids as a run that makes every ring itself
// (the box ticked only after the clicks).
TEST_F(SolidFillTest, RingsMadeWhileMarkingGiveTheSameSolids) {
  WriteDrawing(
      std::string(kSquare.substr(0, kSquare.find("0 0 100"))) +
      "0 0 100 0\r\n100 0 100 40\r\n100 40 30 40\r\n30 40 30 90\r\n30 90 0 90\r\n0 90 0 0\r\n" +
      Room(120, 0, 270, 120) + Room(180, 50, 200, 70) + "ci 230 40 12\r\n");
  HeadlessWindow& w = Open(600, 450);
  w.Tick(Control::CheckBox1, true);
  const std::vector<Corner> clicks{{15, 20}, {140, 100}};
  Mark(clicks);
  w.Tick(Control::CheckBox4, true);
  w.Click(Control::Button3);
  EXPECT_EQ(form().RingsMadeAhead, 0u);
  const std::vector<Solid> in_run = SolidsOf(*form().Drawing());
  ASSERT_GT(in_run.size(), 3u);

  w.Key(KeyCode::Delete, false);
  Mark(clicks);
  // The user's pause before the run: the thread has long made the four rings (the L, the
  // room and its two columns).
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  w.Click(Control::Button3);
  EXPECT_EQ(form().RingsMadeAhead, 4u);
  const std::vector<Solid> ahead = SolidsOf(*form().Drawing());
  ASSERT_EQ(ahead.size(), in_run.size());
  for (size_t k = 0; k < ahead.size(); ++k) {
    ASSERT_EQ(ahead[k].size(), in_run[k].size());
    for (size_t i = 0; i < ahead[k].size(); ++i) {
      EXPECT_EQ(ahead[k][i].x, in_run[k][i].x) << k << ":" << i;
      EXPECT_EQ(ahead[k][i].y, in_run[k][i].y) << k << ":" << i;
    }
  }
}

// Ctrl+Z takes back the solids of the last run and leaves the hatch of the run before; Delete
// takes everything. Unticked, a run hatches as it always has.
TEST_F(SolidFillTest, UndoAndDeleteTakeSolidsBackLikeHatch) {
  HeadlessWindow& w = OpenAndMark(std::string(kSquare) + Room(120, 0, 200, 100), {});
  w.Tick(Control::CheckBox4, false);
  w.Type(Control::Edit1, u"10");
  Mark({{50, 50}});
  w.Click(Control::Button3);
  const int lines = form().AddLineN;
  ASSERT_GT(lines, 0);
  EXPECT_EQ(form().AddSolid4N + form().AddSolid3N, 0);
  const std::vector<TEntNo> after_hatch = form().Drawing()->EntNo;

  w.Tick(Control::CheckBox4, true);
  Mark({{150, 50}});
  w.Click(Control::Button3);
  EXPECT_EQ(form().AddLineN, lines);
  EXPECT_EQ(form().AddSolid4N, 1);
  EXPECT_EQ(w.GetText(Control::LabelN), u"線:" + IntStr(lines) + u"　点:0　円弧:0　ソリッド:1");

  w.Key(KeyCode::Undo, false);
  EXPECT_EQ(form().AddSolid4N, 0);
  EXPECT_TRUE(form().Drawing()->EntSld4.empty());
  EXPECT_EQ(form().AddLineN, lines);
  const std::vector<TEntNo>& now = form().Drawing()->EntNo;
  ASSERT_EQ(now.size(), after_hatch.size());
  EXPECT_TRUE(
      std::equal(now.begin(), now.end(), after_hatch.begin(),
                 [](const TEntNo& a, const TEntNo& b) { return a.yn == b.yn && a.no == b.no; }));

  Mark({{150, 50}});
  w.Click(Control::Button3);
  ASSERT_EQ(form().AddSolid4N, 1);
  w.Key(KeyCode::Delete, false);
  EXPECT_EQ(form().AddSolid4N + form().AddLineN, 0);
  EXPECT_EQ(form().Drawing()->EntN(), 8);
  EXPECT_EQ(w.GetText(Control::LabelN), u"線:0　点:0　円弧:0　ソリッド:0");
}

}  // namespace
}  // namespace vardo::test
