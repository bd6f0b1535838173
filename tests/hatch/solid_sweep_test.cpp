// The sweep that cuts a region into trapezoids: as few pieces as the corners' heights allow,
// exactly the inside, no overlaps.
#include "hatch/solid_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

namespace vardo {
namespace {

using Ring = std::vector<HatchPoint>;

bool InPiece(const Trapezoid& t, double x, double y) {
  if (y < t.y0 || y > t.y1) return false;
  const double f = (y - t.y0) / (t.y1 - t.y0);
  return x >= t.xl0 + (t.xl1 - t.xl0) * f && x <= t.xr0 + (t.xr1 - t.xr0) * f;
}

bool InRings(const std::vector<Ring>& rings, double x, double y) {
  bool in = false;
  for (const Ring& r : rings) {
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
      if ((r[i].y > y) != (r[j].y > y) &&
          x < r[j].x + (r[i].x - r[j].x) * (y - r[j].y) / (r[i].y - r[j].y)) {
        in = !in;
      }
    }
  }
  return in;
}

double RingsArea(const std::vector<Ring>& rings) {
  double area = 0;
  for (const Ring& r : rings) {
    double twice = 0;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
      twice += r[j].x * r[i].y - r[i].x * r[j].y;
    area += std::fabs(twice) / 2;
  }
  return area;
}

// Every sample inside the rings lies in exactly one piece, every sample outside in none, and
// the areas add up.
void ExpectExactCover(const std::vector<Ring>& rings, double holes_area, uint32_t seed) {
  const std::vector<Trapezoid> pieces = SweepTrapezoids(rings);
  double area = 0;
  for (const Trapezoid& t : pieces) {
    EXPECT_LT(t.y0, t.y1);
    EXPECT_LE(t.xl0, t.xr0);
    EXPECT_LE(t.xl1, t.xr1);
    area += t.Area();
  }
  const double outer = RingsArea({rings[0]});
  EXPECT_NEAR(area, outer - holes_area, 1e-9 * outer);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-120, 120);
  for (int k = 0; k < 4000; ++k) {
    const double x = u(rng), y = u(rng);
    int in = 0;
    for (const Trapezoid& t : pieces)
      in += InPiece(t, x, y);
    EXPECT_EQ(in, InRings(rings, x, y) ? 1 : 0) << x << "," << y;
  }
}

TEST(SweepTrapezoids, ARectangleIsOnePieceAndAnLTwo) {
  const std::vector<Trapezoid> rect = SweepTrapezoids({{{0, 0}, {100, 0}, {100, 60}, {0, 60}}});
  ASSERT_EQ(rect.size(), 1u);
  EXPECT_EQ(rect[0].y0, 0);
  EXPECT_EQ(rect[0].y1, 60);
  EXPECT_EQ(rect[0].xl0, 0);
  EXPECT_EQ(rect[0].xr1, 100);
  // Corners found as crossings carry rounding: a wall a few units of rounding off level is
  // level, not a sliver of its own.
  const std::vector<Trapezoid> rounded =
      SweepTrapezoids({{{0, 0}, {100, 4e-15}, {100.00000000000001, 60}, {0, 60 - 7e-15}}});
  ASSERT_EQ(rounded.size(), 1u);
  EXPECT_NEAR(rounded[0].Area(), 6000, 1e-9);
  const std::vector<Ring> l = {{{0, 0}, {100, 0}, {100, 40}, {30, 40}, {30, 90}, {0, 90}}};
  const std::vector<Trapezoid> pieces = SweepTrapezoids(l);
  EXPECT_EQ(pieces.size(), 2u);
  ExpectExactCover(l, 0, 1);
}

