// The main window's controls: window classes, the one window procedure, docking, panels, the
// paint box and the system's controls with their notifications.
#include "platform/win32/win32_controls.h"

#include <commctrl.h>
#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <array>

#include "platform/win32/win32_check.h"
#include "platform/win32/win32_dpi.h"

namespace vardo {

namespace {

// The messages a panel passes up to the main window, which knows every control: notifications
// and the colours of the controls the system paints on the panel.
bool PassedToMainWindow(UINT msg) {
  // A child control sends WM_COMMAND and its WM_CTLCOLOR requests to its direct parent, which here
  // is a panel, so without this the main window would never see a click or be asked for a
  // control's colours.
  return msg == WM_COMMAND || msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN;
}

// Our windows paint their own backgrounds, so the classes have none. The main window's class
// takes the program's icon (resource 1) for its title bar and the taskbar.
bool RegisterOne(const wchar_t* name, WNDPROC proc, bool icon = false) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A class already registered in this module counts as success, so registering the classes a
  // second time does nothing.
  if (GetClassInfoExW(instance, name, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  if (icon) {
    // With LR_DEFAULTSIZE and a size of 0 x 0 the large icon takes the system's default icon size;
    // the small one is asked for at the small-icon metrics. LR_SHARED leaves the loaded icons to
    // the system.
    wc.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  }
  // RegisterClassExW gives zero when it fails, so the result is whether the class's atom is
  // non-zero.
  return Check(RegisterClassExW(&wc), "RegisterClassExW") != 0;
}

HWND CreateChild(const ControlArgs& args, const wchar_t* window_class, DWORD style,
                 DWORD ex_style = 0) {
  // The wide caption is held in a local so that its c_str stays valid for the whole
  // CreateWindowExW call.
  const std::wstring text = Wide(args.text);
  const Place& p = args.place;
  // For a child window the menu argument carries the control id, which WM_COMMAND later reports
  // back; WS_CHILD and WS_VISIBLE are always added to the given style.
  return Check(CreateWindowExW(ex_style, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                               p.left, p.top, p.width, p.height, args.parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                               GetModuleHandleW(nullptr), nullptr),
               "CreateWindowExW");
}

// Takes over what every control shares and gives the control its font.
bool Adopt(Ctrl& c, const ControlArgs& args, HWND hwnd) {
  c.name = args.name;
  c.hwnd = hwnd;
  c.id = args.id;
  c.align = args.align;
  c.place = args.place;
  c.background = args.background;
  c.background_colour = args.background_colour;
  c.font = args.font;
  // The fields are taken over before the handle is tested, so a control whose creation failed
  // still keeps its name, id and place, and only the font step is skipped.
  if (!hwnd) return false;
  // FALSE asks for no redraw: the control has only just been created.
  if (args.font) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
  return true;
}

// The size of a text in a font, in pixels.
SIZE TextSize(HWND hwnd, HFONT font, std::u16string_view text) {
  SIZE size{0, 0};
  const HDC dc = Check(GetDC(hwnd), "GetDC");
  if (!dc) return size;
  // DT_CALCRECT only measures, and DT_NOPREFIX keeps an ampersand literal, as the labels show it.
  // When no DC can be had, or the measuring fails, the size stays 0 x 0.
  const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring wide = Wide(text);
  RECT r{0, 0, 0, 0};
  if (Check(DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
                      DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX),
            "DrawTextW")) {
    size = {r.right - r.left, r.bottom - r.top};
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size;
}

// Typing in these fields must not go through the input method editor: they take numbers only.
void DisableInputMethod(HWND hwnd) {
  // A null context with no flags removes the window's input context, so typing goes straight to
  // the control.
  if (hwnd) Check(ImmAssociateContextEx(hwnd, nullptr, 0), "ImmAssociateContextEx");
}

// Carves one docked control's strip off rest and shrinks rest to what remains, so later controls
// of the same alignment stack inward. For example two Top controls stack downwards, each starting
// at the rest.top the previous one left. Client takes all of rest as it then stands; a control of
// Align::None is not moved.
void Dock(Ctrl& c, RECT& rest, int dpi) {
  const int width = std::max(0, static_cast<int>(rest.right - rest.left));
  const int height = std::max(0, static_cast<int>(rest.bottom - rest.top));
  RECT r = rest;
  switch (c.align) {
    case Align::Top:
      r.bottom = rest.top + Scaled(c.place.height, dpi);
      rest.top = r.bottom;
      break;
    case Align::Bottom:
      r.top = rest.bottom - Scaled(c.place.height, dpi);
      rest.bottom = r.top;
      break;
    case Align::Left:
      r.right = rest.left + Scaled(c.place.width, dpi);
      rest.left = r.right;
      break;
    case Align::Right:
      r.left = rest.right - Scaled(c.place.width, dpi);
      rest.right = r.left;
      break;
    case Align::Client:
      r.right = r.left + width;
      r.bottom = r.top + height;
      break;
    case Align::None:
      return;
  }
  // Strips whose scaled size exceeds what is left of rest would have negative extent, so widths
  // and heights are clamped to zero.
  Check(SetWindowPos(c.hwnd, nullptr, r.left, r.top, std::max(0L, r.right - r.left),
                     std::max(0L, r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE),
        "SetWindowPos");
}

// Only the three mouse-button flags are kept; MK_SHIFT and MK_CONTROL are dropped.
unsigned ButtonsOf(WPARAM wp) {
  unsigned buttons = 0;
  if (wp & MK_LBUTTON) buttons |= kMouseLeft;
  if (wp & MK_RBUTTON) buttons |= kMouseRight;
  if (wp & MK_MBUTTON) buttons |= kMouseMiddle;
  return buttons;
}

// Surface colours keep red in the low byte, a 32-bit DIB keeps blue there.
uint32_t DibColour(uint32_t colour) {
  // For example 0x00112233 (red 0x33, green 0x22, blue 0x11) becomes 0x00332211, with blue in the
  // low byte; the top byte is dropped.
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

}  // namespace

// --- WindowBase ---

bool WindowBase::RegisterClasses() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
  Check(InitCommonControlsEx(&icc), "InitCommonControlsEx");
  // All three classes share WndProc, which hands each message to the object bound to its window;
  // && stops at the first class that cannot be registered.
  return RegisterOne(kMainClass, WndProc, true) && RegisterOne(kPanelClass, WndProc) &&
         RegisterOne(kPaintBoxClass, WndProc);
}

HWND WindowBase::CreateAttached(const wchar_t* window_class, DWORD ex_style,
                                std::u16string_view text, DWORD style, RECT place, HWND parent,
                                int id) {
  const std::wstring caption = Wide(text);
  // A top-level window takes no control id where a child takes it.
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
  // this travels as the creation parameter, so WndProc can bind the new window to this object at
  // WM_NCCREATE.
  return Check(CreateWindowExW(ex_style, window_class, caption.c_str(), style, place.left,
                               place.top, place.right - place.left, place.bottom - place.top,
                               parent, menu, GetModuleHandleW(nullptr), this),
               "CreateWindowExW");
}

LRESULT CALLBACK WindowBase::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages that arrive before WM_NCCREATE, or after the binding is cleared at WM_NCDESTROY, find
  // no object and get default handling.
  if (msg == WM_NCCREATE) {
    auto* object = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  auto* object = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!object) return DefWindowProcW(hwnd, msg, wp, lp);
  const LRESULT result = object->OnMessage(hwnd, msg, wp, lp);
  // The binding is cleared only after OnMessage, so the object still sees its own WM_NCDESTROY.
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return result;
}

// --- docking ---

void AlignChildren(HWND parent, const std::vector<Ctrl*>& children, int dpi) {
  RECT rest;
  if (!Check(GetClientRect(parent, &rest), "GetClientRect")) return;
  // All Top controls dock first across the full width, then Bottom ones, then Left and Right in
  // the height left between them, and Client last fills the remainder; within one alignment the
  // children's order decides. Controls without a window are skipped.
  for (Align a : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (Ctrl* c : children) {
      if (c->align == a && c->hwnd) Dock(*c, rest, dpi);
    }
  }
}

// --- Ctrl ---

void Ctrl::Scale(HFONT new_font, int new_dpi) {
  dpi = new_dpi;
  if (new_font && hwnd) {
    font = new_font;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // Docked controls keep their place from AlignChildren, so only free-standing ones are moved to
  // their scaled design place here.
  if (align != Align::None || !hwnd) return;
  const Place p = Scaled();
  Check(
      SetWindowPos(hwnd, nullptr, p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE),
      "SetWindowPos");
}

Place Ctrl::Scaled() const {
  return {vardo::Scaled(place.left, dpi), vardo::Scaled(place.top, dpi),
          vardo::Scaled(place.width, dpi), vardo::Scaled(place.height, dpi)};
}

// --- Panel ---

bool Panel::Create(const CreateArgs& args) {
  const Place& p = args.place;
  // WS_EX_CONTROLPARENT lets dialog-style Tab navigation enter the panel's children, and
  // WS_CLIPCHILDREN keeps the panel's background fill off them.
  const HWND h =
      CreateAttached(kPanelClass, WS_EX_CONTROLPARENT, args.text,
                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                     {p.left, p.top, p.left + p.width, p.top + p.height}, args.parent, args.id);
  return Adopt(*this, args, h);
}

LRESULT Panel::OnMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // GA_ROOT gives the top-level window even for nested panels, and its answer is returned, such as
  // the brush a WM_CTLCOLOR message asks for.
  if (PassedToMainWindow(msg)) return SendMessageW(GetAncestor(h, GA_ROOT), msg, wp, lp);
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      // Without a background brush the system's default erase runs; returning 1 tells it the
      // background is done.
      if (!background || !Check(GetClientRect(h, &r), "GetClientRect")) break;
      Check(FillRect(reinterpret_cast<HDC>(wp), &r, background), "FillRect");
      return 1;
    }
    case WM_SIZE:
      // The children are docked anew in the panel's new client area at the panel's dpi.
      AlignChildren(h, children, dpi);
      return 0;
    case WM_NCDESTROY:
      hwnd = nullptr;
      break;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// --- PaintBox ---

bool PaintBox::Create(const CreateArgs& args) {
  surface_ = args.surface;
  const Place& p = args.place;
  const HWND h =
      CreateAttached(kPaintBoxClass, 0, args.text, WS_CHILD | WS_VISIBLE,
                     {p.left, p.top, p.left + p.width, p.top + p.height}, args.parent, args.id);
  return Adopt(*this, args, h);
}

LRESULT PaintBox::OnMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = Check(BeginPaint(h, &ps), "BeginPaint");
      // EndPaint runs even when no DC was had, so the update region is still validated and
      // WM_PAINT does not repeat.
      if (dc) Paint(dc, ps.rcPaint);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Mouse(msg, wp, lp);
      return 0;
    case WM_NCDESTROY:
      hwnd = nullptr;
      break;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Copies the surface out as it stands; what lies outside it (a surface that could not be had)
// shows white.
void PaintBox::Paint(HDC dc, const RECT& area) {
  // The update area is clipped to the surface; a missing surface counts as 0 x 0, so nothing is
  // copied. For example, a 640 x 480 surface and an area from (600, 400) to (700, 500) copy a 40 x
  // 80 block, and the rest of the area is filled white below.
  const int sw = surface_ ? surface_->Width() : 0;
  const int sh = surface_ ? surface_->Height() : 0;
  const int x0 = std::max(0, static_cast<int>(area.left));
  const int y0 = std::max(0, static_cast<int>(area.top));
  const int x1 = std::min(sw, static_cast<int>(area.right));
  const int y1 = std::min(sh, static_cast<int>(area.bottom));
  if (x1 > x0 && y1 > y0) {
    const int w = x1 - x0, h = y1 - y0;
    // scratch_ is kept between paints, so repeated repaints reuse its memory.
    scratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = surface_->Row(y0 + y) + x0;
      std::transform(row, row + w, scratch_.begin() + static_cast<ptrdiff_t>(y) * w, DibColour);
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // top-down, as the surface keeps its rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    Check(SetDIBitsToDevice(dc, x0, y0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                            static_cast<UINT>(h), scratch_.data(), &bi, DIB_RGB_COLORS),
          "SetDIBitsToDevice");
  }
  if (sw < area.right || sh < area.bottom) {
    const int saved = SaveDC(dc);
    // Excluding the surface's rectangle keeps the white fill off the pixels just copied; SaveDC
    // and RestoreDC hand the DC back to EndPaint with its clipping unchanged.
    ExcludeClipRect(dc, 0, 0, sw, sh);
    Check(FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), "FillRect");
    RestoreDC(dc, saved);
  }
}

