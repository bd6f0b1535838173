// The screen's scaling as the window sees it: the dots per inch of the monitor a window is on,
// and design sizes (laid out at 96 DPI) in that monitor's pixels and back. The per-monitor
// functions come from the system at run time, so the program still starts on systems that lack
// them, where the whole screen's DPI serves.
#pragma once

#include <windows.h>

namespace vardo {

inline constexpr int kDesignDpi = 96;

// The DPI of the monitor hwnd is on (of the screen where the system has no per-monitor DPI, or
// for a null hwnd).
int WindowDpi(HWND hwnd);

// A design length in pixels at dpi, rounded to the nearest; and back.
inline int Scaled(int design, int dpi) {
  return MulDiv(design, dpi, kDesignDpi);
}
inline int Unscaled(int pixels, int dpi) {
  return MulDiv(pixels, kDesignDpi, dpi);
}

// The window rectangle whose client area is rect at dpi.
bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD ex_style, int dpi);

// A system metric at dpi.
int SystemMetricForDpi(int index, int dpi);

}  // namespace vardo
