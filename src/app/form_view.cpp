// The form's view: full redraw with its back buffer, repaint, zooming and panning, mouse
// gestures, wheel, keys and resizing.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/form.h"
#include "common/parallel.h"
#include "common/stopwatch.h"
#include "raster/canvas.h"
#include "render/graphics.h"
#include "render/picking.h"
#include "render/renderer.h"

namespace vardo {

namespace {

// Draws the open drawing into the paint box and keeps a copy of the result as a back buffer, so a
// paint can replay that copy instead of drawing again. Most view changes follow one order: copy
// View, RememberView, edit the window and scale, restore the copy through KeepSoundView when
// SoundView rejects the result, then Redraw. Mouse handling builds MouseBtnState over down, move
// and up. Left and right together drag an XOR rubber band whose direction picks a zoom on release,
// middle drags a snapshot and pans on release, and left alone picks and fills. Resizing only
// refits the window and leaves the drawing to the next paint.
constexpr uint32_t kFrameColour = 0xFFFF00;
constexpr uint32_t kGridColour = 0xC0C0C0;
constexpr uint32_t kGridOriginColour = 0xFF0000;
constexpr uint32_t kOriginColour = 255;
// DrawGrid draws no grid at all when more than this many spacings fit across either side of the
// window.
constexpr int kMaxGridLines = 100;
constexpr int kMarkPixels = 5;      // half size of the marks and of the pick square
constexpr int kRecentrePixels = 5;  // a two-button drag this short re-centres

// Edges included; in 64 bits, as a rectangle may reach past the int range.
bool Contains(const ScreenRect& r, ScreenPoint p) {
  // Example: left 2147483000 with width 1000 gives 2147484000, which an int sum would overflow.
  const long long right = static_cast<long long>(r.left) + r.width;
  const long long bottom = static_cast<long long>(r.top) + r.height;
  return p.x >= r.left && p.x <= right && p.y >= r.top && p.y <= bottom;
}

// Used for pixel offsets taken in 64 bits from two ints, such as a drag distance e.X - MouseBtnX.
int ClampToInt(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Finite(double v) {
  return std::isfinite(v);
}

// A view the mappings can work with: finite edges, a positive scale, and a window that has not
// shrunk to a point in the precision of doubles.
bool SoundView(const ViewState& v) {
  // The last two tests fail when a half-width added to and taken from a large centre rounds to the
  // same double.
  return Finite(v.ViewXmin) && Finite(v.ViewXmax) && Finite(v.ViewYmin) && Finite(v.ViewYmax) &&
         Finite(v.ViewScale) && v.ViewScale > 0 && v.ViewXmax > v.ViewXmin &&
         v.ViewYmax > v.ViewYmin;
}

}  // namespace

// At least 1, so a collapsed paint box never gives a zero view width (and a zero scale) or a
// negative frame.
int TForm1::PaintWidth() const {
  return std::max(1, window_.PaintBoxRect().width);
}

int TForm1::PaintHeight() const {
  return std::max(1, window_.PaintBoxRect().height);
}

// The renderer polls this while drawing and stops as soon as it returns true.
StopPoll TForm1::EscPoll() {
  return [this] { return window_.EscapeHeld(); };
}

// The whole ViewState is replaced by the copy, so no part of a rejected change is kept.
void TForm1::KeepSoundView(const ViewState& before) {
  if (!SoundView(View)) View = before;
}

// Half sizes in drawing units are pixels over scale: ViewWidth 400 at scale 2 gives 100, so centre
// 50 yields 50 - 100 = -50 to 150.
void TForm1::SetWindowFromCentre(double cx, double cy) {
  const double hw = View.ViewWidth / 2.0 / View.ViewScale;
  const double hh = View.ViewHeight / 2.0 / View.ViewScale;
  View.ViewXmin = cx - hw;
  View.ViewXmax = cx + hw;
  View.ViewYmin = cy - hh;
  View.ViewYmax = cy + hh;
}

// Does nothing before FormShow finishes or with no drawing open. The grid and marks are drawn
// before the drawing, and the back buffer copies all of it, so a repaint replays them too.
void TForm1::Redraw() {
  if (!FirstDrawFlag || !drawing_) return;
  // The renderer stops while Esc is held; a new drawing must not end before it starts.
  window_.WaitEscapeUp();
  const Stopwatch drawing;
  DrawRB1 = false;
  const int w = PaintWidth(), h = PaintHeight();
  Canvas canvas(window_.PaintBox());
  Graphics g(canvas, View, GraAttr,
             {.glyphs = Glyphs.get(), .codes = &TextCodes, .now = LocalNow()});
  g.GraClear(w, h);
  g.GraPen(kFrameColour, 0, 0);
  g.GraBoxXY(0, 0, w - 1, h - 1);
  if (grd == 1) DrawGrid(g);
  DrawMarks(g);
  // While the index is still being built, the plain walk draws without waiting for it.
  const bool building = drawing_.Indexing();
  // Updating before the walk lets the indexed draw, and picks after it, see every table change
  // made since the last redraw.
  if (!building) drawing_.ChangeIndex().Update(drawing_.Doc(), GraAttr);
  GLDrawALL(drawing_.Doc(), g, EscPoll(),
            PlainRedraw || building ? DrawWalk() : DrawWalk{&drawing_.Index(), MachineThreads()});
  TakeBackBuffer();
  Timings.redraw = drawing.Millis();
  // Timings.first stays 0 until the first redraw, so only that one records the time from show to
  // first picture.
  if (Timings.first == 0) Timings.first = shown_.Millis();
  // The marks follow the drawing into the new picture.
  marking_.Forget();
  ShowMarksAgain();
}

FormTimings TForm1::GetTimings() const {
  FormTimings t = Timings;
  t.index = drawing_.IndexMillis();
  return t;
}

void TForm1::DrawGrid(Graphics& g) {
  g.GraPen(kGridColour, 0, 0);
  // The step is grdn divided by the current layer group's scale; the test also rejects NaN, since
  // NaN > 0 is false.
  const double s = grdn / drawing_.Doc().ScaleOf(drawing_.Doc().CurLGrp);
  // A spacing of 0 or below would never advance along the window.
  if (!(s > 0) || !Finite(s)) return;
  // Example: a window 1000 units wide with a step of 5 holds 200 spacings, so no grid is drawn.
  if ((View.ViewXmax - View.ViewXmin) / s > kMaxGridLines ||
      (View.ViewYmax - View.ViewYmin) / s > kMaxGridLines) {
    return;
  }
  // At most 100 spacings fit the window; the count also ends the walk where adding s no longer
  // changes a coordinate that lies far from the origin.
  constexpr int kMaxSteps = kMaxGridLines + 2;
  // Aligns the first line to grdx: ViewXmin 23, grdx 0, step 10 gives trunc(2.3) * 10 = 20;
  // ViewXmin -23 gives trunc(-2.3) * 10 = -20, the first line inside the window.
  double x = std::trunc((View.ViewXmin - grdx) / s) * s + grdx;
  for (int i = 0; i < kMaxSteps && x < View.ViewXmax; ++i, x += s) {
    g.GraLine(x, View.ViewYmin, x, View.ViewYmax);
  }
  double y = std::trunc((View.ViewYmin - grdy) / s) * s + grdy;
  for (int i = 0; i < kMaxSteps && y < View.ViewYmax; ++i, y += s) {
    g.GraLine(View.ViewXmin, y, View.ViewXmax, y);
  }
}

void TForm1::DrawMarks(Graphics& g) {
  // The grid origin cross is drawn only when the grid is on and its origin lies away from the
  // drawing's origin, where the origin mark already sits.
  if (grd == 1 && (std::fabs(grdx) > 1e-10 || std::fabs(grdy) > 1e-10)) {
    g.GraPen(kGridOriginColour, 0, 2);
    // Pixels over scale keep the marks 5 pixels on screen at any zoom: at scale 2, h is 2.5
    // drawing units.
    const double h = kMarkPixels / View.ViewScale;
    g.GraLine(grdx - h, grdy, grdx + h, grdy);
    g.GraLine(grdx, grdy + h, grdx, grdy - h);
  }
  // The origin mark is an X of two diagonals; the grid origin mark above is an upright cross.
  g.GraPen(kOriginColour, 0, 2);
  const double a = kMarkPixels / View.ViewScale;
  g.GraLine(-a, -a, a, a);
  g.GraLine(-a, a, a, -a);
}

void TForm1::TakeBackBuffer() {
  // Dropped first, so a failed bitmap leaves no stale picture; PaintBox1Paint takes the missing
  // buffer as a cue to ZoomAll.
  RepBmp.reset();
  // The view the picture belongs to, which PaintBox1Paint compares with View before replaying
  // marks over it.
  RepView = View;
  const Surface& screen = window_.PaintBox();
  Surface copy;
  if (!window_.CreateBitmap(copy, screen.Width(), screen.Height())) return;
  Canvas(copy).Draw(0, 0, screen);
  RepBmp = std::move(copy);
}

void TForm1::PaintBox1Paint() {
  if (!Ready()) return;
  DrawRB1 = false;
  if (!RepBmp) {
    // ZoomAll fits the view and its Redraw paints and takes a new back buffer.
    ZoomAll();
    return;
  }
  // Marks are shown over the picture of the view they are filled in: after a resize the back
  // buffer no longer is that picture.
  if (!marking_.Seeds().empty() && !SameWindow(RepView, View)) {
    Redraw();
    return;
  }
  const int w = PaintWidth(), h = PaintHeight();
  Canvas canvas(window_.PaintBox());
  Graphics g(canvas, View, GraAttr);
  g.GraClear(w, h);
  // The repaint frame takes the redraw's frame colour: in the marking blue, the parts of it that
  // the back buffer leaves visible after the paint box grew would be traced as marked regions.
  g.GraPen(kFrameColour, 0, 0);
  g.GraBoxXY(0, 0, w - 1, h - 1);
  // Drawn at 0,0 over the cleared, framed box; after the box grew, the uncovered part shows
  // background and frame.
  canvas.Draw(0, 0, *RepBmp);
  marking_.Paint(window_.PaintBox());
}

void TForm1::ZoomAll() {
  if (!drawing_) return;
  const ViewState before = View;
  RememberView(View);
  View.ViewWidth = PaintWidth();
  View.ViewHeight = PaintHeight();
  const Stopwatch measuring;
  // Fills View's Ext fields with the drawing's extents, which Insert and End also use later.
  drawing_.Doc().GetMinMaxZahyo(View);
  Timings.extents = measuring.Millis();
  double dx = std::fabs(View.ExtXmax - View.ExtXmin);
  double dy = std::fabs(View.ExtYmax - View.ExtYmin);
  // A floor of 1e-10 keeps a single point or a straight line from dividing by zero.
  if (dx <= 1e-10) dx = 1e-10;
  if (dy <= 1e-10) dy = 1e-10;
  const double cx = (View.ExtXmin + View.ExtXmax) / 2, cy = (View.ExtYmin + View.ExtYmax) / 2;
  FitWindow(cx, cy, dx, dy);
  if (!SoundView(View)) {
    // Extents that are nearly a point far from the origin: as close as doubles can show there.
    const double least = 1e-9 * std::max({1.0, std::fabs(cx), std::fabs(cy)});
    FitWindow(cx, cy, std::max(dx, least), std::max(dy, least));
  }
  KeepSoundView(before);
  Redraw();
}

void TForm1::FitWindow(double cx, double cy, double dx, double dy) {
  // The tighter side wins, with a 10% margin: box 400 by 300 and extents 100 by 50 give min(3.6,
  // 5.4) = 3.6.
  View.ViewScale = std::min(View.ViewWidth / dx * 0.9, View.ViewHeight / dy * 0.9);
  SetWindowFromCentre(cx, cy);
}

void TForm1::ZoomAt(int X, int Y, double f) {
  const ScreenRect box = window_.PaintBoxRect();
  // Form coordinates become paint-box pixels by subtracting the box's corner.
  ZoomAtPixel(ClampToInt(static_cast<long long>(X) - box.left),
              ClampToInt(static_cast<long long>(Y) - box.top), f);
}

// The drawing point under the pixel stays put: with f 2, centre 0 and point 10, the new centre is
// 10 - 5 = 5 and the half-width 20 becomes 10. An f above 1 zooms in.
void TForm1::ZoomAtPixel(int px, int py, double f) {
  const ViewState before = View;
  RememberView(View);
  const double wx = PixelToDrawX(View, px);
  const double wy = PixelToDrawY(View, py);
  const double cx = (View.ViewXmin + View.ViewXmax) / 2;
  const double cy = (View.ViewYmin + View.ViewYmax) / 2;
  View.ViewScale *= f;
  const double hw = (View.ViewXmax - View.ViewXmin) / 2 / f;
  const double hh = (View.ViewYmax - View.ViewYmin) / 2 / f;
  const double dx = wx - cx, dy = wy - cy;
  const double ncx = cx + dx - dx / f, ncy = cy + dy - dy / f;
  View.ViewXmin = ncx - hw;
  View.ViewXmax = ncx + hw;
  View.ViewYmin = ncy - hh;
  View.ViewYmax = ncy + hh;
  KeepSoundView(before);
  Redraw();
}

void TForm1::ZoomWindow(double x1, double y1, double x2, double y2) {
  const ViewState before = View;
  RememberView(View);
  View.ViewWidth = PaintWidth();
  View.ViewHeight = PaintHeight();
  double dx = std::fabs(x2 - x1), dy = std::fabs(y2 - y1);
  // A floor of 0.001 keeps a band of one pixel from giving an endless scale.
  if (dx <= 0.001) dx = 0.001;
  if (dy <= 0.001) dy = 0.001;
  // No margin here, unlike ZoomAll: the band fills the box along its tighter side.
  View.ViewScale = std::min(View.ViewWidth / dx, View.ViewHeight / dy);
  SetWindowFromCentre((x1 + x2) / 2, (y1 + y2) / 2);
  KeepSoundView(before);
  Redraw();
}

void TForm1::ZoomOut(double x1, double y1, double x2, double y2) {
  const ViewState before = View;
  RememberView(View);
  View.ViewWidth = PaintWidth();
  View.ViewHeight = PaintHeight();
  const double w = View.ViewXmax - View.ViewXmin;
  const double h = View.ViewYmax - View.ViewYmin;
  // The scale depends only on the current window, not the band: a window 400 units wide in 400
  // pixels goes from scale 1 to 0.5; the band only gives the new centre.
  View.ViewScale = std::min(View.ViewWidth / (2 * w), View.ViewHeight / (2 * h));
  SetWindowFromCentre((x1 + x2) / 2, (y1 + y2) / 2);
  KeepSoundView(before);
  Redraw();
}

void TForm1::CenterAt(double x, double y) {
  const ViewState before = View;
  RememberView(View);
  View.ViewWidth = PaintWidth();
  View.ViewHeight = PaintHeight();
  // Scale and window size stay; only the centre moves to the point.
  const double sx = x - (View.ViewXmin + View.ViewXmax) / 2;
  const double sy = y - (View.ViewYmin + View.ViewYmax) / 2;
  View.ViewXmin += sx, View.ViewXmax += sx;
  View.ViewYmin += sy, View.ViewYmax += sy;
  KeepSoundView(before);
  Redraw();
}

// Storing the current view as the previous one after drawing makes a second call return to it.
// This path has no soundness check.
void TForm1::SwapPreviousView() {
  const ViewState current = View;
  View.ViewXmin = View.PrevXmin, View.ViewYmin = View.PrevYmin;
  View.ViewXmax = View.PrevXmax, View.ViewYmax = View.PrevYmax;
  View.ViewScale = View.PrevScale;
  Redraw();
  View.PrevXmin = current.ViewXmin, View.PrevYmin = current.ViewYmin;
  View.PrevXmax = current.ViewXmax, View.PrevYmax = current.ViewYmax;
  View.PrevScale = current.ViewScale;
}

void TForm1::DrawRubberBand() {
  // XOR mode makes drawing the same box twice erase it; MouseMove and MouseUp rely on this to
  // remove the previous band.
  const uint32_t colour = GraAttr.GetBackColorNo() != 0 ? 255 : 0xFFFF00;
  Canvas canvas(window_.PaintBox());
  Graphics g(canvas, View, GraAttr);
  g.GraXorMode();
  g.GraPen(colour, 0, 3);
  g.GraBrush(0, 0);
  g.GraBoxXY(DrawRBx1, DrawRBy1, DrawRBx2, DrawRBy2);
}

void TForm1::PaintBox1MouseDown(const MouseEvent& e) {
  if (!Ready()) return;
  // The press point is kept when the second of left and right goes down, so a two-button drag
  // starts where the first button was pressed.
  if ((MouseBtnState & (kMouseLeft | kMouseRight)) == 0) {
    MouseBtnX = e.X;
    MouseBtnY = e.Y;
  }
  MouseBtnState |= e.buttons & (kMouseLeft | kMouseRight | kMouseMiddle);
  if ((MouseBtnState & kMouseMiddle) == 0) return;
  const Surface& screen = window_.PaintBox();
  // The snapshot moves with a middle drag; without a bitmap MouseMove shows no preview, but the
  // pan on release still happens.
  WrkBmpFlag = window_.CreateBitmap(WrkBmp, screen.Width(), screen.Height());
  if (WrkBmpFlag) {
    Canvas(WrkBmp).Draw(0, 0, screen);
  } else {
    WrkBmp = Surface();
  }
}

void TForm1::PaintBox1MouseMove(const MouseEvent& e) {
  if (!Ready()) return;
  if ((MouseBtnState & (kMouseLeft | kMouseRight)) == (kMouseLeft | kMouseRight)) {
    // Drawing the old band again erases it before the new one is drawn.
    if (DrawRB1) DrawRubberBand();
    DrawRBx1 = MouseBtnX, DrawRBy1 = MouseBtnY;
    DrawRBx2 = e.X, DrawRBy2 = e.Y;
    DrawRubberBand();
    DrawRB1 = true;
    return;
  }
  if ((MouseBtnState & kMouseMiddle) != 0 && WrkBmpFlag) {
    DrawRB1 = false;
    Canvas canvas(window_.PaintBox());
    Graphics g(canvas, View, GraAttr);
    g.GraClear(PaintWidth(), PaintHeight());
    canvas.Draw(ClampToInt(static_cast<long long>(e.X) - MouseBtnX),
                ClampToInt(static_cast<long long>(e.Y) - MouseBtnY), WrkBmp);
  }
}

void TForm1::PaintBox1MouseUp(const MouseEvent& e) {
  if (!Ready()) return;
  // Both ends use the view as it was before any change this release makes.
  const double sx = PixelToDrawX(View, MouseBtnX), sy = PixelToDrawY(View, MouseBtnY);
  const double ex = PixelToDrawX(View, e.X), ey = PixelToDrawY(View, e.Y);
  const unsigned state = MouseBtnState;
  if ((state & (kMouseLeft | kMouseRight)) == (kMouseLeft | kMouseRight)) {
    if (DrawRB1) DrawRubberBand();
    DrawRB1 = false;
    // A drag within 5 pixels along either axis re-centres on the press point, even when long along
    // the other; at scale 2, near is 2.5 units. Otherwise the signs of the two differences pick
    // zoom to band, zoom out, zoom all or previous view.
    const double near = kRecentrePixels / View.ViewScale;
    if (std::fabs(ex - sx) <= near || std::fabs(ey - sy) <= near) {
      CenterAt(sx, sy);
    } else if (sx < ex && sy > ey) {
      ZoomWindow(sx, sy, ex, ey);
    } else if (sx > ex && sy < ey) {
      ZoomOut(sx, sy, ex, ey);
    } else if (sx < ex && sy < ey) {
      ZoomAll();
    } else {
      SwapPreviousView();
    }
  } else if ((state & kMouseMiddle) != 0) {
    WrkBmp = Surface();
    WrkBmpFlag = false;
    const ViewState before = View;
    RememberView(View);
    // The window moves against the drag, so the drawing follows the pointer.
    View.ViewXmin += sx - ex, View.ViewXmax += sx - ex;
    View.ViewYmin += sy - ey, View.ViewYmax += sy - ey;
    KeepSoundView(before);
    Redraw();
  } else if ((state & kMouseLeft) != 0) {
    ClickAt(sx, sy, e.X, e.Y);
  }
  // Cleared after every release, so the next press starts a new gesture.
  MouseBtnState = 0;
}

std::optional<PickedElement> TForm1::PickElement(double x, double y) const {
  if (!drawing_) return std::nullopt;
  PickedElement e;
  // The index follows the tables: every change to them is followed by a redraw, which updates it.
  if (!GetElement2(drawing_.Doc(), GraAttr, drawing_.Index(), x, y, kMarkPixels / View.ViewScale,
                   e.etp, e.eno, e.picx, e.picy)) {
    return std::nullopt;
  }
  return e;
}

void TForm1::ClickAt(double sx, double sy, int X, int Y) {
  if (const std::optional<PickedElement> hit = PickElement(sx, sy)) {
    const double h = kMarkPixels / View.ViewScale;
    Canvas canvas(window_.PaintBox());
    Graphics g(canvas, View, GraAttr);
    const uint32_t colour = static_cast<uint32_t>(drawing_.Doc().aCol);
    g.GraPen(colour, 0, 2);
    // A square of the document's current colour around the picked point.
    g.GraBox(hit->picx - h, hit->picy - h, hit->picx + h, hit->picy + h);
    // A black pick mark bounds the fill that follows like the drawing's own black.
    if (colour == kHatchBorderColor && window_.GetChecked(Control::CheckBox1) && MarkingRaster()) {
      marking_.TakeBlack(window_.PaintBox(), DrawToPixelX(View, hit->picx),
                         DrawToPixelY(View, hit->picy), kMarkPixels + 2);
    }
  }
  // OK and Cancel stay off while FillRegion runs.
  window_.SetEnabled(Control::Button1, false);
  window_.SetEnabled(Control::Button2, false);
  FillRegion(X, Y);
  window_.SetEnabled(Control::Button1, true);
  window_.SetEnabled(Control::Button2, true);
}

void TForm1::FormMouseWheelDown(WheelEvent& e) {
  // Only wheel turns over the paint box zoom and are marked handled; others are left to the
  // window.
  if (!Ready() || !Contains(window_.PaintBoxRect(), e.MousePos)) return;
  // mwheel2 is 1.5 from FormCreate: wheel down multiplies the scale by it, wheel up divides.
  ZoomAt(e.MousePos.x, e.MousePos.y, mwheel2);
  e.Handled = true;
}

void TForm1::FormMouseWheelUp(WheelEvent& e) {
  if (!Ready() || !Contains(window_.PaintBoxRect(), e.MousePos)) return;
  ZoomAt(e.MousePos.x, e.MousePos.y, 1 / mwheel2);
  e.Handled = true;
}

void TForm1::FormKeyDown(KeyEvent& e) {
  if (!Ready()) return;
  const ScreenPoint pointer = window_.CursorPos();
  // Over the control column the key belongs to the focused control (typing in an edit).
  if (Contains(window_.ControlColumnRect(), pointer)) return;
  switch (e.Key) {
    case KeyCode::PageUp:
    case KeyCode::PageDown:
      ZoomAtPixel(PaintWidth() / 2, PaintHeight() / 2,
                  e.Key == KeyCode::PageUp ? mwheel2 : 1 / mwheel2);
      e.Handled = true;
      return;
    case KeyCode::Insert:
    case KeyCode::End: {
      const ViewState before = View;
      RememberView(View);
      // Re-centres on the extents stored in View, last filled by ZoomAll, at the current scale.
      SetWindowFromCentre((View.ExtXmin + View.ExtXmax) / 2, (View.ExtYmin + View.ExtYmax) / 2);
      KeepSoundView(before);
      Redraw();
      e.Handled = true;
      return;
    }
    case KeyCode::Home:
      ZoomAll();
      e.Handled = true;
      return;
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::Up:
    case KeyCode::Down:
      // Arrow keys pan only with the pointer over the paint box.
      if (!Contains(window_.PaintBoxRect(), pointer)) return;
      ShiftView(e.Key, e.Shift);
      e.Handled = true;
      return;
    case KeyCode::Delete:
    case KeyCode::Escape:
      ClearHatch();
      e.Handled = true;
      return;
    case KeyCode::Undo:
      UndoRun();
      e.Handled = true;
      return;
    case KeyCode::Backspace:
      RemoveLastMark();
      e.Handled = true;
      return;
    case KeyCode::Other:
      return;
  }
}

void TForm1::ShiftView(KeyCode key, bool fine) {
  const ViewState before = View;
  RememberView(View);
  // Shift moves a tenth of the window, a plain arrow half of it; Up raises the Y range.
  const double divisor = fine ? 10.0 : 2.0;
  const double dx = (View.ViewXmax - View.ViewXmin) / divisor;
  const double dy = (View.ViewYmax - View.ViewYmin) / divisor;
  if (key == KeyCode::Left) View.ViewXmin -= dx, View.ViewXmax -= dx;
  if (key == KeyCode::Right) View.ViewXmin += dx, View.ViewXmax += dx;
  if (key == KeyCode::Up) View.ViewYmin += dy, View.ViewYmax += dy;
  if (key == KeyCode::Down) View.ViewYmin -= dy, View.ViewYmax -= dy;
  KeepSoundView(before);
  Redraw();
}

void TForm1::FormResize() {
  // Fmw and Fmh follow the window while a drawing is open, so FormClose has the latest size.
  if (drawing_) {
    const ScreenRect bounds = window_.GetBounds();
    Fmw = bounds.width;
    Fmh = bounds.height;
  }
  if (!FirstDrawFlag) return;
  const ViewState before = View;
  const double cx = (View.ViewXmin + View.ViewXmax) / 2;
  const double cy = (View.ViewYmin + View.ViewYmax) / 2;
  View.ViewWidth = PaintWidth();
  View.ViewHeight = PaintHeight();
  // Centre and scale stay while the pixel size changes, so the resized box shows more or less of
  // the drawing.
  SetWindowFromCentre(cx, cy);
  KeepSoundView(before);
  // The raster was drawn for the old view; the marks are filled again at the next paint.
  marking_.Forget();
}

}  // namespace vardo