// A gesture keeps the mouse until its last button is up, so a release outside the paint box
// still ends it.
void PaintBox::Mouse(UINT msg, WPARAM wp, LPARAM lp) {
  // GET_X_LPARAM and GET_Y_LPARAM are signed, so while the mouse is captured a pointer left of or
  // above the box gives negative coordinates.
  const MouseEvent e{ButtonsOf(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      SetCapture(hwnd);
      if (onMouseDown) onMouseDown(e);
      return;
    case WM_MOUSEMOVE:
      if (onMouseMove) onMouseMove(e);
      return;
    default:
      // A button-up message's flags hold the buttons still down, so the capture ends only with the
      // last one. For example, with left held, pressing and releasing right gives buttons =
      // kMouseLeft and keeps the capture.
      if (e.buttons == 0 && GetCapture() == hwnd) Check(ReleaseCapture(), "ReleaseCapture");
      if (onMouseUp) onMouseUp(e);
      return;
  }
}

// --- system controls ---

bool Button::Create(const CreateArgs& args) {
  const DWORD style = WS_TABSTOP | (args.is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  return Adopt(*this, args, CreateChild(args, WC_BUTTONW, style));
}

// Enter reaches a button through the main window even while it is disabled.
void Button::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClicked && IsWindowEnabled(hwnd)) onClicked();
}

