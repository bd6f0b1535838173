// The main window: its components as the form designer placed them, the message loop with key
// preview and wheel notches, the paint box's surface, and FormWindow through the system.
#include "platform/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "app/form_layout.h"
#include "platform/win32/win32_check.h"
#include "platform/win32/win32_dpi.h"

namespace vardo {

namespace {

// WS_CLIPCHILDREN keeps the face colour filled at WM_ERASEBKGND from painting over the panels.
// WS_EX_CONTROLPARENT lets IsDialogMessageW move Tab and the arrow keys into the controls inside
// the panels.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
// The face colour: Args gives it to every control. WM_ERASEBKGND fills the main window with it.
constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
constexpr COLORREF kMemoColour = RGB(0xBB, 0xEB, 0xF4);
// A negative CreateFontW height asks for that character height rather than cell height. Scaled
// keeps the sign: at 120 DPI, -13 becomes -16.
constexpr int kFontHeight = -13;
constexpr int kCheckBoxHeight = 17;
constexpr int kButtonHeight = 35;
constexpr int kComboDropHeight = 160;
constexpr UINT kDefaultBeep = 0xFFFF;

// Only Ctrl+Z maps to Undo. The high bit of GetKeyState is Ctrl's state when the key message was
// queued. A plain Z, Enter, Tab and every key not listed give KeyCode::Other.
KeyCode KeyCodeOf(WPARAM key) {
  switch (key) {
    case VK_PRIOR:
      return KeyCode::PageUp;
    case VK_NEXT:
      return KeyCode::PageDown;
    case VK_INSERT:
      return KeyCode::Insert;
    case VK_END:
      return KeyCode::End;
    case VK_HOME:
      return KeyCode::Home;
    case VK_LEFT:
      return KeyCode::Left;
    case VK_RIGHT:
      return KeyCode::Right;
    case VK_UP:
      return KeyCode::Up;
    case VK_DOWN:
      return KeyCode::Down;
    case VK_DELETE:
      return KeyCode::Delete;
    case VK_ESCAPE:
      return KeyCode::Escape;
    case VK_BACK:
      return KeyCode::Backspace;
    case 'Z':
      return (GetKeyState(VK_CONTROL) & 0x8000) != 0 ? KeyCode::Undo : KeyCode::Other;
    default:
      return KeyCode::Other;
  }
}

// Edges to origin and size, e.g. {10, 20, 110, 70} gives left 10, top 20, width 100, height 50.
ScreenRect ToScreenRect(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// A client rectangle always starts at 0,0, so its right and bottom are the width and height. The
// origin comes from ClientToScreen. A null hwnd or a failed call gives an empty rectangle.
ScreenRect ClientRectOnScreen(HWND hwnd) {
  RECT r;
  POINT origin{0, 0};
  if (!hwnd || !Check(GetClientRect(hwnd, &r), "GetClientRect") ||
      !Check(ClientToScreen(hwnd, &origin), "ClientToScreen")) {
    return {};
  }
  return {origin.x, origin.y, r.right, r.bottom};
}

ScreenRect WindowRectOnScreen(HWND hwnd) {
  RECT r;
  if (!hwnd || !Check(GetWindowRect(hwnd, &r), "GetWindowRect")) return {};
  return ToScreenRect(r);
}

// Saturates at the int limits instead of wrapping, for edges summed in long long.
int ClampToInt(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A window placed where no monitor is (a display since taken away, a damaged settings file)
// could never be seen or moved: it goes to the top-left of the nearest monitor's work area.
RECT OnAMonitor(const ScreenRect& bounds) {
  // Right and bottom are summed in long long, so left INT_MAX - 10 with width 100 clamps to
  // INT_MAX instead of overflowing.
  RECT r{bounds.left, bounds.top, ClampToInt(static_cast<long long>(bounds.left) + bounds.width),
         ClampToInt(static_cast<long long>(bounds.top) + bounds.height)};
  // MONITOR_DEFAULTTONULL gives null only when the rectangle touches no monitor. A window partly
  // on screen keeps its place.
  if (MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return r;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!Check(GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info),
             "GetMonitorInfoW")) {
    return r;
  }
  // The size is kept as it was; only the top-left moves to the work area of the nearest monitor.
  // If GetMonitorInfoW fails, the rectangle stays where it was.
  return {info.rcWork.left, info.rcWork.top, info.rcWork.left + bounds.width,
          info.rcWork.top + bounds.height};
}

// A multi-line edit breaks lines only at "\r\n", so the lines are joined with it. For {"a", "b"}
// the result is "a\r\nb", with no trailing break. No lines gives an empty text.
std::u16string HelpText() {
  std::u16string text;
  for (std::u16string_view line : kHelpLines) {
    if (!text.empty()) text += u"\r\n";
    text += line;
  }
  return text;
}

}  // namespace

Win32Window::Win32Window(std::u16string program_path)
    : program_path_(std::move(program_path)), host_(*this) {
  // Any early return leaves hwnd_ unset. Show and every call that needs the window check it, so
  // the object stays harmless.
  if (!RegisterClasses()) return;
  face_brush_.reset(Check(CreateSolidBrush(kMoneyGreen), "CreateSolidBrush"));
  memo_brush_.reset(Check(CreateSolidBrush(kMemoColour), "CreateSolidBrush"));
  // OnMessage stores hwnd_ at WM_NCCREATE, inside this call. That is why the next line tests hwnd_
  // rather than a return value.
  CreateAttached(kMainClass, kExStyle, kFormCaption, kStyle, {0, 0, 0, 0}, nullptr, 0);
  if (!hwnd_) return;
  // The controls need a font at creation; the design-DPI font serves until Rescale makes the one
  // for the monitor.
  font_ = MakeFont(kDesignDpi);
  if (!CreateControls()) {
    // WM_NCDESTROY clears hwnd_ and every control's hwnd, so the destructor will not destroy the
    // window twice.
    Check(DestroyWindow(hwnd_), "DestroyWindow");
    return;
  }
  ConnectHandlers();
  // The design client size at the DPI of the monitor the window opens on.
  Rescale(WindowDpi(hwnd_));
  // The design client size in the monitor's pixels: for example, a design width of 400 at 120 DPI
  // becomes 500.
  RECT outer{0, 0, Scaled(kDesignClientWidth, dpi_), Scaled(kDesignClientHeight, dpi_)};
  // Grows the rectangle by frame and caption, so left and top become negative. That is why the
  // size is taken as right - left and bottom - top.
  AdjustWindowRectForDpi(outer, kStyle, kExStyle, dpi_);
  // SWP_NOMOVE leaves the window where the system put it; only its size changes.
  Check(SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE),
        "SetWindowPos");
  AlignAll();
}

Win32Window::~Win32Window() {
  if (hwnd_) Check(DestroyWindow(hwnd_), "DestroyWindow");
}

// --- building the window ---

ControlArgs Win32Window::Args(HWND parent, std::u16string_view name, std::u16string_view text,
                              Place place, Align align) {
  // Each call takes the next id, so ids follow creation order and no two controls share one;
  // FindCtrl(int) relies on this. Every control starts on the face brush and colour.
  ControlArgs a;
  a.parent = parent;
  a.name = name;
  a.text = text;
  a.id = next_id_++;
  a.place = place;
  a.align = align;
  a.font = font_.get();
  a.background = face_brush_.get();
  a.background_colour = kMoneyGreen;
  return a;
}

bool Win32Window::CreateControls() {
  // Each parent is created before its children, because their Create uses its hwnd. The chain
  // stops at the first failure. Creation order is also Tab order.
  bool ok =
      panel2_.Create({Args(hwnd_, u"Panel2", u"", {0, 0, 0, kButtonPanelHeight}, Align::Bottom)}) &&
      button1_.Create(
          {Args(panel2_.hwnd, u"Button1", kButton1Caption, {4, 4, 85, kButtonHeight}), true}) &&
      button2_.Create(
          {Args(panel2_.hwnd, u"Button2", kButton2Caption, {100, 4, 130, kButtonHeight})}) &&
      // Right of the buttons, where the bottom panel has room even at the smallest window.
      label12_.Create({Args(panel2_.hwnd, u"Label12", kGapCaption, {240, 16})}) &&
      edit3_.Create({Args(panel2_.hwnd, u"Edit3", u"", {292, 12, 26, 0}), kGapMaxLength}) &&
      check_box4_.Create(
          {Args(panel2_.hwnd, u"CheckBox4", kCheckBox4Caption, {326, 14, 72, kCheckBoxHeight})}) &&
      panel1_.Create({Args(hwnd_, u"Panel1", u"", {}, Align::Client)}) &&
      paint_box1_.Create({Args(panel1_.hwnd, u"PaintBox1", u"", {}, Align::Client), &screen_}) &&
      label_m_.Create(
          {Args(panel1_.hwnd, u"LabelM", u"", {0, 0, 0, kStatusLineHeight}, Align::Bottom), true,
           false}) &&
      panel3_.Create(
          {Args(panel1_.hwnd, u"Panel3", u"", {0, 0, kControlColumnWidth, 0}, Align::Right)}) &&
      panel4_.Create(
          {Args(panel3_.hwnd, u"Panel4", u"", {0, 0, 0, kSettingsPanelHeight}, Align::Top)});
  ok =
      ok && label1_.Create({Args(panel4_.hwnd, u"Label1", u"線色", {8, 8})}) &&
      combo_box1_.Create({Args(panel4_.hwnd, u"ComboBox1", u"", {48, 4, 137, kComboDropHeight})}) &&
      label2_.Create({Args(panel4_.hwnd, u"Label2", u"線種", {8, 32})}) &&
      combo_box2_.Create(
          {Args(panel4_.hwnd, u"ComboBox2", u"", {48, 28, 137, kComboDropHeight})}) &&
      check_box1_.Create(
          {Args(panel4_.hwnd, u"CheckBox1", kCheckBox1Caption, {5, 58, 97, kCheckBoxHeight})}) &&
      // In the free space right of "モノクロ化", ending where the lists end; created next to it so
      // that Tab reaches it next.
      check_box3_.Create(
          {Args(panel4_.hwnd, u"CheckBox3", kCheckBox3Caption, {106, 58, 79, kCheckBoxHeight})}) &&
      label4_.Create({Args(panel4_.hwnd, u"Label4", u"間隔：", {5, 82})}) &&
      edit1_.Create({Args(panel4_.hwnd, u"Edit1", u"", {49, 78, 73, 0}), kSpacingMaxLength}) &&
      label5_.Create({Args(panel4_.hwnd, u"Label5", u"図寸mm", {129, 82})}) &&
      label6_.Create({Args(panel4_.hwnd, u"Label6", u"角度：", {5, 110})}) &&
      combo_box4_.Create(
          {Args(panel4_.hwnd, u"ComboBox4", u"", {49, 104, 97, kComboDropHeight}), true}) &&
      label7_.Create({Args(panel4_.hwnd, u"Label7", u"°", {152, 104})}) &&
      check_box2_.Create(
          {Args(panel4_.hwnd, u"CheckBox2", kCheckBox2Caption, {5, 134, 137, kCheckBoxHeight})}) &&
      label8_.Create({Args(panel4_.hwnd, u"Label8", u"間隔：", {5, 160})}) &&
      edit2_.Create({Args(panel4_.hwnd, u"Edit2", u"", {49, 158, 73, 0}), kSpacingMaxLength}) &&
      label9_.Create({Args(panel4_.hwnd, u"Label9", u"図寸mm", {129, 162})}) &&
      label10_.Create({Args(panel4_.hwnd, u"Label10", u"角度：", {5, 188})}) &&
      combo_box5_.Create(
          {Args(panel4_.hwnd, u"ComboBox5", u"", {49, 184, 97, kComboDropHeight}), true}) &&
      label11_.Create({Args(panel4_.hwnd, u"Label11", u"°", {152, 184})}) &&
      button3_.Create(
          {Args(panel4_.hwnd, u"Button3", kButton3Caption, {48, 211, 136, kButtonHeight})});
  // Kept in a local because ControlArgs.text is a string_view; the text must outlive
  // memo1_.Create.
  const std::u16string help = HelpText();
  ControlArgs memo = Args(panel3_.hwnd, u"Memo1", help, {}, Align::Client);
  // A read-only edit asks for its colours with WM_CTLCOLORSTATIC, so the memo gets its own brush
  // and colour rather than the face colour.
  memo.background = memo_brush_.get();
  memo.background_colour = kMemoColour;
  ok = ok && memo1_.Create({memo}) &&
       label_n_.Create(
           {Args(panel3_.hwnd, u"LabelN", u"", {0, 0, 0, kCounterLineHeight}, Align::Bottom), true,
            false});
  if (!ok) return false;

  // Edits and lists keep the system's white.
  for (Ctrl* c :
       {static_cast<Ctrl*>(&combo_box1_), static_cast<Ctrl*>(&combo_box2_),
        static_cast<Ctrl*>(&combo_box4_), static_cast<Ctrl*>(&combo_box5_),
        static_cast<Ctrl*>(&edit1_), static_cast<Ctrl*>(&edit2_), static_cast<Ctrl*>(&edit3_)}) {
    // With no brush ControlColour returns 0, so these controls get the system's colours, also when
    // a disabled edit sends WM_CTLCOLORSTATIC.
    c->background = nullptr;
  }
  // The items can only be added now, since AddItem does nothing for a combo without an hwnd. Both
  // angle lists get the same items.
  for (std::u16string_view angle : kAngleItems) {
    AddItem(Control::ComboBox4, angle);
    AddItem(Control::ComboBox5, angle);
  }
  // Only the two top-level panels are docked in the main window. Each panel's docked children go
  // in its own list, and AlignAll lays out each list.
  docked_ = {&panel2_, &panel1_};
  panel1_.children = {&paint_box1_, &label_m_, &panel3_};
  panel3_.children = {&panel4_, &memo1_, &label_n_};
  // Every control: Rescale, both FindCtrl, Find and WM_NCDESTROY go through this list. A control
  // left out would keep its old font. Its WM_COMMAND would never reach its OnCommand.
  all_ = {&panel2_,     &button1_,    &button2_,    &label12_, &edit3_,  &check_box4_, &panel1_,
          &paint_box1_, &label_m_,    &panel3_,     &panel4_,  &label1_, &combo_box1_, &label2_,
          &combo_box2_, &check_box1_, &check_box3_, &label4_,  &edit1_,  &label5_,     &label6_,
          &combo_box4_, &label7_,     &check_box2_, &label8_,  &edit2_,  &label9_,     &label10_,
          &combo_box5_, &label11_,    &button3_,    &memo1_,   &label_n_};
  return true;
}

Win32Window::Font Win32Window::MakeFont(int dpi) {
  // On failure Check lets a null handle through, and the Font is empty; Rescale then tries the
  // design DPI.
  return Font(Check(CreateFontW(Scaled(kFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"),
                    "CreateFontW"));
}

// Every control takes the font at dpi and its design place scaled to it; the docked ones are
// laid out again. The old font goes once no control uses it.
void Win32Window::Rescale(int dpi) {
  dpi_ = dpi;
  Font font = MakeFont(dpi);
  if (!font) font = MakeFont(kDesignDpi);
  // Every control takes the new font before the move below frees the old one, so none is left
  // drawing with a deleted font.
  for (Ctrl* c : all_)
    c->Scale(font.get(), dpi);
  font_ = std::move(font);
  AlignAll();
}

void Win32Window::AlignAll() {
  // Outer first: the main window's layout sizes panel1_, and panel1_'s layout sizes panel3_, which
  // the last call lays out.
  AlignChildren(hwnd_, docked_, dpi_);
  AlignChildren(panel1_.hwnd, panel1_.children, dpi_);
  AlignChildren(panel3_.hwnd, panel3_.children, dpi_);
}

// What the user does with the controls goes to the form; the surface is shown after each,
// since the handlers draw on it.
void Win32Window::ConnectHandlers() {
  // Each mouse handler asks the paint box to repaint, since the form may have drawn on the
  // surface.
  paint_box1_.onMouseDown = [this](const MouseEvent& e) {
    host_.MouseDown(e);
    ShowSurface();
  };
  paint_box1_.onMouseMove = [this](const MouseEvent& e) {
    host_.MouseMove(e);
    ShowSurface();
  };
  paint_box1_.onMouseUp = [this](const MouseEvent& e) {
    host_.MouseUp(e);
    ShowSurface();
  };
  for (auto [button, c] :
       {std::pair{&button1_, Control::Button1}, std::pair{&button2_, Control::Button2},
        std::pair{&button3_, Control::Button3}}) {
    // c is captured by value, so each button reports its own Control after the loop ends.
    button->onClicked = [this, c] { host_.ControlUsed(c); };
  }
  for (auto [box, c] :
       {std::pair{&check_box1_, Control::CheckBox1}, std::pair{&check_box2_, Control::CheckBox2},
        std::pair{&check_box3_, Control::CheckBox3}, std::pair{&check_box4_, Control::CheckBox4}}) {
    box->onClicked = [this, c] { host_.ControlUsed(c); };
  }
  for (auto [combo, c] :
       {std::pair{&combo_box1_, Control::ComboBox1}, std::pair{&combo_box2_, Control::ComboBox2},
        std::pair{&combo_box4_, Control::ComboBox4}, std::pair{&combo_box5_, Control::ComboBox5}}) {
    combo->onSelectionChanged = [this, c] { host_.ControlUsed(c); };
  }
}

// --- what the program does ---

void Win32Window::Show() {
  if (host_.Shown() || host_.Closed() || !hwnd_) return;
  host_.Show();
  ShowSurface();
  // Checked again because WM_NCDESTROY clears hwnd_ if the window went away during host_.Show.
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_SHOW);
  // The first tab stop gets the focus. It is also kept in focus_, so WM_ACTIVATE can give it back
  // later.
  focus_ = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  if (focus_) SetFocus(focus_);
  Check(UpdateWindow(hwnd_), "UpdateWindow");
}

void Win32Window::Run() {
  MSG msg;
  while (!host_.Closed()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT and -1 on error; either ends the loop. So does the form
    // closing.
    if (got == 0 || !Check(got != -1, "GetMessageW")) return;
    Dispatch(msg);
  }
}

void Win32Window::Dispatch(MSG& msg) {
  // Run and ProcessMessages both pass every message through here, so key preview and dialog keys
  // work in both.
  if (PreTranslate(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

bool Win32Window::PreTranslate(MSG& msg) {
  // Thread messages (null hwnd) and those of other windows, such as message boxes, are left alone.
  if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A key the form handles is swallowed before TranslateMessage, so it makes no WM_CHAR and
      // the focused control never sees it.
      if (KeyPreview(msg.wParam)) return true;
      break;
    case WM_MOUSEWHEEL:
      // The wheel message carries screen coordinates, which is what the form's Wheel takes.
      if (Wheel(GET_WHEEL_DELTA_WPARAM(msg.wParam),
                {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)})) {
        return true;
      }
      break;
  }
  // IsDialogMessageW handles Tab, the arrows, Enter (through DM_GETDEFID) and Escape, and it
  // dispatches the message itself. If a handler destroyed the window, the message is dropped.
  return !hwnd_ || IsDialogMessageW(hwnd_, &msg);
}

// The form sees every key before the focused control; a key it handled goes no further.
bool Win32Window::KeyPreview(WPARAM key) {
  const bool handled = host_.KeyDown(KeyCodeOf(key), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
  ShowSurface();
  return handled;
}

// One handler call per whole notch; what is left of a finer wheel waits for the next message.
bool Win32Window::Wheel(int delta, ScreenPoint pos) {
  // Deltas add up across messages. For example, three messages of 40 reach 120 on the third, which
  // makes one call and leaves 0. A delta of -240 gives two downward calls. Turns in opposite
  // directions cancel.
  wheel_rest_ += delta;
  bool handled = false;
  while (std::abs(wheel_rest_) >= WHEEL_DELTA) {
    const bool up = wheel_rest_ > 0;
    wheel_rest_ += up ? -WHEEL_DELTA : WHEEL_DELTA;
    // The form is called first, so a notch that was already handled still reaches it for every
    // later notch.
    handled = host_.Wheel(up, pos) || handled;
  }
  // Repaints even when no whole notch was reached.
  ShowSurface();
  return handled;
}

// --- the window's own messages ---

LRESULT Win32Window::OnMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      // The first message the window gets; from here on, hwnd_ is valid during CreateAttached.
      hwnd_ = h;
      break;
    case WM_ERASEBKGND: {
      RECT r;
      if (!face_brush_ || !Check(GetClientRect(h, &r), "GetClientRect")) break;
      // Fills the whole client area with the face colour. Returning 1 tells the system the
      // background is erased. Without a brush the default erase runs.
      Check(FillRect(reinterpret_cast<HDC>(wp), &r, face_brush_.get()), "FillRect");
      return 1;
    }
    case WM_SIZE:
      // A minimised window keeps its layout and its picture.
      if (wp != SIZE_MINIMIZED) Resized();
      return 0;
    case WM_COMMAND:
      // LOWORD is the sender's id and HIWORD the notification code. An id that matches no control
      // is ignored.
      if (Ctrl* c = FindCtrl(LOWORD(wp))) c->OnCommand(HIWORD(wp));
      ShowSurface();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Returning 0 from ControlColour sends the message on to DefWindowProcW and the system's
      // colours.
      if (const LRESULT brush =
              ControlColour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp)))
        return brush;
      break;
    case DM_GETDEFID:
      // IsDialogMessageW asks this when Enter is pressed. DC_HASDEFID in the high word marks the
      // low word as a real id.
      return MAKELRESULT(DefaultButtonId(), DC_HASDEFID);
    case WM_ACTIVATE:
      // The system gives the focus to the window itself on activation; the control that had it
      // is what the user expects back.
      if (LOWORD(wp) == WA_INACTIVE) {
        const HWND f = GetFocus();
        if (f && IsChild(h, f)) focus_ = f;
      } else if (focus_ && IsWindow(focus_)) {
        SetFocus(focus_);
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scaling: the layout at its DPI, in the rectangle the
      // system suggests for it.
      Rescale(HIWORD(wp));
      const RECT& r = *reinterpret_cast<const RECT*>(lp);
      Check(SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE),
            "SetWindowPos");
      Resized();
      return 0;
    }
    case WM_CLOSE:
      // DefWindowProcW would destroy the window at once. Instead, the form decides in Close.
      Close();
      return 0;
    case WM_NCDESTROY:
      // The last message the window gets; its children are already gone. Clearing the handles
      // makes HwndOf return null, so later calls do nothing.
      hwnd_ = nullptr;
      for (Ctrl* c : all_) {
        c->hwnd = nullptr;
      }
      break;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// The form resizes with its panels, then hears of it.
void Win32Window::Resized() {
  AlignAll();
  host_.Resized();
  ShowSurface();
}

void Win32Window::ShowSurface() {
  // Invalidates without erasing; the next WM_PAINT merges any number of calls into one paint.
  if (paint_box1_.hwnd) Check(InvalidateRect(paint_box1_.hwnd, nullptr, FALSE), "InvalidateRect");
}

LRESULT Win32Window::ControlColour(HDC dc, HWND control) const {
  const Ctrl* c = FindCtrl(control);
  if (!c || !c->background) return 0;
  // The text background matches the brush, so the text of labels and check boxes shows no white
  // box.
  SetBkColor(dc, c->background_colour);
  return reinterpret_cast<LRESULT>(c->background);
}

// Enter clicks the focused push button, else OK.
int Win32Window::DefaultButtonId() const {
  const HWND f = GetFocus();
  for (const Button* b : {&button1_, &button2_, &button3_}) {
    if (f && b->hwnd == f) return b->id;
  }
  // With no push button focused, Enter clicks Button1, which is created as the default.
  return button1_.id;
}

Ctrl* Win32Window::FindCtrl(int id) const {
  for (Ctrl* c : all_) {
    // A linear search; the first control with the id wins. Ids are unique because Args gives each
    // control its own.
    if (c->id == id) return c;
  }
  return nullptr;
}

Ctrl* Win32Window::FindCtrl(HWND hwnd) const {
  for (Ctrl* c : all_) {
    // A null hwnd never matches, even though controls that are destroyed or not yet created have
    // one.
    if (hwnd && c->hwnd == hwnd) return c;
  }
  return nullptr;
}

HWND Win32Window::Find(std::u16string_view name) const {
  // "Form1" names the main window itself.
  if (name == u"Form1") return hwnd_;
  for (const Ctrl* c : all_) {
    if (c->name == name) return c->hwnd;
  }
  return nullptr;
}

HWND Win32Window::HwndOf(Control c) const {
  switch (c) {
    case Control::Button1:
      return button1_.hwnd;
    case Control::Button2:
      return button2_.hwnd;
    case Control::Button3:
      return button3_.hwnd;
    case Control::CheckBox1:
      return check_box1_.hwnd;
    case Control::CheckBox2:
      return check_box2_.hwnd;
    case Control::CheckBox3:
      return check_box3_.hwnd;
    case Control::CheckBox4:
      return check_box4_.hwnd;
    case Control::Edit1:
      return edit1_.hwnd;
    case Control::Edit2:
      return edit2_.hwnd;
    case Control::Edit3:
      return edit3_.hwnd;
    case Control::LabelM:
      return label_m_.hwnd;
    case Control::LabelN:
      return label_n_.hwnd;
    // Combo boxes go through ComboOf. Any other Control gives null, and the Get and Set calls
    // below then do nothing.
    default: {
      const ComboBox* combo = ComboOf(c);
      return combo ? combo->hwnd : nullptr;
    }
  }
}

const ComboBox* Win32Window::ComboOf(Control c) const {
  switch (c) {
    case Control::ComboBox1:
      return &combo_box1_;
    case Control::ComboBox2:
      return &combo_box2_;
    case Control::ComboBox4:
      return &combo_box4_;
    case Control::ComboBox5:
      return &combo_box5_;
    default:
      return nullptr;
  }
}

// --- FormWindow: main window ---

// In design units: the settings file keeps the window's place and size as they are at 96 DPI.
ScreenRect Win32Window::GetBounds() const {
  const ScreenRect r = WindowRectOnScreen(hwnd_);
  // Pixels to design units, e.g. at 144 DPI a left edge at 300 is stored as 200.
  return {Unscaled(r.left, dpi_), Unscaled(r.top, dpi_), Unscaled(r.width, dpi_),
          Unscaled(r.height, dpi_)};
}

// The system keeps the size within what the screen allows.
void Win32Window::SetBounds(const ScreenRect& bounds) {
  if (!hwnd_) return;
  const ScreenRect scaled{Scaled(bounds.left, dpi_), Scaled(bounds.top, dpi_),
                          Scaled(bounds.width, dpi_), Scaled(bounds.height, dpi_)};
  // Only the top-left of the checked rectangle is used; the size stays the scaled one.
  const RECT r = OnAMonitor(scaled);
  Check(SetWindowPos(hwnd_, nullptr, r.left, r.top, scaled.width, scaled.height,
                     SWP_NOZORDER | SWP_NOACTIVATE),
        "SetWindowPos");
}

void Win32Window::Close() {
  // The form may refuse. If it agrees, WM_NCDESTROY clears hwnd_.
  if (host_.Close() && hwnd_) Check(DestroyWindow(hwnd_), "DestroyWindow");
}

// --- FormWindow: controls ---

std::u16string Win32Window::GetText(Control c) const {
  return WindowText(HwndOf(c));
}

void Win32Window::SetText(Control c, std::u16string_view text) {
  const HWND h = HwndOf(c);
  if (!h) return;
  const std::wstring wide = Wide(text);
  Check(SetWindowTextW(h, wide.c_str()), "SetWindowTextW");
}

void Win32Window::RepaintNow(Control c) {
  const HWND h = HwndOf(c);
  if (!h) return;
  // RDW_UPDATENOW paints before returning, so the control shows its new state even while the
  // caller keeps the thread busy.
  Check(RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW),
        "RedrawWindow");
}