TEST(SweepTrapezoids, IslandsAreLeftOutAndCurvesCoveredExactly) {
  // A room with a square column.
  const std::vector<Ring> column = {{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}},
                                    {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}};
  EXPECT_EQ(SweepTrapezoids(column).size(), 4u);
  ExpectExactCover(column, 400, 2);
  // A round room by chords, with a round island off its centre; and star-shaped rooms.
  Ring round, island;
  for (int k = 0; k < 96; ++k) {
    const double a = 2 * std::numbers::pi * k / 96;
    round.push_back({100 * std::cos(a), 100 * std::sin(a)});
    island.push_back({30 + 20 * std::cos(a), -10 + 20 * std::sin(a)});
  }
  ExpectExactCover({round, island}, RingsArea({island}), 3);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> radius(30, 110);
  for (uint32_t seed = 10; seed < 14; ++seed) {
    Ring star;
    for (int k = 0; k < 23; ++k) {
      const double a = 2 * std::numbers::pi * k / 23, r = radius(rng);
      star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    ExpectExactCover({star}, 0, seed);
  }
}

TEST(SweepTrapezoids, DegenerateRingsGiveNothing) {
  EXPECT_TRUE(SweepTrapezoids({}).empty());
  EXPECT_TRUE(SweepTrapezoids({{{0, 0}, {10, 0}}}).empty());
  EXPECT_TRUE(SweepTrapezoids({{{0, 0}, {10, 0}, {20, 0}}}).empty());
  EXPECT_TRUE(SweepTrapezoids({{{0, 0}, {10, NAN}, {20, 5}}}).empty());
}

// Rooms apart are swept each on its own: their pieces together are the pieces of each alone, to
// the last bit, however near their corners' heights come (here the second room's floor lies a
// rounding's width above the first's). Swept groups noted and found again give the same pieces.
TEST(SweepTrapezoids, EachGroupsPiecesFollowFromItsOwnRings) {
  const double floor = 10, nearly = std::nextafter(floor, 20);
  const Ring first{{0, floor}, {30, floor}, {35, 40}, {0, 40}};
  const Ring column{{10, 20}, {20, 20}, {20, 30}, {10, 30}};
  const Ring second{{50, nearly}, {90, nearly}, {80, 45}, {60, 45}};
  const std::vector<Trapezoid> alone_first = SweepTrapezoids({first, column});
  const std::vector<Trapezoid> alone_second = SweepTrapezoids({second});
  std::vector<Trapezoid> alone = alone_first;
  alone.insert(alone.end(), alone_second.begin(), alone_second.end());
  const auto expect_same = [](const std::vector<Trapezoid>& got,
                              const std::vector<Trapezoid>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].y0, want[k].y0) << k;
      EXPECT_EQ(got[k].y1, want[k].y1) << k;
      EXPECT_EQ(got[k].xl0, want[k].xl0) << k;
      EXPECT_EQ(got[k].xr0, want[k].xr0) << k;
      EXPECT_EQ(got[k].xl1, want[k].xl1) << k;
      EXPECT_EQ(got[k].xr1, want[k].xr1) << k;
    }
  };
  expect_same(SweepTrapezoids({first, column, second}), alone);
  EXPECT_EQ(alone_second.front().y0, nearly);

  SweptGroups swept;
  expect_same(SweepTrapezoids({first, column, second}, nullptr, &swept), alone);
  EXPECT_EQ(swept.Size(), 2u);
  expect_same(SweepTrapezoids({first, column, second}, &swept), alone);
  // A group whose rings differ in one bit is swept afresh.
  Ring moved = second;
  moved[2].x = std::nextafter(moved[2].x, 0);
  const std::vector<Trapezoid> fresh = SweepTrapezoids({first, column, moved}, &swept);
  const auto split = fresh.begin() + static_cast<std::ptrdiff_t>(alone_first.size());
  expect_same(std::vector<Trapezoid>(fresh.begin(), split), alone_first);
  const std::vector<Trapezoid> moved_pieces(split, fresh.end());
  expect_same(moved_pieces, SweepTrapezoids({moved}));
  ASSERT_EQ(moved_pieces.size(), alone_second.size());
  EXPECT_NE(moved_pieces.back().xr1, alone_second.back().xr1);
}

}  // namespace
}  // namespace vardo
