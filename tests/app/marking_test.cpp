// Marking through the form: regions the window cuts marked and hatched whole, marks that follow
// zooms and pans, regions that are not closed refused, and Backspace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "form_fixture.h"

namespace vardo::test {
namespace {

constexpr uint32_t kBlue = 0xFF0000;
constexpr char16_t kNotClosed[] =
    u"クリックした箇所は閉じた領域ではありません：図形の切れ目を確認して下さい。";
constexpr char16_t kTooLarge[] =
    u"クリックした領域はこの表示倍率では大きすぎて塗れません：縮小表示してからクリックして下さい。";

// Two squares side by side, 100 units each and 50 apart, and a U open at the top beside them.
constexpr std::string_view kTwoSquaresAndAnOpenRoom =
    "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n"
    "lg0\r\nly0\r\nlc2\r\n"
    "0 0 100 0\r\n100 0 100 100\r\n100 100 0 100\r\n0 100 0 0\r\n"
    "150 0 250 0\r\n250 0 250 100\r\n250 100 150 100\r\n150 100 150 0\r\n"
    "300 0 400 0\r\n400 0 400 100\r\n300 0 300 100\r\n";

class MarkingTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    WriteDrawing(kSquare);
  }

  void ClickAt(double x, double y) {
    const int px = DrawToPixelX(view(), x), py = DrawToPixelY(view(), y);
    window().Press(kMouseLeft, px, py);
    window().Release(px, py);
  }

  // Runs at spacing 10, angle 0 (with "端点補正" as snap says) and returns the lines added.
  std::vector<TEntLine> Run(bool snap) {
    window().Tick(Control::CheckBox3, snap);
    window().Type(Control::Edit1, u"10");
    window().Type(Control::ComboBox4, u"0");
    const size_t before = form().Drawing()->EntLine.size();
    window().Click(Control::Button3);
    const std::vector<TEntLine>& all = form().Drawing()->EntLine;
    return std::vector<TEntLine>(all.begin() + static_cast<long>(before), all.end());
  }

  static void ExpectSameLines(const std::vector<TEntLine>& a, const std::vector<TEntLine>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(a[i].x1, b[i].x1, 1e-9) << i;
      EXPECT_NEAR(a[i].y1, b[i].y1, 1e-9) << i;
      EXPECT_NEAR(a[i].x2, b[i].x2, 1e-9) << i;
      EXPECT_NEAR(a[i].y2, b[i].y2, 1e-9) << i;
    }
  }
};

// Zoomed in on the square's centre until the square is three times the window's width: the
// click marks it whole, the run hatches it from wall to wall, exactly on the walls with
// "端点補正" and a pixel inside without; also when the view is panned after the click so that
// the pass-through point lies off the window.
TEST_F(MarkingTest, ARoomTheWindowCutsIsHatchedWhole) {
  for (const auto& [snap, pan] : {std::pair{true, false}, {false, false}, {true, true}}) {
    HeadlessWindow& w = Open();
    w.Tick(Control::CheckBox1, true);
    for (int k = 0; k < 3; ++k)
      w.Key(KeyCode::PageUp, false);
    ASSERT_GT(100 * view().ViewScale, 2 * view().ViewWidth);
    ClickAt(50, 50);
    if (pan) {
      w.PointAt(200, 150);
      w.Key(KeyCode::Right, false);
      w.Key(KeyCode::Right, false);
      ASSERT_LT(form().HatX, 0);
    }
    EXPECT_EQ(form().Marks().Seeds().size(), 1u);
    // Marked well beyond the window: the square is over 8 times its area.
    EXPECT_GT(static_cast<double>(form().Marks().MarkedCount()),
              4.0 * view().ViewWidth * view().ViewHeight);
    const std::vector<TEntLine> lines = Run(snap);
    ASSERT_EQ(lines.size(), 9u) << snap;
    const double pixel = 1 / view().ViewScale;
    for (const TEntLine& l : lines) {
      const double left = std::min(l.x1, l.x2), right = std::max(l.x1, l.x2);
      if (snap) {
        EXPECT_NEAR(left, 0, 1e-9);
        EXPECT_NEAR(right, 100, 1e-9);
      } else {
        EXPECT_GT(left, 0.1 * pixel);
        EXPECT_LT(left, 2 * pixel);
        EXPECT_LT(right, 100 - 0.1 * pixel);
        EXPECT_GT(right, 100 - 2 * pixel);
      }
    }
    // The run used the marks up.
    EXPECT_TRUE(form().Marks().Seeds().empty());
    EXPECT_EQ(CountColour(kBlue), 0);
  }
}