bool CheckBox::Create(const CreateArgs& args) {
  return Adopt(*this, args, CreateChild(args, WC_BUTTONW, WS_TABSTOP | BS_AUTOCHECKBOX));
}

void CheckBox::OnCommand(WORD code) {
  // BS_AUTOCHECKBOX toggles the tick itself before BN_CLICKED arrives, so the handler reads the
  // new state.
  if (code == BN_CLICKED && onClicked) onClicked();
}

bool ComboBox::Create(const CreateArgs& args) {
  editable = args.editable;
  const DWORD style =
      WS_TABSTOP | WS_VSCROLL | (editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST);
  if (!Adopt(*this, args, CreateChild(args, WC_COMBOBOXW, style))) return false;
  // Sets how many items the drop-down shows before it scrolls.
  Check(SendMessageW(hwnd, CB_SETMINVISIBLE, static_cast<WPARAM>(args.visible_items), 0),
        "CB_SETMINVISIBLE");
  DisableInputMethod(hwnd);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (editable && Check(GetComboBoxInfo(hwnd, &info), "GetComboBoxInfo")) {
    // In an editable list the typing happens in the inner edit window, so that window's input
    // method must be switched off as well.
    DisableInputMethod(info.hwndItem);
  }
  return true;
}

void ComboBox::OnCommand(WORD code) {
  if (code == CBN_SELCHANGE && onSelectionChanged) onSelectionChanged();
}

