// TForm1: the main window's controller, free of any window toolkit. Shells call its handlers;
// it reaches the window only through FormWindow.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/form_drawing.h"
#include "attributes/graphics_attributes.h"
#include "common/stopwatch.h"
#include "common/view_state.h"
#include "document/model.h"
#include "font/glyph.h"
#include "hatch/end_snap.h"
#include "hatch/hatch.h"
#include "hatch/marking.h"
#include "platform/platform.h"
#include "raster/surface.h"
#include "render/entity_index.h"
#include "text/text_codes.h"

namespace vardo {

class Graphics;

// The exchange file beside the program: read at start-up, rewritten on OK.
inline constexpr char16_t kExchangeFileName[] = u"JWC_TEMP.TXT";

// Wall time in milliseconds of the start-up steps and of the last redraw and extents, for
// vardo-script's "print timings".
struct FormTimings {
  double read = 0;     // reading the exchange file
  double index = 0;    // building the entity index, on its own thread while the first redraw runs
  double extents = 0;  // the last extents computation
  double redraw = 0;   // the last redraw, back buffer included
  double marking = 0;  // the last marking raster drawn
  double first = 0;    // from the start of reading to the end of the first redraw
};

// The entity a click found: its kind and index (etp, eno) and the point picked on it.
struct PickedElement {
  int etp = 0, eno = 0;
  double picx = 0, picy = 0;
};

class TForm1 {
 public:
  explicit TForm1(FormWindow& window);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // --- events the shell delivers ---
  void FormCreate();
  void FormShow();
  void FormClose();
  void FormResize();
  void FormKeyDown(KeyEvent& e);
  void FormMouseWheelDown(WheelEvent& e);
  void FormMouseWheelUp(WheelEvent& e);
  void PaintBox1Paint();
  void PaintBox1MouseDown(const MouseEvent& e);
  void PaintBox1MouseMove(const MouseEvent& e);
  void PaintBox1MouseUp(const MouseEvent& e);
  void ComboBox1Change();
  void ComboBox2Change();
  void CheckBox1Click();
  void CheckBox3Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();

  // --- operations ---
  // Every field of the settings file at its default.
  void SetDefaultSettings();
  void OpenDatFile();
  void SaveDatFile();
  // Writes the exchange file; false, after telling the user why, when it could not be written.
  bool RunGaibuProc();
  void Redraw();
  void ZoomAll();
  // Scale times f about the drawing point under the screen position (X, Y).
  void ZoomAt(int X, int Y, double f);
  void ZoomWindow(double x1, double y1, double x2, double y2);
  void ZoomOut(double x1, double y1, double x2, double y2);
  void CenterAt(double x, double y);
  void DrawRubberBand();
  // What a click asks of the document before it marks: the entity within five pixels of the
  // drawing point (x, y), if there is one (GetElement2).
  std::optional<PickedElement> PickElement(double x, double y) const;
  void FillRegion(int X, int Y);
  // Removes every mark and all hatch added so far (Delete and Esc).
  void ClearHatch();
  // Removes the last mark (Backspace).
  void RemoveLastMark();
  // Removes the lines of the last run not yet undone (Ctrl+Z); nothing when there is none.
  void UndoRun();
  // The last lines, points, arcs and solids of the hatch taken from the document and the
  // counts.
  struct RunAdded;
  void DropHatch(const RunAdded& tail);
  // The gap tolerance "隙間許容" as the edit holds it, in pixels within 0 .. 20.
  int GapTolerance() const;

