// Region marking, the edge scan that reduces every area to its outline, and contour tracing.
#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "hatch/hatch.h"
#include "hatch/mark_raster.h"

namespace vardo {

namespace {

// The values the scan and the tracing read and write: the screen's colours, or the raster's.
template <typename Pixel>
struct Values;
template <>
struct Values<uint32_t> {
  static constexpr uint32_t kMarked = kHatchMarkColor, kTraced = kHatchTracedColor,
                            kErased = kHatchEraseColor;
};
template <>
struct Values<uint8_t> {
  static constexpr uint8_t kMarked = kRasterMarked, kTraced = kRasterTraced, kErased = kRasterWhite;
};

template <typename Grid>
using PixelOf = std::remove_cvref_t<decltype(*std::declval<Grid&>().Row(0))>;

// Polling the key for every pixel would cost more than the scan itself; a held key is still
// noticed within microseconds.
constexpr int kScanPollEvery = 256;

void Beep(const HatchServices& s) {
  if (s.beep) s.beep();
}

constexpr int kStepX[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
constexpr int kStepY[9] = {-1, -1, -1, 0, 0, 0, 1, 1, 1};

// The order neighbours are tried in, by the direction of the last step; the way back is never
// among them.
constexpr NeighbourOrder kOrders[9] = {
    {0, 3, 1, 6, 2, 7, 5},  // 0 up-left
    {1, 0, 2, 3, 5, 6, 8},  // 1 up
    {2, 1, 5, 0, 8, 3, 7},  // 2 up-right
    {3, 6, 0, 7, 1, 8, 2},  // 3 left
    {},                     // 4 is never a direction
    {5, 2, 8, 1, 7, 0, 6},  // 5 right
    {6, 7, 3, 8, 0, 5, 1},  // 6 down-left
    {7, 8, 6, 5, 3, 2, 0},  // 7 down
    {8, 7, 5, 6, 2, 3, 1},  // 8 down-right
};
constexpr NeighbourOrder kFirstStepOrder = {8, 3, 1, 6, 2, 7, 5};

// Columns [begin, end) of one row: original holds the row as it was, above and below the
// original rows around it (white beyond the surface).
template <typename Pixel>
void EraseSpan(Pixel* row, const Pixel* original, const Pixel* above, const Pixel* below, int begin,
               int end, int width) {
  constexpr Pixel kErase = Values<Pixel>::kErased;
  auto same = [&](int x, Pixel left, Pixel right) {
    const Pixel p = original[x];
    return p == left && p == right && p == above[x] && p == below[x];
  };
  int x = begin;
  if (x == 0 && x < end) {
    if (same(0, kErase, width > 1 ? original[1] : kErase)) row[0] = kErase;
    ++x;
  }
  const int inner_end = std::min(end, width - 1);
  for (; x < inner_end; ++x) {
    const Pixel p = original[x];
    const bool erase =
        (p == original[x - 1]) & (p == original[x + 1]) & (p == above[x]) & (p == below[x]);
    row[x] = erase ? kErase : p;
  }
  if (x < end && same(x, original[x - 1], kErase)) row[x] = kErase;
}

// Sets the bits of the marked pixels of a row of width pixels, 64 a word.
template <typename Pixel>
void NoteBlue(const Pixel* row, int width, uint64_t* words) {
  for (int x0 = 0; x0 < width; x0 += 64) {
    uint64_t word = 0;
    const int n = std::min(64, width - x0);
    for (int i = 0; i < n; ++i)
      word |= static_cast<uint64_t>(row[x0 + i] == Values<Pixel>::kMarked) << i;
    words[x0 / 64] = word;
  }
}

template <typename Grid>
NeighbourPixels ReadNeighbours(const Grid& s, int x, int y) {
  NeighbourPixels n;
  const int w = s.Width(), h = s.Height();
  if (x > 0 && y > 0 && x < w - 1 && y < h - 1) {
    const auto* up = s.Row(y - 1) + x;
    const auto* mid = s.Row(y) + x;
    const auto* down = s.Row(y + 1) + x;
    n = {up[-1], up[0], up[1], mid[-1], mid[0], mid[1], down[-1], down[0], down[1]};
    return n;
  }
  for (int k = 0; k < 9; ++k)
    n[k] = s.GetPixel(x + kStepX[k], y + kStepY[k]);
  return n;
}

// The first index in order whose value is marked, or -1.
int NextMarked(const NeighbourPixels& neighbours, const NeighbourOrder& order, uint32_t marked) {
  for (int k : order) {
    if (neighbours[static_cast<size_t>(k)] == marked) return k;
  }
  return -1;
}

template <typename Grid>
bool ScanGrid(Grid& screen, const HatchServices& services, MarkedPixels* marked) {
  using Pixel = PixelOf<Grid>;
  const int w = screen.Width(), h = screen.Height();
  if (marked) marked->Resize(w, h);
  const std::vector<Pixel> white(static_cast<size_t>(w), Values<Pixel>::kErased);
  // The rows as they were before the scan touched them: the one above and the current one.
  std::vector<Pixel> above = white;
  std::vector<Pixel> current(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    if (CheckStop(services.stop)) {
      Beep(services);
      return true;
    }
    if (services.process_messages) services.process_messages();
    Pixel* row = screen.Row(y);
    std::copy(row, row + w, current.begin());
    if (marked)
      NoteBlue(current.data(), w, marked->blue.data() + static_cast<size_t>(y) * marked->words);
    const Pixel* below = y + 1 < h ? screen.Row(y + 1) : white.data();
    for (int x = 0; x < w; x += kScanPollEvery) {
      if (CheckStop(services.stop)) break;
      EraseSpan(row, current.data(), above.data(), below, x, std::min(w, x + kScanPollEvery), w);
    }
    // Even when Esc cut the row short, the next row is judged against this row's own colours.
    std::swap(above, current);
  }
  return false;
}

template <typename Grid>
bool TraceOne(Grid& screen, TPolyLineField& contour, size_t& search_from) {
  using Pixel = PixelOf<Grid>;
  constexpr Pixel kMarked = Values<Pixel>::kMarked;
  const int w = screen.Width();
  const size_t total = static_cast<size_t>(w) * static_cast<size_t>(screen.Height());
  if (search_from >= total) return false;
  Pixel* pixels = screen.Pixels();
  const Pixel* found = std::find(pixels + search_from, pixels + total, kMarked);
  search_from = static_cast<size_t>(found - pixels);
  if (search_from == total) return false;

  const int x0 = static_cast<int>(search_from % static_cast<size_t>(w));
  const int y0 = static_cast<int>(search_from / static_cast<size_t>(w));
  contour.p.assign(1, TPolyField{x0, y0});
  int x = x0, y = y0, direction = 0;
  bool first_step = true;
  // Only marked neighbours are stepped to and a read outside is never marked, so the walk stays
  // on the surface; every step turns a marked pixel traced, so it ends.
  for (;;) {
    screen.Row(y)[x] = Values<Pixel>::kTraced;
    const NeighbourPixels around = ReadNeighbours(screen, x, y);
    int k = NextMarked(around, kOrders[direction], kMarked);
    if (k < 0 && first_step) k = NextMarked(around, kFirstStepOrder, kMarked);
    if (k < 0) break;
    x += kStepX[k];
    y += kStepY[k];
    contour.p.push_back({x, y});
    direction = k;
    first_step = false;
  }
  if (std::abs(x - x0) <= 1 && std::abs(y - y0) <= 1) contour.p.push_back({x0, y0});
  return true;
}

template <typename Grid>
bool TraceAll(Grid& screen, PolyLines& PLN, const HatchServices& services) {
  PLN.clear();
  size_t search_from = 0;
  for (;;) {
    if (CheckStop(services.stop)) {
      Beep(services);
      return true;
    }
    TPolyLineField contour;
    if (!TraceOne(screen, contour, search_from)) return false;
    PLN.push_back(std::move(contour));
  }
}

}  // namespace

void MarkRegion(Canvas& canvas, int x, int y) {
  canvas.brush() = Brush{kHatchMarkColor, BrushStyle::Solid};
  canvas.FloodFill(x, y, kHatchBorderColor);
}

bool ScanInterior(Surface& screen, const HatchServices& services, MarkedPixels* marked) {
  return ScanGrid(screen, services, marked);
}

bool ScanInterior(MarkRaster& raster, const HatchServices& services, MarkedPixels* marked) {
  return ScanGrid(raster, services, marked);
}

int NextEdgePixel(const NeighbourPixels& neighbours, const NeighbourOrder& order) {
  return NextMarked(neighbours, order, kHatchMarkColor);
}

bool TraceOneEdge(Surface& screen, TPolyLineField& contour, size_t& search_from) {
  return TraceOne(screen, contour, search_from);
}

bool TraceEdges(Surface& screen, PolyLines& PLN, const HatchServices& services) {
  return TraceAll(screen, PLN, services);
}

bool TraceEdges(MarkRaster& raster, PolyLines& PLN, const HatchServices& services) {
  return TraceAll(raster, PLN, services);
}

}  // namespace vardo