bool Edit::Create(const CreateArgs& args) {
  if (!Adopt(*this, args,
             CreateChild(args, WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE))) {
    return false;
  }
  // A limit of zero or less leaves the edit's default text limit.
  if (args.max_length > 0) SendMessageW(hwnd, EM_LIMITTEXT, args.max_length, 0);
  DisableInputMethod(hwnd);
  return true;
}

// The font's height and a design 8 for the edge and the margins.
Place Edit::Scaled() const {
  Place p = Ctrl::Scaled();
  // A positive design height is used as scaled; otherwise the height follows the font, falling
  // back to a scaled 21 when no screen DC or metrics can be had.
  if (place.height > 0) return p;
  p.height = vardo::Scaled(21, dpi);
  // The screen's DC is used, so the height can be measured before the control's own window exists.
  const HDC dc = Check(GetDC(nullptr), "GetDC");
  if (!dc) return p;
  const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  if (Check(GetTextMetricsW(dc, &tm), "GetTextMetricsW"))
    p.height = tm.tmHeight + vardo::Scaled(8, dpi);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return p;
}

bool Memo::Create(const CreateArgs& args) {
  const DWORD style =
      WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  return Adopt(*this, args, CreateChild(args, WC_EDITW, style, WS_EX_CLIENTEDGE));
}

bool Label::Create(const CreateArgs& args) {
  // SS_NOPREFIX shows an ampersand in the caption as it is instead of as an underline marker.
  const DWORD style = SS_NOPREFIX | (args.centred ? SS_CENTER : SS_LEFT);
  auto_size = args.auto_size;
  return Adopt(*this, args, CreateChild(args, WC_STATICW, style));
}

Place Label::Scaled() const {
  Place p = Ctrl::Scaled();
  // An auto-sized label keeps its scaled left and top but takes the size of its current caption in
  // its current font.
  if (!auto_size) return p;
  const SIZE text = TextSize(hwnd, font, WindowText(hwnd));
  p.width = text.cx;
  p.height = text.cy;
  return p;
}

}  // namespace vardo