// An editable list keeps its text when its items go, as the form expects of it.
void Win32Window::ClearItems(Control c) {
  const ComboBox* combo = ComboOf(c);
  if (!combo || !combo->hwnd) return;
  // The text is read before CB_RESETCONTENT and put back after it.
  const std::u16string text = combo->editable ? WindowText(combo->hwnd) : std::u16string();
  SendMessageW(combo->hwnd, CB_RESETCONTENT, 0, 0);
  if (combo->editable) SetText(c, text);
}

void Win32Window::AddItem(Control c, std::u16string_view item) {
  const ComboBox* combo = ComboOf(c);
  if (!combo || !combo->hwnd) return;
  const std::wstring wide = Wide(item);
  const LRESULT index =
      SendMessageW(combo->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  // CB_ADDSTRING returns a negative error code (CB_ERR or CB_ERRSPACE) on failure.
  Check(index >= 0, "CB_ADDSTRING");
}

int Win32Window::GetItemIndex(Control c) const {
  const ComboBox* combo = ComboOf(c);
  if (!combo || !combo->hwnd) return -1;
  const LRESULT index = SendMessageW(combo->hwnd, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected; any negative result becomes -1.
  return index < 0 ? -1 : static_cast<int>(index);
}

void Win32Window::SetItemIndex(Control c, int index) {
  const ComboBox* combo = ComboOf(c);
  if (!combo || !combo->hwnd) return;
  // -1 clears the selection; not every system clears it for other indices outside the list.
  const LRESULT count = SendMessageW(combo->hwnd, CB_GETCOUNT, 0, 0);
  // For example, with 3 items, index 5 or -7 sends -1, and the selection is cleared.
  const bool inside = index >= 0 && index < count;
  SendMessageW(combo->hwnd, CB_SETCURSEL, inside ? static_cast<WPARAM>(index) : WPARAM(-1), 0);
}

bool Win32Window::GetChecked(Control c) const {
  const HWND h = HwndOf(c);
  // BST_INDETERMINATE counts as not checked.
  return h && SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Window::SetChecked(Control c, bool checked) {
  const HWND h = HwndOf(c);
  if (h) SendMessageW(h, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32Window::SetEnabled(Control c, bool enabled) {
  const HWND h = HwndOf(c);
  if (h) EnableWindow(h, enabled);
}

// --- FormWindow: paint box ---

bool Win32Window::CreateBitmap(Surface& bitmap, int width, int height) {
  // The surface keeps its own pixels; no GDI bitmap is made here.
  return bitmap.Resize(width, height);
}

// --- FormWindow: pointer and geometry ---

ScreenPoint Win32Window::CursorPos() const {
  POINT p{0, 0};
  // On failure the point stays 0,0.
  Check(GetCursorPos(&p), "GetCursorPos");
  return {p.x, p.y};
}

ScreenRect Win32Window::PaintBoxRect() const {
  return ClientRectOnScreen(paint_box1_.hwnd);
}

ScreenRect Win32Window::ControlColumnRect() const {
  // The whole window rectangle of the column, border included, unlike PaintBoxRect's client area.
  return WindowRectOnScreen(panel3_.hwnd);
}

// --- FormWindow: system ---

void Win32Window::ShowMessage(std::u16string_view text) {
  const std::wstring wide = Wide(text);
  const std::wstring caption = Wide(kFormCaption);
  // A modal box with hwnd_ as owner, which is disabled while it shows. The box runs its own loop,
  // so messages in the meantime skip PreTranslate.
  Check(MessageBoxW(hwnd_, wide.c_str(), caption.c_str(), MB_OK), "MessageBoxW");
}

void Win32Window::Beep() {
  Check(MessageBeep(kDefaultBeep), "MessageBeep");
}

// Pending messages once, each through the same key preview and dialog keys as the loop.
void Win32Window::ProcessMessages() {
  // Invalidating first makes PeekMessageW hand out the WM_PAINT, so the picture updates inside
  // this loop.
  ShowSurface();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The loop that waits for it must still see it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

bool Win32Window::EscapeHeld() {
  // GetAsyncKeyState reads the key as it is now, not as it was when a queued message was sent; the
  // high bit means down.
  return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

void Win32Window::WaitEscapeUp() {
  // Polls every 10 ms without handling messages, so the window does not respond until Escape is
  // released.
  while (EscapeHeld()) {
    Sleep(10);
  }
}

}  // namespace vardo