  // --- fields ---
  std::u16string DatFile;
  bool OKflag = false;
  // The fields of the settings file start at the defaults of its table (form_settings.cpp).
  int Fmx{}, Fmy{}, Fmw{}, Fmh{};
  int grd{};
  double grdn{};  // paper units in the settings file, file units while the form runs
  double grdx = 0, grdy = 0;
  bool FirstDrawFlag = false;
  double mwheel2 = 1.5;
  unsigned MouseBtnState = 0;
  int MouseBtnX = 0, MouseBtnY = 0;
  bool DrawRB1 = false;
  int DrawRBx1 = 0, DrawRBy1 = 0, DrawRBx2 = 0, DrawRBy2 = 0;
  std::optional<Surface> RepBmp;  // back buffer; empty optional = none
  ViewState RepView;              // the view the back buffer shows
  Surface WrkBmp;                 // screen copy of a pan gesture
  bool WrkBmpFlag = false;
  int col{}, ltp{}, wid{};
  int hat_cr{};
  double hat_p1{}, hat_p2{}, hat_p3{}, hat_p4{};
  // 1 = hatch ends moved onto the drawing's own lines: the state of "端点補正", kept by
  // FormShow and CheckBox3Click, read by Button3Click.
  int hat_sn{};
  // Gaps up to this many pixels in a region's outline are closed for marking ("隙間許容").
  int hat_gap{};
  // 1 = runs fill the marked regions with solids ("ソリッド"): kept by FormShow and OK.
  int hat_solid{};
  int AddLineN = 0, AddTenN = 0, AddArcN = 0;
  // The three- and four-corner solids added.
  int AddSolid3N = 0, AddSolid4N = 0;
  // What each run added, oldest first, for UndoRun; emptied with the hatch by ClearHatch.
  struct RunAdded {
    int lines = 0, points = 0, arcs = 0, solids3 = 0, solids4 = 0;
    bool Any() const { return lines > 0 || points > 0 || arcs > 0 || solids3 > 0 || solids4 > 0; }
  };
  // Everything added so far, as one run.
  RunAdded AllAdded() const { return {AddLineN, AddTenN, AddArcN, AddSolid3N, AddSolid4N}; }
  std::vector<RunAdded> Runs;
  int HatX = 0, HatY = 0;
  // The drawing, null before FormShow and after FormClose; and the index of where its entities
  // draw, built once it is read and brought up to date with the hatch lines added and removed
  // before each redraw.
  const TJGdata* Drawing() const { return drawing_.Get(); }
  const EntityIndex& Index() const { return drawing_.Index(); }
  // Whether the last run with "端点補正" found its outlines made by their own thread, started by
  // a click (false when it made them itself).
  bool OutlinesOnThread = false;
  // How many rings the last solid fill found made while its regions were marked.
  size_t RingsMadeAhead = 0;
  // Redraw walks every entity on one thread: the reference the culled, threaded redraw is held
  // to pixel for pixel.
  bool PlainRedraw = false;
  PolyLines PLN;  // traced contours of the last run
  // The pixels marked when the last run began, noted by its scan when "端点補正" is ticked: the
  // end correction keeps only the parts of pieces that lie on them.
  MarkedPixels Marked;
  // Set by FormShow, ZoomAll and Redraw; read by the tools through GetTimings, which waits for the
  // index to be built and fills in how long that took.
  FormTimings GetTimings() const;
  // The marks: the clicks kept in drawing coordinates and the raster they are filled on.
  const Marking& Marks() const { return marking_; }

  // Owned by the form, handed to whoever draws or converts coordinates.
  TgraAttribute GraAttr;
  ViewState View;
  std::u16string ExeDir;
  TextCodeValues TextCodes;
  std::unique_ptr<GlyphRasterizer> Glyphs;  // the platform's fonts, from creation on

 private:
  int PaintWidth() const;
  int PaintHeight() const;
  // The view a change left behind, or the one before it when the change ran out of the range
  // of doubles (zooming far in or out).
  void KeepSoundView(const ViewState& before);
  void SetWindowFromCentre(double cx, double cy);
  // The scale that shows dx x dy with a tenth to spare, centred on (cx, cy).
  void FitWindow(double cx, double cy, double dx, double dy);
  void DrawGrid(Graphics& g);
  void DrawMarks(Graphics& g);
  void TakeBackBuffer();
  void ZoomAtPixel(int px, int py, double f);
  void ShiftView(KeyCode key, bool fine);
  void SwapPreviousView();
  // The click branch of a release: the pick mark at the press point, then the region fill at
  // the release pixel.
  void ClickAt(double sx, double sy, int X, int Y);
  void ShowCounters();
  void SetStatus(std::u16string_view text);
  void ShowStatusNow(std::u16string_view text);
  void AbortRun();
  // The end of a run that went through: the picture, the counters and the status line.
  void FinishRun();
  void RefuseRun(HatchPassOutcome outcome);
  // One family of hatch lines with the spacing and angle of the main or the cross controls,
  // laid in the run's frame.
  HatchPassOutcome HatchFamily(bool cross, const MarkingFrame& run, const HatchServices& services,
                               const EndSnap* snap);
  // The marked regions of the run's raster filled with solids laid on the outlines; false when
  // Esc gave the run up while the outlines were being made.
  bool FillSolid(const MarkingFrame& run, const TgraAttribute& mono);
  // Whether runs fill solid.
  bool SolidTicked() const;
  StopPoll EscPoll();
  bool Ready() const { return drawing_ && FirstDrawFlag; }
  // The display as the marking raster draws it: in monochrome.
  TgraAttribute MonoAttr() const;
  // What the marking raster is drawn from: the document in the display mono (set here).
  MarkingPicture MarksPicture(TgraAttribute& mono) const;
  // The marking raster for the current view, drawn over the window if it is not; false when it
  // cannot be had.
  bool MarkingRaster();
  // A fill that reached the raster's edge where the raster can reach further: the raster grown
  // there, so that the fill can be tried again. False when there was nothing to do.
  bool GrowMarks(const RasterFill& fill);
  // The marks filled again on a raster drawn afresh and shown on the screen; the status line
  // says so when one of them is no longer a closed region.
  void ShowMarksAgain();
  // The screen as the last redraw left it, without marks.
  void RestoreScreen();
  // Beep and the status line's reason for a fill that marked nothing.
  void RefuseMark(unsigned edges);
  // HatX and HatY where the view puts the pass-through point.
  void FollowThrough();

  FormWindow& window_;
  Marking marking_;
  // With the outlines the end correction moves hatch ends onto, kept from run to run while the
  // drawing, the display and the view stay as they were, and made ready on a thread of their
  // own from a region's click on.
  FormDrawing drawing_;
  FormTimings Timings;
  Stopwatch shown_;  // started as FormShow begins reading
};

}  // namespace vardo
