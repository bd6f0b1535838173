// The boundaries of marked pixels: closed rings of unit steps that bound exactly the marked
// pixels, holes and pixels touching at a corner included.
#include "hatch/region_boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace vardo {
namespace {

// A raster from rows of 'm' (marked), '#' (black) and '.' (white).
MarkRaster FromRows(const std::vector<std::string>& rows) {
  MarkRaster r;
  r.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      r.Row(y)[x] = c == 'm' ? kRasterMarked : c == '#' ? kRasterBlack : kRasterWhite;
    }
  }
  return r;
}

// Every ring is closed by unit steps, and a pixel centre lies inside the rings (even-odd) exactly
// when the pixel is marked.
void ExpectExactBoundaries(const MarkRaster& r, const PolyLines& rings) {
  for (const TPolyLineField& ring : rings) {
    ASSERT_GE(ring.p.size(), 4u);
    for (size_t i = 0; i < ring.p.size(); ++i) {
      const TPolyField &p = ring.p[i], &q = ring.p[(i + 1) % ring.p.size()];
      EXPECT_EQ(std::abs(q.x - p.x) + std::abs(q.y - p.y), 1);
    }
  }
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x) {
      // The centre of pixel (x, y) is the lattice point (x + 0.5, y + 0.5).
      bool in = false;
      for (const TPolyLineField& ring : rings) {
        for (size_t i = 0, j = ring.p.size() - 1; i < ring.p.size(); j = i++) {
          const TPolyField &a = ring.p[i], &b = ring.p[j];
          if (a.x == b.x && a.x > x + 0.5 && (a.y > y + 0.5) != (b.y > y + 0.5)) in = !in;
        }
      }
      EXPECT_EQ(in, r.GetPixel(x, y) == kRasterMarked) << x << "," << y;
    }
  }
}

TEST(MarkedBoundaries, RingsBoundExactlyTheMarkedPixels) {
  // A room with a hole, a pixel touching another only at a corner, and marks at the edges.
  const MarkRaster r = FromRows({"m.......mm",  //
                                 ".mmmmm..mm",  //
                                 ".m#..m.m..",  //
                                 ".mmmmmm...",  //
                                 "........mm"});
  const PolyLines rings = MarkedBoundaries(r);
  ExpectExactBoundaries(r, rings);
  // Pixels touching only at a corner are not joined: (0, 0) and (7, 2) have rings of their own,
  // beside the room's, its hole's and the two pairs' at the right.
  EXPECT_EQ(rings.size(), 6u);

  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    MarkRaster random;
    random.Resize(23, 17);
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 23; ++x)
        random.Row(y)[x] = rng() % 3 == 0 ? kRasterWhite : kRasterMarked;
    }
    ExpectExactBoundaries(random, MarkedBoundaries(random));
  }
  EXPECT_TRUE(MarkedBoundaries(FromRows({"..#", "#.."})).empty());
}

// Shared out in bands of rows, the rings are the same, each from the same start and in the same
// order, however they cross the bands' edges (random rooms and blobs of every size).
TEST(MarkedBoundaries, BandsOfRowsGiveTheSameRingsInTheSameOrder) {
  std::mt19937 rng(11);
  for (int round = 0; round < 12; ++round) {
    MarkRaster r;
    const int width = 40 + static_cast<int>(rng() % 200),
              height = 130 + static_cast<int>(rng() % 400);
    r.Resize(width, height);
    for (int k = 0; k < 60; ++k) {
      const int x0 = static_cast<int>(rng() % static_cast<unsigned>(width));
      const int y0 = static_cast<int>(rng() % static_cast<unsigned>(height));
      const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 150);
      const uint8_t v = rng() % 4 == 0 ? kRasterWhite : rng() % 2 ? kRasterMarked : kRasterTraced;
      for (int y = y0; y < std::min(height, y0 + h); ++y) {
        for (int x = x0; x < std::min(width, x0 + w); ++x)
          r.Row(y)[x] = rng() % 9 == 0 ? kRasterBlack : v;
      }
    }
    const PolyLines one = MarkedBoundaries(r, 1);
    ASSERT_GT(one.size(), 10u);
    for (const int threads : {2, 3, 8}) {
      const PolyLines banded = MarkedBoundaries(r, threads);
      ASSERT_EQ(banded.size(), one.size()) << round << " threads " << threads;
      for (size_t k = 0; k < one.size(); ++k)
        ASSERT_EQ(banded[k].p, one[k].p) << round << " threads " << threads << " ring " << k;
    }
  }
}

}  // namespace
}  // namespace vardo
