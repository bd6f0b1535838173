// The per-monitor DPI functions of user32, where the system has them.
#include "platform/win32/win32_dpi.h"

#include "platform/win32/win32_check.h"

namespace vardo {

namespace {

// Looks up a user32 export by name and returns it as F, or null when the export is absent, so each
// caller can fall back to the older call. The cast goes through void* because GetProcAddress
// returns a generic function pointer.
template <typename F>
F User32(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

int ScreenDpi() {
  // The DC of the whole screen; its LOGPIXELSY is the system DPI. If GetDC fails or the count is
  // not positive, the design DPI of 96 stands in.
  const HDC dc = Check(GetDC(nullptr), "GetDC");
  if (!dc) return kDesignDpi;
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int WindowDpi(HWND hwnd) {
  using GetDpiForWindowF = UINT(WINAPI*)(HWND);
  // Looked up once per process on the first call; a null pointer sends every call to ScreenDpi.
  static const auto get_dpi = User32<GetDpiForWindowF>("GetDpiForWindow");
  if (hwnd && get_dpi) {
    const UINT dpi = get_dpi(hwnd);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
  using AdjustF = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = User32<AdjustF>("AdjustWindowRectExForDpi");
  if (adjust) {
    return Check(adjust(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi)),
                 "AdjustWindowRectExForDpi");
  }
  // The fallback takes no DPI, so the frame is measured at the system DPI whatever dpi is.
  return Check(AdjustWindowRectEx(&rect, style, FALSE, ex_style), "AdjustWindowRectEx");
}

int SystemMetricForDpi(int index, int dpi) {
  using MetricF = int(WINAPI*)(int, UINT);
  static const auto metric = User32<MetricF>("GetSystemMetricsForDpi");
  return metric ? metric(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

}  // namespace vardo