// Marks kept through a wheel zoom in and out, a pan and back, and a resize: the run after them
// lays the lines of a run straight after the click.
TEST_F(MarkingTest, MarksFollowZoomsAndPansAndTheRunIsTheSame) {
  for (const bool snap : {true, false}) {
    HeadlessWindow& w = Open();
    w.Tick(Control::CheckBox1, true);
    ClickAt(40, 60);
    const int blue = CountColour(kBlue);
    const size_t marked = form().Marks().MarkedCount();
    ASSERT_GT(blue, 1000);
    const std::vector<TEntLine> straight = Run(snap);
    ASSERT_FALSE(straight.empty());
    w.Key(KeyCode::Delete, false);

    ClickAt(40, 60);
    w.Wheel(false, 120, 90);
    EXPECT_GT(CountColour(kBlue), blue);  // larger on the screen
    w.Wheel(true, 120, 90);
    EXPECT_EQ(CountColour(kBlue), blue);
    w.Key(KeyCode::Left, false);
    EXPECT_GT(CountColour(kBlue), 0);
    w.Key(KeyCode::Right, false);
    EXPECT_EQ(form().Marks().Seeds().size(), 1u);
    EXPECT_EQ(form().Marks().MarkedCount(), marked);
    EXPECT_EQ(CountColour(kBlue), blue);
    ExpectSameLines(Run(snap), straight);
  }
}

// After a resize the next paint shows the current view with the marks filled in it.
TEST_F(MarkingTest, AResizeFillsTheMarksInTheNewView) {
  HeadlessWindow& w = Open();
  w.Tick(Control::CheckBox1, true);
  ClickAt(50, 50);
  const size_t marked = form().Marks().MarkedCount();
  w.ResizePaintBox(500, 400);
  EXPECT_EQ(form().Marks().MarkedCount(), marked);
  const int x = DrawToPixelX(view(), 50), y = DrawToPixelY(view(), 50);
  EXPECT_EQ(w.Screen().GetPixel(x, y), kBlue);
  EXPECT_NE(w.Screen().GetPixel(DrawToPixelX(view(), -20), y), kBlue);
}

// A click into the U open at the top, or beside every shape, marks nothing: a beep, the status
// says why, the pass-through point stays, and a run adds nothing.
TEST_F(MarkingTest, AClickIntoARegionThatIsNotClosedIsRefused) {
  WriteDrawing(kTwoSquaresAndAnOpenRoom);
  HeadlessWindow& w = Open();
  w.Tick(Control::CheckBox1, true);
  ClickAt(50, 50);
  const int hat_x = form().HatX, hat_y = form().HatY;
  const int blue = CountColour(kBlue);
  for (const auto& [x, y] : {std::pair{350.0, 50.0}, std::pair{125.0, 50.0}}) {
    const int beeps = w.Beeps();
    ClickAt(x, y);
    EXPECT_EQ(w.Beeps(), beeps + 1);
    EXPECT_EQ(w.GetText(Control::LabelM), kNotClosed);
    EXPECT_EQ(CountColour(kBlue), blue);
    EXPECT_EQ(form().Marks().Seeds().size(), 1u);
    EXPECT_EQ(form().HatX, hat_x);
    EXPECT_EQ(form().HatY, hat_y);
  }
  w.Key(KeyCode::Backspace, false);
  EXPECT_EQ(CountColour(kBlue), 0);
  ClickAt(350, 50);
  Run(true);
  EXPECT_EQ(form().AddLineN, 0);
}

