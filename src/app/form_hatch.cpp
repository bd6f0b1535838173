// The form's hatch operations: monochrome display, the end correction box, marking clicks, the
// hatch run, and removing the hatch added so far.
#include <algorithm>
#include <numbers>
#include <optional>

#include "app/form.h"
#include "common/numbers.h"
#include "common/stopwatch.h"
#include "hatch/gap_fill.h"
#include "hatch/hatch.h"
#include "hatch/region_boundary.h"
#include "hatch/solid_outline.h"
#include "hatch/solid_sweep.h"
#include "raster/canvas.h"

namespace vardo {

namespace {

template <typename Table>
void DropLast(Table& table, int n) {
  const size_t drop = std::min(table.size(), static_cast<size_t>(std::max(n, 0)));
  table.resize(table.size() - drop);
}

// Files what a run added for UndoRun, however the run ends.
class RunRecord {
 public:
  explicit RunRecord(TForm1& form) : form_(form), before_(form.AllAdded()) {}
  RunRecord(const RunRecord&) = delete;
  RunRecord& operator=(const RunRecord&) = delete;
  ~RunRecord() {
    const TForm1::RunAdded now = form_.AllAdded();
    const TForm1::RunAdded added{now.lines - before_.lines, now.points - before_.points,
                                 now.arcs - before_.arcs, now.solids3 - before_.solids3,
                                 now.solids4 - before_.solids4};
    if (added.Any()) form_.Runs.push_back(added);
  }

