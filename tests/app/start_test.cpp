// Start-up, the settings file, OK and Cancel, driven through the headless shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form_layout.h"
#include "common/numbers.h"
#include "form_fixture.h"

namespace vardo::test {
namespace {

using StartTest = FormTest;

// With a drawing but no settings file, start-up takes its defaults: a 480 by 480 window at (50,
// 50), both lists on their first item, grid off with spacing 10, and the end correction box
// ticked.
TEST_F(StartTest, FirstRunWithoutSettingsShowsTheDefaults) {
  WriteDrawing(kSquare);
  HeadlessWindow& w = Open();
  const ScreenRect b = w.GetBounds();
  EXPECT_EQ(b.left, 50);
  EXPECT_EQ(b.top, 50);
  EXPECT_EQ(b.width, 480);
  EXPECT_EQ(b.height, 480);
  EXPECT_EQ(w.GetText(Control::Edit1), u"1");
  EXPECT_EQ(w.GetText(Control::ComboBox4), u"0");
  EXPECT_EQ(w.GetText(Control::Edit2), u"1");
  EXPECT_EQ(w.GetText(Control::ComboBox5), u"0");
  EXPECT_FALSE(w.Checked(Control::CheckBox2));
  EXPECT_TRUE(w.Checked(Control::CheckBox3));
  // ASSERT rather than EXPECT, so that the [0] lookups below never index an empty list.
  ASSERT_EQ(w.Items(Control::ComboBox1).size(), 266u);
  ASSERT_EQ(w.Items(Control::ComboBox2).size(), 51u);
  EXPECT_EQ(w.GetItemIndex(Control::ComboBox1), 0);
  EXPECT_EQ(w.GetItemIndex(Control::ComboBox2), 0);
  EXPECT_EQ(w.Items(Control::ComboBox1)[0], u"現在線色");
  EXPECT_EQ(w.Items(Control::ComboBox2)[0], u"現在線種");
  EXPECT_EQ(w.GetText(Control::LabelM), u"ハッチを行う箇所をクリックして下さい。");
  EXPECT_EQ(w.GetText(Control::LabelN), u"線:0　点:0　円弧:0　ソリッド:0");
  EXPECT_EQ(form().grd, 0);
  EXPECT_DOUBLE_EQ(form().grdn, 10.0);
  EXPECT_TRUE(form().FirstDrawFlag);
}

// Index 0 holds the "current" entry, so the colour names begin at 1: indices 1 to 9 are the
// numbered colours and 10 to 265 are SXF-1 to SXF-256. That makes 266 items. Line types run 1 to
// 9, then five random types at 10 to 14, four double-length types at 15 to 18, and SXF-1 to SXF-32
// at 19 to 50. That makes 51 items.
TEST(FormLayoutTest, ListsNumberTheirItemsWithoutLeadingZeros) {
  const std::vector<std::u16string> colours = LineColourItems();
  EXPECT_EQ(colours[1], u"線色1");
  EXPECT_EQ(colours[9], u"線色9");
  EXPECT_EQ(colours[10], u"SXF-1");
  EXPECT_EQ(colours[265], u"SXF-256");
  const std::vector<std::u16string> types = LineTypeItems();
  EXPECT_EQ(types[9], u"線種9");
  EXPECT_EQ(types[10], u"ランダム線1");
  EXPECT_EQ(types[14], u"ランダム線5");
  EXPECT_EQ(types[15], u"倍長線種1");
  EXPECT_EQ(types[18], u"倍長線種4");
  EXPECT_EQ(types[19], u"SXF-1");
  EXPECT_EQ(types[50], u"SXF-32");
}

// name becomes the instance's test name; lines is the settings file in order; the rest are the
// expected window bounds, colour list index and text of Edit1 after start-up.
struct SettingsCase {
  const char* name;
  std::vector<std::string> lines;
  int left, top, width, height;
  int col;
  std::u16string spacing;
};

class SettingsFileTest : public FormTest, public ::testing::WithParamInterface<SettingsCase> {};

// The first four settings lines are the window's left, top, width and height, the seventh is the
// colour index and the eleventh the spacing. In ExtraLinesIgnored, "3" and "2.5" sit at those
// places.
TEST_P(SettingsFileTest, ReadsWhatItCanAndKeepsTheRest) {
  const SettingsCase& c = GetParam();
  WriteDrawing(kSquare);
  WriteSettings(c.lines);
  HeadlessWindow& w = Open();
  const ScreenRect b = w.GetBounds();
  EXPECT_EQ(b.left, c.left);
  EXPECT_EQ(b.top, c.top);
  EXPECT_EQ(b.width, c.width);
  EXPECT_EQ(b.height, c.height);
  EXPECT_EQ(w.GetItemIndex(Control::ComboBox1), c.col);
  // The list's selection and the form's col field must agree, since the form is what a later run
  // and OK read.
  EXPECT_EQ(form().col, c.col);
  EXPECT_EQ(w.GetText(Control::Edit1), c.spacing);
}

// NarrowWindow shows the minimum of 320 in each direction (200 x 100 becomes 320 x 320). In
// Garbage, the eleventh line "one" reads as 0, so Edit1 shows "0". In ColourOutsideTheList,
// 2147483647 falls back to index 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileTest,
    ::testing::Values(
        // Missing lines keep their defaults; the default height passes the minimum check.
        SettingsCase{"ThreeLines", {"100", "120", "640"}, 100, 120, 640, 480, 0, u"1"},
        SettingsCase{"NarrowWindow", {"0", "0", "200", "100"}, 0, 0, 320, 320, 0, u"1"},
        // A line that is no number reads as 0; the window size then rises to the minimum.
        SettingsCase{"Garbage",
                     {"x", "", "wide", "1,5", "?", "ten", "abc", "", "", "", "one"},
                     0,
                     0,
                     320,
                     320,
                     0,
                     u"0"},
        SettingsCase{"ExtraLinesIgnored",
                     {"10", "20", "500", "400", "0", "10", "3", "0", "-1", "0", "2.5", "30", "1",
                      "0", "99", "junk"},
                     10,
                     20,
                     500,
                     400,
                     3,
                     u"2.5"},
        // An index beyond the list would reach the document as a colour that does not exist.
        SettingsCase{"ColourOutsideTheList",
                     {"10", "20", "500", "400", "0", "10", "2147483647"},
                     10,
                     20,
                     500,
                     400,
                     0,
                     u"1"}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// Lines of 70, 80, 600, 500, 1, 5, 2, 3: the first is the left edge, the fourth the height, the
// fifth the grid switch and the eighth the line type.
TEST_F(StartTest, ReadsSettingsWithoutAByteOrderMarkAndWithBareCarriageReturns) {
  WriteDrawing(kSquare);
  // WriteFile puts the bytes down exactly as given, so the separators stay bare CRs with no byte
  // order mark.
  WriteFile("VardoHatch.dat", "70\r80\r600\r500\r1\r5\r2\r3\r");
  Open();
  EXPECT_EQ(form().Fmx, 70);
  EXPECT_EQ(form().Fmh, 500);
  EXPECT_EQ(form().grd, 1);
  EXPECT_EQ(form().ltp, 3);
}

TEST_F(StartTest, AGarbageLineTypeIndexFallsBackToTheFirstItem) {
  WriteDrawing(kSquare);
  // The eighth line is the line-type index; 51 is one past the last of the 51 items (0 to 50), so
  // the list falls back to 0.
  WriteSettings({"1", "1", "480", "480", "0", "10", "0", "51"});
  HeadlessWindow& w = Open();
  EXPECT_EQ(w.GetItemIndex(Control::ComboBox2), 0);
}

// An hp1 and an hp2 record in the drawing switch the grid on, with its origin at the first point
// (10, 20).
TEST_F(StartTest, TwoIndicatedPointsSwitchTheGridOnAndOkSavesIt) {
  std::string drawing(kSquare);
  drawing += "hp1 10 20\r\nhp2 30 40\r\n";
  WriteDrawing(drawing);
  Open();
  EXPECT_EQ(form().grd, 1);
  EXPECT_DOUBLE_EQ(form().grdx, 10);
  EXPECT_DOUBLE_EQ(form().grdy, 20);
  // OK refuses when the run added nothing, so the square is marked and Button3 run before OK can
  // write the settings.
  MarkSquare();
  window().Click(Control::Button3);
  window().Click(Control::Button1);
  ASSERT_TRUE(window().Closed());
  const std::vector<std::string> lines = SettingsLines();
  // OK always writes seventeen lines, however many were read.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[4], "1");
}

// The end correction's line comes after the fourteen others: a file without it (every file
// written before it existed) reads as on. "端点補正" shows the setting; ticking or clearing it
// changes the setting, and OK saves what the box shows.
TEST_F(StartTest, TheEndCorrectionLineReadsAsOnWhenMissingAndFollowsItsBox) {
  // Fourteen lines end just before the end correction's place, index 14.
  const std::vector<std::string> fourteen = {"10", "20", "500", "400", "0", "2.5", "3",
                                             "4",  "-1", "0",   "1",   "0", "1",   "0"};
  // extra is appended after the fourteen lines; read and saved are 0 or 1.
  struct Case {
    std::vector<std::string> extra;
    int read;   // the setting after start-up
    int saved;  // the box's state at OK
  };
  // The first three cases keep the box as read; the last two flip it, cleared after a missing line
  // and ticked after "0".
  for (const Case& c :
       {Case{{}, 1, 1}, Case{{"0"}, 0, 0}, Case{{"1"}, 1, 1}, Case{{}, 1, 0}, Case{{"0"}, 0, 1}}) {
    SCOPED_TRACE(std::to_string(c.read) + " -> " + std::to_string(c.saved));
    // Each pass writes both files again and opens a new window, so one pass's OK does not leak
    // into the next pass's start-up.
    std::vector<std::string> settings = fourteen;
    settings.insert(settings.end(), c.extra.begin(), c.extra.end());
    WriteDrawing(kSquare);
    WriteSettings(settings);
    HeadlessWindow& w = Open();
    EXPECT_EQ(form().hat_sn, c.read) << settings.size() << " lines";
    EXPECT_EQ(w.Checked(Control::CheckBox3), c.read != 0);
    // Ticking or clearing the box changes hat_sn at once, before any OK.
    w.Tick(Control::CheckBox3, c.saved != 0);
    EXPECT_EQ(form().hat_sn, c.saved);
    MarkSquare();
    w.Click(Control::Button3);
    w.Click(Control::Button1);
    ASSERT_TRUE(w.Closed());
    const std::vector<std::string> lines = SettingsLines();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[14], std::to_string(c.saved));
  }
}

// The gap tolerance is the line after the end correction's: a file without it reads as 0, and
// what lies outside 0 .. 20 is brought within; "隙間許容" shows it, and OK saves what it holds.
TEST_F(StartTest, TheGapToleranceLineReadsAsZeroWhenMissing) {
  // Fifteen lines end just before the gap tolerance's place, index 15.
  const std::vector<std::string> fifteen = {"10", "20", "500", "400", "0", "2.5", "3", "4",
                                            "-1", "0",  "1",   "0",   "1", "0",   "1"};
  // "25" is clamped down to 20; "-3" and the non-number "x" both become 0.
  for (const auto& [extra, read] :
       {std::pair<std::string, int>{"", 0}, {"7", 7}, {"25", 20}, {"-3", 0}, {"x", 0}}) {
    std::vector<std::string> settings = fifteen;
    // An empty extra stands for no sixteenth line at all, not for an empty one.
    if (!extra.empty()) settings.push_back(extra);
    WriteDrawing(kSquare);
    WriteSettings(settings);
    HeadlessWindow& w = Open();
    EXPECT_EQ(form().hat_gap, read) << extra;
    EXPECT_EQ(w.GetText(Control::Edit3), IntStr(read)) << extra;
  }
  // window() is the last pass's window. "99" typed into Edit3 is saved as 20, so the 0 .. 20 clamp
  // holds at OK as well.
  window().Type(Control::Edit3, u"99");
  MarkSquare();
  window().Click(Control::Button3);
  window().Click(Control::Button1);
  ASSERT_EQ(SettingsLines().size(), 17u);
  EXPECT_EQ(SettingsLines()[15], "20");
}

// "ソリッド" is the line after the gap tolerance's: a file without it reads as off; the box shows
// it, and OK saves what the box shows.
TEST_F(StartTest, TheSolidLineReadsAsOffWhenMissingAndFollowsItsBox) {
  // Sixteen lines end just before the solid's place, index 16.
  const std::vector<std::string> sixteen = {"10", "20", "500", "400", "0", "2.5", "3", "4",
                                            "-1", "0",  "1",   "0",   "1", "0",   "1", "0"};
  for (const auto& [extra, read] : {std::pair<std::string, int>{"", 0}, {"1", 1}, {"0", 0}}) {
    std::vector<std::string> settings = sixteen;
    if (!extra.empty()) settings.push_back(extra);
    WriteDrawing(kSquare);
    WriteSettings(settings);
    HeadlessWindow& w = Open();
    EXPECT_EQ(form().hat_solid, read) << extra;
    EXPECT_EQ(w.Checked(Control::CheckBox4), read != 0) << extra;
  }
  // The last pass read "0", so this tick is what makes the saved line "1".
  window().Tick(Control::CheckBox4, true);
  MarkSquare();
  window().Click(Control::Button3);
  window().Click(Control::Button1);
  ASSERT_EQ(SettingsLines().size(), 17u);
  EXPECT_EQ(SettingsLines()[16], "1");
}

// hp1 alone does not set the grid; with no settings file it stays at the default 0.
TEST_F(StartTest, OneIndicatedPointLeavesTheGridAsSaved) {
  std::string drawing(kSquare);
  drawing += "hp1 10 20\r\n";
  WriteDrawing(drawing);
  Open();
  EXPECT_EQ(form().grd, 0);
}

// Scale 1:100, grid spacing 10 paper units in the settings: lines every 10 paper units on the
// screen, and 10 again in the settings file after OK.
TEST_F(StartTest, GridSpacingIsPaperUnitsInTheFileAndOnTheScreen) {
  // The hs scale 100 makes the 10000-unit square 100 paper units across.
  WriteDrawing(
      "hs 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc2\r\n"
      "0 0 10000 0\r\n10000 0 10000 10000\r\n10000 10000 0 10000\r\n0 10000 0 0\r\n");
  // Grid switched on (fifth line) with spacing 10 (sixth line). In drawing units that is 10 × 100
  // = 1000, which is the grdn checked below.
  WriteSettings({"50", "50", "480", "480", "1", "10"});
  Open();
  EXPECT_DOUBLE_EQ(form().grdn, 1000);
  // DrawToPixelX/Y take paper units here: y 55 lies midway between grid rows at 50 and 60.
  const int row = DrawToPixelY(view(), 55);  // between two grid rows
  for (double x : {10.0, 20.0, 90.0}) {
    EXPECT_EQ(window().Screen().GetPixel(DrawToPixelX(view(), x), row), 0xC0C0C0u) << x;
  }
  // x 15 is midway between grid columns, so the pixel keeps the background white.
  EXPECT_EQ(window().Screen().GetPixel(DrawToPixelX(view(), 15), row), 0xFFFFFFu);

  MarkSquare();
  window().Click(Control::Button3);
  window().Click(Control::Button1);
  ASSERT_TRUE(window().Closed());
  const std::vector<std::string> lines = SettingsLines();
  ASSERT_EQ(lines.size(), 17u);
  // The sixth line goes back out as paper units (10), not as the internal 1000.
  EXPECT_EQ(lines[5], "10");
}

TEST_F(StartTest, OkWritesTheDrawingWithTheHatchAndTheSettings) {
  WriteDrawing(kSquare);
  // Fourteen lines, so the end correction reads as on and is saved as "1" at index 14.
  WriteSettings({"10", "20", "500", "400", "0", "2.5", "3", "4", "-1", "0", "1", "0", "1", "0"});
  HeadlessWindow& w = Open();
  MarkSquare();
  w.Type(Control::Edit1, u"12.5");
  w.Type(Control::ComboBox4, u"30");
  w.Tick(Control::CheckBox2, true);
  w.Type(Control::Edit2, u"7");
  w.Type(Control::ComboBox5, u"-45");
  w.Select(Control::ComboBox1, 12);
  w.Type(Control::Edit3, u"3");
  w.Click(Control::Button3);
  // The bounds saved are those the window has at OK, not those at start-up.
  w.SetBounds({5, 6, 700, 650});
  w.Click(Control::Button1);
  ASSERT_TRUE(w.Closed());
  EXPECT_EQ(SettingsLines(),
            (std::vector<std::string>{"5", "6", "700", "650", "0", "2.5", "12", "4", "-1", "1",
                                      "12.5", "30", "7", "-45", "1", "3", "0"}));
  const std::string out = ReadFile("JWC_TEMP.TXT");
  EXPECT_EQ(out.substr(0, 4), "hd\r\n");
  // The hatch lines follow the square, in SXF colour 3 (list index 12).
  EXPECT_NE(out.find("lc103\r\n"), std::string::npos);
}

// A bz record in the host drawing is written straight after hd, before the drawing's entities.
TEST_F(StartTest, OkWritesHdAndBzThenTheHostsEntitiesThenTheHatch) {
  WriteDrawing(
      "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nbz\r\nlg0\r\nly0\r\nlc2\r\n"
      "0 0 100 0\r\n100 0 100 100\r\n100 100 0 100\r\n0 100 0 0\r\n");
  HeadlessWindow& w = Open();
  MarkSquare();
  w.Click(Control::Button3);
  w.Click(Control::Button1);
  ASSERT_TRUE(w.Closed());
  const std::string out = ReadFile("JWC_TEMP.TXT");
  EXPECT_EQ(out.substr(0, 8), "hd\r\nbz\r\n");
  const size_t last_side = out.find("0 100 0 0\r\n");
  ASSERT_NE(last_side, std::string::npos);
  // Every hatch line is written after the square, with its attribute flags.
  EXPECT_NE(out.find("z1\r\n", last_side), std::string::npos);
  // The first z1 at all is the one after the last side, so no hatch line comes before the square.
  EXPECT_EQ(out.find("z1\r\n"), out.find("z1\r\n", last_side));
}

// OK with nothing added shows one message, leaves the drawing file byte for byte as written and
// creates no settings file.
TEST_F(StartTest, OkWithNothingAddedRefusesAndWritesNothing) {
  WriteDrawing(kSquare);
  HeadlessWindow& w = Open();
  w.Click(Control::Button1);
  EXPECT_FALSE(w.Closed());
  ASSERT_EQ(w.Messages().size(), 1u);
  EXPECT_EQ(w.Messages()[0], u"作図していません。");
  EXPECT_FALSE(form().OKflag);
  EXPECT_EQ(ReadFile("JWC_TEMP.TXT"), kSquare);
  EXPECT_FALSE(Exists("VardoHatch.dat"));
}

// Delete after a run takes its lines back and sets the counters to zero, so OK refuses again with
// the same single message.
TEST_F(StartTest, RunDeleteOkRefusesBecauseTheCountersAreZeroAgain) {
  WriteDrawing(kSquare);
  HeadlessWindow& w = Open();
  MarkSquare();
  w.Click(Control::Button3);
  ASSERT_GT(form().AddLineN, 0);
  w.Key(KeyCode::Delete, false);
  w.Click(Control::Button1);
  EXPECT_FALSE(w.Closed());
  EXPECT_EQ(w.Messages().size(), 1u);
}

// Spacing "-2" in Edit1 and "abc" in Edit2 are both saved as 1, at indices 10 and 12.
TEST_F(StartTest, ANegativeSpacingIsStoredAsOne) {
  WriteDrawing(kSquare);
  HeadlessWindow& w = Open();
  MarkSquare();
  w.Click(Control::Button3);
  w.Type(Control::Edit1, u"-2");
  w.Type(Control::Edit2, u"abc");
  w.Click(Control::Button1);
  ASSERT_TRUE(w.Closed());
  const std::vector<std::string> lines = SettingsLines();
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[10], "1");
  EXPECT_EQ(lines[12], "1");
}

// The pass with cancel true uses Button2; the other closes through the close box. Both must leave
// both files exactly as they were before Open.
TEST_F(StartTest, CancelAndTheCloseBoxWriteNothing) {
  for (bool cancel : {true, false}) {
    WriteDrawing(kSquare);
    WriteSettings({"10", "20", "500", "400"});
    const std::string settings = ReadFile("VardoHatch.dat");
    HeadlessWindow& w = Open();
    MarkSquare();
    w.Click(Control::Button3);
    w.Type(Control::Edit1, u"5");
    if (cancel) {
      w.Click(Control::Button2);
    } else {
      w.CloseBox();
    }
    EXPECT_TRUE(w.Closed());
    EXPECT_EQ(ReadFile("JWC_TEMP.TXT"), kSquare) << cancel;
    EXPECT_EQ(ReadFile("VardoHatch.dat"), settings) << cancel;
  }
}

// No drawing file is written: the document has no entities, yet the view still gets a positive
// scale.
TEST_F(StartTest, AMissingDrawingGivesAnEmptyDocument) {
  HeadlessWindow& w = Open();
  EXPECT_EQ(form().Drawing()->EntN(), 0);
  EXPECT_GT(view().ViewScale, 0);
  EXPECT_EQ(w.GetText(Control::LabelN), u"線:0　点:0　円弧:0　ソリッド:0");
}

// Open with false leaves the window hidden; pointer, key and button events sent before Show are
// dropped, and Key reports false.
TEST_F(StartTest, EventsBeforeShowAndAfterCloseChangeNothing) {
  WriteDrawing(kSquare);
  HeadlessWindow& w = Open(400, 300, false);
  w.Press(kMouseLeft | kMouseRight, 10, 10);
  w.Release(200, 200);
  EXPECT_FALSE(w.Key(KeyCode::Home, false));
  w.Click(Control::Button3);
  EXPECT_EQ(form().Drawing(), nullptr);
  w.Show();
  // A copy of the view fitted at Show, compared against after the window has been closed with
  // Button2.
  const ViewState fitted = view();
  w.Click(Control::Button2);
  w.Key(KeyCode::PageUp, false);
  w.Click(Control::Button3);
  EXPECT_EQ(view().ViewScale, fitted.ViewScale);
  EXPECT_EQ(form().Drawing(), nullptr);
}

}  // namespace
}  // namespace vardo::test