// Zoomed in so far that the square no longer fits the raster's budget: the click asks for a
// zoom out; after Home the same click marks the square.
TEST_F(MarkingTest, ARegionLargerThanTheBudgetAsksForAZoomOut) {
  HeadlessWindow& w = Open();
  w.Tick(Control::CheckBox1, true);
  while (100 * view().ViewScale < 9000)
    w.Key(KeyCode::PageUp, false);
  ClickAt(50, 50);
  EXPECT_EQ(w.GetText(Control::LabelM), kTooLarge);
  EXPECT_TRUE(form().Marks().Seeds().empty());
  EXPECT_LE(static_cast<double>(form().Marks().Raster().Width()) * form().Marks().Raster().Height(),
            kMarkingBudgetPixels);
  w.Key(KeyCode::Home, false);
  ClickAt(50, 50);
  EXPECT_EQ(form().Marks().Seeds().size(), 1u);
  EXPECT_GT(CountColour(kBlue), 0);
}

// Backspace takes back the last mark and the pass-through point with it; the run hatches what is
// left.
TEST_F(MarkingTest, BackspaceRemovesTheLastMark) {
  WriteDrawing(kTwoSquaresAndAnOpenRoom);
  HeadlessWindow& w = Open();
  w.Tick(Control::CheckBox1, true);
  ClickAt(50, 45);
  const int one = CountColour(kBlue);
  const int hat_x = form().HatX, hat_y = form().HatY;
  ClickAt(200, 50);
  ASSERT_GT(CountColour(kBlue), one);
  EXPECT_TRUE(w.Key(KeyCode::Backspace, false));
  EXPECT_EQ(CountColour(kBlue), one);
  EXPECT_EQ(form().Marks().Seeds().size(), 1u);
  EXPECT_EQ(form().HatX, hat_x);
  EXPECT_EQ(form().HatY, hat_y);
  const std::vector<TEntLine> lines = Run(true);
  ASSERT_EQ(lines.size(), 10u);  // y = 5, 15, ... 95 through the first click
  for (const TEntLine& l : lines) {
    EXPECT_NEAR(std::min(l.x1, l.x2), 0, 1e-9);
    EXPECT_NEAR(std::max(l.x1, l.x2), 100, 1e-9);
  }
  // With no mark left Backspace does nothing.
  EXPECT_TRUE(w.Key(KeyCode::Backspace, false));
  EXPECT_TRUE(form().Marks().Seeds().empty());
}

// The square with its top wall stopping short of the middle on both sides.
constexpr std::string_view kGappedSquare =
    "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n"
    "lg0\r\nly0\r\nlc2\r\n"
    "0 0 100 0\r\n100 0 100 100\r\n100 100 50.65 100\r\n49.35 100 0 100\r\n0 100 0 0\r\n";

// The gap of three pixels in the top wall: refused at tolerances 0 and 2; at 4 the square is
// marked and nothing outside it, and the vertical hatch ends on the walls (exactly, with
// "端点補正") and, through the gap, on the wall's row. The tolerance is read from "隙間許容".
TEST_F(MarkingTest, AGapUpToTheToleranceIsClosed) {
  WriteDrawing(kSquare);
  Open();
  window().Tick(Control::CheckBox1, true);
  ClickAt(50, 50);
  const size_t closed = form().Marks().MarkedCount();

  WriteDrawing(kGappedSquare);
  HeadlessWindow& w = Open();
  w.Tick(Control::CheckBox1, true);
  EXPECT_EQ(w.GetText(Control::Edit3), u"0");
  const Surface& screen = w.Screen();
  const int row = DrawToPixelY(view(), 100);
  int gap = 0;
  for (int x = DrawToPixelX(view(), 40); x <= DrawToPixelX(view(), 60); ++x)
    gap += screen.GetPixel(x, row) != 0;
  ASSERT_EQ(gap, 3);
  for (const char16_t* tolerance : {u"0", u"2"}) {
    w.Type(Control::Edit3, tolerance);
    ClickAt(50, 50);
    EXPECT_EQ(w.GetText(Control::LabelM), kNotClosed) << (tolerance[0] == u'0' ? 0 : 2);
    EXPECT_TRUE(form().Marks().Seeds().empty());
  }
  w.Type(Control::Edit3, u"4");
  ClickAt(50, 50);
  ASSERT_EQ(form().Marks().Seeds().size(), 1u);
  // The square's own pixels and the gap's on the wall's row.
  EXPECT_EQ(form().Marks().MarkedCount(), closed + 3);
  EXPECT_NE(w.Screen().GetPixel(DrawToPixelX(view(), 50), row - 1), kBlue);
  window().Type(Control::ComboBox4, u"90");
  window().Tick(Control::CheckBox3, true);
  window().Type(Control::Edit1, u"10");
  window().Click(Control::Button3);
  const std::vector<TEntLine>& lines = form().Drawing()->EntLine;
  ASSERT_EQ(lines.size(), 5u + 9u);
  const double pixel = 1 / view().ViewScale;
  int through_gap = 0;
  for (size_t i = 5; i < lines.size(); ++i) {
    const TEntLine& l = lines[i];
    EXPECT_NEAR(std::min(l.y1, l.y2), 0, 1e-9);
    const double top = std::max(l.y1, l.y2);
    if (std::fabs(l.x1 - 50) < 1.5) {
      ++through_gap;
      EXPECT_NEAR(top, 100, pixel) << l.x1;
    } else {
      EXPECT_NEAR(top, 100, 1e-9) << l.x1;
    }
  }
  EXPECT_EQ(through_gap, 1);
}