 private:
  TForm1& form_;
  const TForm1::RunAdded before_;
};

}  // namespace

void TForm1::CheckBox1Click() {
  GraAttr.SetPrintMode(window_.GetChecked(Control::CheckBox1), 0, 0, 0);
  Redraw();
}

// The box takes effect at the next run, and OK saves it with the settings.
void TForm1::CheckBox3Click() {
  hat_sn = window_.GetChecked(Control::CheckBox3) ? 1 : 0;
}

TgraAttribute TForm1::MonoAttr() const {
  TgraAttribute mono = GraAttr;
  mono.SetPrintMode(true, 0, 0, 0);
  return mono;
}

MarkingPicture TForm1::MarksPicture(TgraAttribute& mono) const {
  mono = MonoAttr();
  // The back buffer is the window's picture when the screen shows it in monochrome.
  const bool shown = RepBmp && mono == GraAttr && SameWindow(RepView, View);
  return {&drawing_.Doc(), mono == GraAttr ? &drawing_.Index() : nullptr, &mono,
          TextServices{Glyphs.get(), &TextCodes, LocalNow()}, shown ? &*RepBmp : nullptr};
}

bool TForm1::MarkingRaster() {
  if (marking_.Drawn()) return true;
  if (!drawing_) return false;
  TgraAttribute mono;
  const MarkingPicture picture = MarksPicture(mono);
  const Stopwatch drawing;
  const bool drawn = marking_.Draw(picture, View);
  Timings.marking = drawing.Millis();
  return drawn;
}

bool TForm1::GrowMarks(const RasterFill& fill) {
  if (fill.outcome != RasterFill::Outcome::Open || marking_.GrowableEdges(fill.edges) == 0 ||
      !drawing_) {
    return false;
  }
  TgraAttribute mono;
  const MarkingPicture picture = MarksPicture(mono);
  const Stopwatch drawing;
  const bool grown = marking_.Grow(picture, fill.edges);
  Timings.marking += drawing.Millis();
  return grown;
}

void TForm1::FollowThrough() {
  if (!marking_.HasThrough()) return;
  HatX = DrawToPixelX(View, marking_.Through().x);
  HatY = DrawToPixelY(View, marking_.Through().y);
}

void TForm1::ShowMarksAgain() {
  FollowThrough();
  if (marking_.Seeds().empty() || !MarkingRaster()) return;
  RasterFill refused = marking_.Refill();
  while (GrowMarks(refused))
    refused = marking_.Refill();
  marking_.Paint(window_.PaintBox());
  if (refused.edges != 0) RefuseMark(refused.edges);
}

void TForm1::RestoreScreen() {
  if (!RepBmp) return;
  Canvas(window_.PaintBox()).Draw(0, 0, *RepBmp);
}

void TForm1::RefuseMark(unsigned edges) {
  window_.Beep();
  SetStatus((edges & marking_.CutEdges()) != 0
                ? u"クリックした領域はこの表示倍率では大きすぎて塗れません：縮小表示してからクリッ"
                  u"クして下さい。"
                : u"クリックした箇所は閉じた領域ではありません：図形の切れ目を確認して下さい。");
}

void TForm1::FillRegion(int X, int Y) {
  if (!window_.GetChecked(Control::CheckBox1)) {
    SetStatus(u"□モノクロ化　にチェックを入れてから　ハッチを行う箇所をクリックして下さい。");
    return;
  }
  if (!MarkingRaster()) return;
  const HatchPoint p{PixelToDrawX(View, X), PixelToDrawY(View, Y)};
  marking_.SetTolerance(GapTolerance());
  RasterFill fill = marking_.Click(p);
  while (GrowMarks(fill))
    fill = marking_.Click(p);
  if (fill.outcome == RasterFill::Outcome::Open) return RefuseMark(fill.edges);
  if (fill.outcome == RasterFill::Outcome::Outside) return;
  marking_.Paint(window_.PaintBox(), fill.spans);
  HatX = X;
  HatY = Y;
  // A run is likely to follow: the outlines it corrects ends with or lays solids on are made
  // meanwhile, and what a solid fill would make of the region on them.
  const bool solid = SolidTicked();
  if ((hat_sn != 0 || solid) && drawing_) {
    const ViewState frame = marking_.FrameView(View);
    drawing_.StartOutlines(
        MonoAttr(), frame,
        solid ? marking_.FrameSpans(std::move(fill.spans), View) : RegionSpans{});
  }
}

void TForm1::DropHatch(const RunAdded& tail) {
  // The hatch is the tail of each table: nothing else appends after start-up.
  TJGdata& doc = drawing_.Change();
  DropLast(doc.EntNo, tail.lines + tail.points + tail.arcs + tail.solids3 + tail.solids4);
  DropLast(doc.EntLine, tail.lines);
  DropLast(doc.EntPnt, tail.points);
  DropLast(doc.EntArc, tail.arcs);
  DropLast(doc.EntSld3, tail.solids3);
  DropLast(doc.EntSld4, tail.solids4);
  AddLineN -= tail.lines;
  AddTenN -= tail.points;
  AddArcN -= tail.arcs;
  AddSolid3N -= tail.solids3;
  AddSolid4N -= tail.solids4;
}

void TForm1::ClearHatch() {
  if (!drawing_) return;
  marking_.Clear();
  if (AllAdded().Any() && drawing_.Doc().EntN() > 0) {
    DropHatch(AllAdded());
    Runs.clear();
    Redraw();
  } else {
    RestoreScreen();
  }
  ShowCounters();
}

int TForm1::GapTolerance() const {
  return std::clamp(ValInt(window_.GetText(Control::Edit3)), 0, kMaxGapTolerance);
}

void TForm1::UndoRun() {
  if (Runs.empty() || !drawing_) return;
  // The last run's lines are the tail of the hatch.
  DropHatch(Runs.back());
  Runs.pop_back();
  Redraw();
  ShowCounters();
}

void TForm1::RemoveLastMark() {
  if (marking_.Seeds().empty()) return;
  marking_.RemoveLast();
  RestoreScreen();
  marking_.Paint(window_.PaintBox());
  FollowThrough();
}

void TForm1::ShowCounters() {
  window_.SetText(Control::LabelN, u"線:" + IntStr(AddLineN) + u"　点:" + IntStr(AddTenN) +
                                       u"　円弧:" + IntStr(AddArcN) + u"　ソリッド:" +
                                       IntStr(AddSolid3N + AddSolid4N));
}

void TForm1::ShowStatusNow(std::u16string_view text) {
  SetStatus(text);
  window_.RepaintNow(Control::LabelM);
}

void TForm1::Button3Click() {
  if (!Ready()) return;
  const RunRecord record(*this);
  window_.SetEnabled(Control::Button3, false);
  // The run uses up the marks: it works on their raster, in the view it covers.
  const bool marked = marking_.HasThrough();
  TgraAttribute mono;
  MarkingFrame run = marking_.TakeFrame(MarksPicture(mono), View);
  if (!marked) {
    run.hat_x = HatX;
    run.hat_y = HatY;
  }
  const bool solid = SolidTicked();
  if (hat_sn != 0 || solid) drawing_.StartOutlines(mono, run.view);
  // A solid fill works on the marked pixels as they are.
  if (solid) {
    if (!FillSolid(run, mono)) return AbortRun();
    return FinishRun();
  }
  const HatchServices services{EscPoll(), [this] { window_.Beep(); },
                               [this] { window_.ProcessMessages(); }};
  // The scan and the tracing let other handlers run; if one of them closed the window the
  // document is gone and the run ends with it.
  ShowStatusNow(u"ハッチを行う箇所をスキャン中です（[Esc]:中断）");
  ScanInterior(run.raster, services, hat_sn != 0 ? &Marked : nullptr);
  if (!drawing_) return;
  if (window_.EscapeHeld()) return AbortRun();
  ShowStatusNow(u"エッジをスキャン中です（[Esc]:中断）");
  TraceEdges(run.raster, PLN, services);
  if (!drawing_) return;
  if (window_.EscapeHeld()) return AbortRun();
  ShowStatusNow(u"エッジ処理中です");
  ProcessEdges(PLN);
  ShowStatusNow(u"ハッチ処理中です（[Esc]:中断）");
  // The index stands for the screen: the lines this run adds reach it with the next redraw.
  std::optional<EndSnap> snap;
  if (hat_sn != 0) {
    // Esc while the outlines are still being made gives up the run as it does in any stage.
    const OutlineWorker::Outcome outlines = drawing_.Outlines(mono, run.view, EscPoll());
    if (!outlines.grid) return AbortRun();
    OutlinesOnThread = outlines.on_thread;
    snap.emplace(*outlines.grid, drawing_.Doc().ScaleOf(drawing_.Doc().w_LGrp), &Marked);
  }
  const EndSnap* const end_snap = snap ? &*snap : nullptr;
  for (const bool cross : {false, true}) {
    if (cross && !window_.GetChecked(Control::CheckBox2)) break;
    const HatchPassOutcome outcome = HatchFamily(cross, run, services, end_snap);
    if (outcome == HatchPassOutcome::TooDense || outcome == HatchPassOutcome::Unusable) {
      return RefuseRun(outcome);
    }
    if (window_.EscapeHeld()) return AbortRun();
  }
  FinishRun();
}

void TForm1::FinishRun() {
  Redraw();
  ShowCounters();
  ShowStatusNow(u"完了しました：ハッチを行う箇所をクリックして下さい。");
  window_.SetEnabled(Control::Button3, true);
}

bool TForm1::SolidTicked() const {
  return window_.GetChecked(Control::CheckBox4);
}

bool TForm1::FillSolid(const MarkingFrame& run, const TgraAttribute& mono) {
  ShowStatusNow(u"ソリッド処理中です（[Esc]:中断）");
  const PolyLines boundaries = MarkedBoundaries(run.raster);
  const OutlineWorker::Outcome outlines = drawing_.Outlines(mono, run.view, EscPoll());
  if (!outlines.grid) return false;
  OutlinesOnThread = outlines.on_thread;
  RingsMadeAhead = outlines.known->Size();
  const std::vector<Trapezoid> pieces =
      SweepTrapezoids(ExactRings(boundaries, run.view, *outlines.grid, outlines.known),
                      outlines.known->Pieces(run.view));
  // Drawing coordinates to file units, as for hatch lines.
  const double scale = drawing_.Doc().ScaleOf(drawing_.Doc().w_LGrp);
  TJGdata& doc = drawing_.Change();
  for (const Trapezoid& t : pieces) {
    const double y0 = t.y0 * scale, y1 = t.y1 * scale;
    const double xl0 = t.xl0 * scale, xr0 = t.xr0 * scale;
    const double xl1 = t.xl1 * scale, xr1 = t.xr1 * scale;
    // A side the file could not tell from a point makes a three-corner solid.
    if (TJGdata::DegenerateLine(xl0, y0, xr0, y0)) {
      doc.A_Solid3(xl0, y0, xr1, y1, xl1, y1);
      ++AddSolid3N;
    } else if (TJGdata::DegenerateLine(xl1, y1, xr1, y1)) {
      doc.A_Solid3(xl0, y0, xr0, y0, xl1, y1);
      ++AddSolid3N;
    } else {
      doc.A_Solid4(xl0, y0, xr0, y0, xr1, y1, xl1, y1);
      ++AddSolid4N;
    }
  }
  return true;
}

void TForm1::AbortRun() {
  ShowStatusNow(u"中断しました：ハッチを行う箇所をクリックして下さい。");
  window_.SetEnabled(Control::Button3, true);
}

// A family the engine refuses to lay ends the run with a beep. The lines of the families before
// it stay, so the picture and the counters show what the document now holds, and the status
// line says why when the spacing was the reason.
void TForm1::RefuseRun(HatchPassOutcome outcome) {
  window_.Beep();
  Redraw();
  ShowCounters();
  ShowStatusNow(outcome == HatchPassOutcome::TooDense
                    ? u"ハッチ線が多すぎるため中断しました：間隔を広げて下さい。"
                    : u"中断しました：ハッチを行う箇所をクリックして下さい。");
  window_.SetEnabled(Control::Button3, true);
}

HatchPassOutcome TForm1::HatchFamily(bool cross, const MarkingFrame& run,
                                     const HatchServices& services, const EndSnap* snap) {
  const Control spacing_edit = cross ? Control::Edit2 : Control::Edit1;
  const Control angle_edit = cross ? Control::ComboBox5 : Control::ComboBox4;
  double q = ValFloat(window_.GetText(spacing_edit));
  const double a = ValFloat(window_.GetText(angle_edit)) / 180 * std::numbers::pi;
  if (!(q > 0)) {
    q = 1.0;
    window_.SetText(spacing_edit, u"1.0");
  }
  // The engine works in paper units; the document keeps file units, which are paper units
  // times the layer group's scale unless the drawing is in paper units ("bz").
  const double scale = drawing_.Doc().ScaleOf(drawing_.Doc().w_LGrp);
  const AddLineFn add_line = [this, scale](double x1, double y1, double x2, double y2) {
    TJGdata& doc = drawing_.Change();
    const int before = doc.EntLineN();
    doc.A_Line(x1 * scale, y1 * scale, x2 * scale, y2 * scale);
    // Only lines that made it into the table count: ClearHatch removes exactly that many.
    if (doc.EntLineN() > before) ++AddLineN;
  };
  return HatchPass(run.view, PLN,
                   {run.hat_x, run.hat_y, q, a, run.view.ViewWidth, run.view.ViewHeight, snap},
                   add_line, services)
      .outcome;
}

}  // namespace vardo