// Three runs, then Ctrl+Z: the document and the written file are those of the first two runs
// alone; Ctrl+Z again takes the second run back; with nothing left it does nothing.
TEST_F(MarkingTest, UndoTakesBackTheLastRun) {
  WriteDrawing(kTwoSquaresAndAnOpenRoom);
  const auto runs = [&](int count) {
    HeadlessWindow& w = Open();
    w.Tick(Control::CheckBox1, true);
    const std::pair<double, double> clicks[] = {{50, 50}, {200, 50}, {45, 35}};
    const char16_t* angles[] = {u"0", u"90", u"45"};
    for (int k = 0; k < count; ++k) {
      ClickAt(clicks[k].first, clicks[k].second);
      window().Type(Control::ComboBox4, angles[k]);
      window().Type(Control::Edit1, u"10");
      window().Click(Control::Button3);
    }
    return form().Drawing()->EntLine;
  };
  const std::vector<TEntLine> two = runs(2);
  const size_t two_entities = form().Drawing()->EntNo.size();
  const std::u16string two_counters = window().GetText(Control::LabelN);
  window().Click(Control::Button1);
  const std::string two_file = ReadFile("JWC_TEMP.TXT");

  WriteDrawing(kTwoSquaresAndAnOpenRoom);
  const std::vector<TEntLine> three = runs(3);
  ASSERT_GT(three.size(), two.size());
  HeadlessWindow& w = window();
  EXPECT_TRUE(w.Key(KeyCode::Undo, false));
  ExpectSameLines(form().Drawing()->EntLine, two);
  EXPECT_EQ(form().Drawing()->EntNo.size(), two_entities);
  EXPECT_EQ(w.GetText(Control::LabelN), two_counters);
  w.Key(KeyCode::Undo, false);
  EXPECT_LT(form().Drawing()->EntLine.size(), two.size());
  EXPECT_GT(form().AddLineN, 0);
  w.Key(KeyCode::Undo, false);
  EXPECT_EQ(form().AddLineN, 0);
  const std::vector<TEntLine> none = form().Drawing()->EntLine;
  w.Key(KeyCode::Undo, false);
  EXPECT_EQ(form().Drawing()->EntLine.size(), none.size());
  EXPECT_EQ(w.GetText(Control::LabelN), u"線:0　点:0　円弧:0　ソリッド:0");

  // Runs after an undo stack on what is left, and OK writes it.
  WriteDrawing(kTwoSquaresAndAnOpenRoom);
  runs(3);
  window().Key(KeyCode::Undo, false);
  window().Click(Control::Button1);
  EXPECT_EQ(ReadFile("JWC_TEMP.TXT"), two_file);
}

}  // namespace
}  // namespace vardo::test
