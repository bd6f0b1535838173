// Plane geometry: angles, rotation, distances, segment crossing and degree normalisation.
#include "common/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "common/numbers.h"

namespace vardo {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A sentinel no crossing point comes near, so a test can see that SegCross left X or Y unwritten.
constexpr double kNotSet = -12345.0;

// Angles lie from 0 up to, but not including, the program's 2*pi constant; directions below the x
// axis get that constant added to their negative angle. A direction a hair below the positive x
// axis, or a vanishing vector, snaps to 0 rather than landing just under the constant, while the
// same tiny dy pointing left is not snapped.
TEST(LineAngle, QuadrantsAndSnaps) {
  struct Case {
    double dx, dy, angle;
  } cases[] = {
      {0, 0, 0},
      {1, 0, 0},
      {0, 1, kPi / 2},
      {-1, 0, kPi},
      {0, -1, 6.28318530717958 - kPi / 2},  // the program's 2*pi constant, not the exact one
      {1, -1e-12, 0},
      {1, 1e-12, 0},
      {1e-15, -1e-15, 0},
      {-1, -1e-12, 6.28318530717958 - kPi + 1e-12},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(LineAngle(c.dx, c.dy), c.angle, 1e-15) << c.dx << ", " << c.dy;
  }
  // Exact checks: the snap gives 0.0 itself, not a tiny remainder, and straight down is exactly
  // -pi/2 plus the constant.
  EXPECT_EQ(LineAngle(1, -1e-12), 0.0);
  EXPECT_EQ(LineAngle(0, -1), -kPi / 2 + 6.28318530717958);
  EXPECT_EQ(LineAngle(-1, 0), kPi);
}

TEST(LineAngle, StaysWithinZeroAndTheTwoPiConstant) {
  // 3600 steps of a tenth of a degree round the circle; t stays below 2*pi, so each angle should
  // track t to within the rounding of cos and sin.
  for (int k = 0; k < 3600; ++k) {
    const double t = k * (2 * kPi / 3600);
    const double a = LineAngle(std::cos(t), std::sin(t));
    EXPECT_GE(a, 0.0) << k;
    EXPECT_LT(a, 6.28318530717958) << k;
    EXPECT_NEAR(a, k == 0 ? 0 : t, 1e-13) << k;
  }
}

// The contour tracer turns the eight neighbour steps (pixel y downwards) into whole degrees.
TEST(LineAngleDeg, NeighbourStepsRoundToMultiplesOf45) {
  struct Case {
    int dx, dy, deg;
  } cases[] = {{1, 0, 0},    {1, 1, 45},    {0, 1, 90},   {-1, 1, 135},
               {-1, 0, 180}, {-1, -1, 225}, {0, -1, 270}, {1, -1, 315}};
  for (const auto& c : cases) {
    const double deg = LineAngleDeg(c.dx, c.dy);
    EXPECT_NEAR(deg, c.deg, 1e-9) << c.dx << ", " << c.dy;
    // The whole-degree value must equal the table's, with the modulo folding a rounded 360 back to
    // 0.
    EXPECT_EQ(RoundOff(deg) % 360, c.deg);
  }
  // A zero step gives 0, as LineAngle(0, 0) does.
  EXPECT_EQ(LineAngleDeg(0, 0), 0.0);
}

TEST(Rotation, QuarterTurnAboutOriginAndCentre) {
  EXPECT_NEAR(RotX(1, 0, 0, 0, kPi / 2), 0, 1e-15);
  EXPECT_NEAR(RotY(1, 0, 0, 0, kPi / 2), 1, 1e-15);
  // (3, 2) lies one unit right of the centre (2, 2): a quarter turn anticlockwise puts it one unit
  // above, at (2, 3), and a half turn one unit left, at (1, 2).
  EXPECT_NEAR(RotX(3, 2, 2, 2, kPi / 2), 2, 1e-15);
  EXPECT_NEAR(RotY(3, 2, 2, 2, kPi / 2), 3, 1e-15);
  EXPECT_NEAR(RotX(3, 2, 2, 2, kPi), 1, 1e-15);
  EXPECT_NEAR(RotY(3, 2, 2, 2, kPi), 2, 1e-15);
  // A zero angle must hand back the input exactly, not merely nearly.
  EXPECT_EQ(RotX(5, -7, 1, 1, 0), 5);
  EXPECT_EQ(RotY(5, -7, 1, 1, 0), -7);
}

TEST(Distance, Euclidean) {
  // A 3-4-5 triangle, in both orders, so the result is exact and symmetric.
  EXPECT_EQ(Distance(1, 1, 4, 5), 5);
  EXPECT_EQ(Distance(4, 5, 1, 1), 5);
  EXPECT_EQ(Distance(-2, 3, -2, 3), 0);
}

TEST(IsSamePoint, ToleranceIsInclusive) {
  EXPECT_TRUE(IsSamePoint(0, 0, 1e-10, 0));
  EXPECT_TRUE(IsSamePoint(0, 0, 0, -1e-10));
  EXPECT_FALSE(IsSamePoint(0, 0, 2e-10, 0));
  EXPECT_FALSE(IsSamePoint(0, 0, 0, 2e-10));
  // NaN never equals anything, so a NaN point is never the same point, even as itself.
  EXPECT_FALSE(IsSamePoint(kNaN, 0, kNaN, 0));
}

// One segment given by its two end points.
struct Seg {
  double x1, y1, x2, y2;
};

struct Crossing {
  int result;
  double X, Y;
};

// Wraps SegCross's output parameters into one value; where no crossing is reported, X and Y keep
// 123 and 456.
Crossing Cross(Seg a, Seg b) {
  Crossing c{0, 123.0, 456.0};  // recognisable values show whether X and Y were touched
  c.result = SegCross(c.X, c.Y, a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2);
  return c;
}

// Result 1 means the lines cross within both segments, 2 that they cross beyond at least one, 0
// that there is no single crossing (parallel, or both vertical even on one line). An end point
// within 1e-8 still counts as on the segment.
TEST(SegCross, CasesInOrder) {
  struct Case {
    Seg a, b;
    int result;
    double X, Y;
  } cases[] = {
      {{0, 0, 2, 2}, {0, 2, 2, 0}, 1, 1, 1},      // plain crossing
      {{0, 0, 1, 1}, {3, 0, 3, 5}, 2, 3, 3},      // B vertical, crossing beyond A
      {{3, 0, 3, 5}, {0, 0, 1, 1}, 2, 3, 3},      // A vertical, crossing beyond B
      {{3, 0, 3, 5}, {0, 1, 4, 5}, 1, 3, 4},      // A vertical, on both
      {{0, 0, 0, 5}, {1, 0, 1, 5}, 0, 123, 456},  // both vertical
      {{0, 0, 0, 5}, {0, 1, 0, 3}, 0, 123, 456},  // both vertical, same line
      {{0, 0, 1, 0}, {0, 1, 1, 1}, 0, 123, 456},  // parallel
      {{0, 0, 4, 2}, {1, 3, 5, 5}, 0, 123, 456},  // parallel, sloped
      {{0, 0, 2, 0}, {2, -1, 2, 1}, 1, 2, 0},     // crossing at an end point
      {{0, 0, 2, 0}, {2 + 0.9e-8, -1, 2 + 0.9e-8, 1}, 1, 2 + 0.9e-8, 0},  // within 1e-8
      {{0, 0, 2, 0}, {2 + 2e-8, -1, 2 + 2e-8, 1}, 2, 2 + 2e-8, 0},        // beyond 1e-8
  };
  for (const auto& c : cases) {
    const Crossing got = Cross(c.a, c.b);
    // The case's index, found by pointer difference from the start of the table.
    EXPECT_EQ(got.result, c.result) << "case " << (&c - cases);
    EXPECT_NEAR(got.X, c.X, 1e-12) << "case " << (&c - cases);
    EXPECT_NEAR(got.Y, c.Y, 1e-12) << "case " << (&c - cases);
  }
}

// x1 - x2 counts as zero for -1.5e-8 < d < 0.5e-8: A is then taken as vertical through x1, so
// the crossing with the horizontal line y = 0.5 lies at x1 = 0 exactly; otherwise at -d / 2.
TEST(SegCross, CountsAsZeroIsLopsided) {
  struct Case {
    double d;  // x1 - x2
    bool vertical;
  } cases[] = {{0.0, true},      {0.4e-8, true}, {-1.4e-8, true}, {0.6e-8, false},
               {-1.6e-8, false}, {1e-8, false},  {-1e-8, true},   {0.49e-8, true}};
  for (const auto& c : cases) {
    double X = 99, Y = 99;
    // A runs from (0, 0) to (-d, 1), so x1 - x2 = d; B is the horizontal line y = 0.5. Taken as
    // sloped, A reaches y = 0.5 halfway, at x = -d / 2: for d = 0.6e-8 that is -0.3e-8. Note -1e-8
    // counts as vertical while +1e-8 does not.
    const int r = SegCross(X, Y, 0, 0, -c.d, 1, -1, 0.5, 1, 0.5);
    EXPECT_EQ(r, 1) << c.d;
    if (c.vertical) {
      EXPECT_EQ(X, 0.0) << c.d;
    } else {
      EXPECT_NE(X, 0.0) << c.d;
      EXPECT_NEAR(X, -c.d / 2, 1e-20) << c.d;
    }
  }
}

// A has slope 1; B, from (0, 1) to (1, 2 + e), has slope 1 + e. The same lopsided window as for
// verticality, applied to the slope difference, decides whether they count as parallel.
TEST(SegCross, SlopesAlmostEqualCountAsParallel) {
  EXPECT_EQ(Cross({0, 0, 1, 1}, {0, 1, 1, 2 + 1.4e-8}).result, 0);  // mA - mB = -1.4e-8
  EXPECT_EQ(Cross({0, 0, 1, 1}, {0, 1, 1, 2 + 1.6e-8}).result, 2);  // mA - mB = -1.6e-8
  EXPECT_EQ(Cross({0, 0, 1, 1}, {0, 1, 1, 2 - 0.4e-8}).result, 0);  // mA - mB = 0.4e-8
  EXPECT_EQ(Cross({0, 0, 1, 1}, {0, 1, 1, 2 - 0.6e-8}).result, 2);  // mA - mB = 0.6e-8
}

// On picking's scale a difference counts as zero when Int(v / 1e-12 + 0.5) = 0: for
// -1.5e-12 < v < 0.5e-12.
TEST(SegCross, AFinerToleranceForPicking) {
  // Here the last argument shrinks the tolerance to 1e-12. For slopes 0.6e-12 apart, y = x meets y
  // = 1 + (1 - 0.6e-12)x at x = y = 1/0.6e-12, about 1.7e12, far beyond both segments, hence
  // result 2.
  struct Case {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int result;
    double X, Y;
  } cases[] = {
      {"crossing", 0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},
      {"crossing beyond a segment", 0, 0, 1, 1, 3, 0, 3, 5, 2, 3, 3},
      {"both vertical", 0, 0, 0, 5, 1, 0, 1, 5, 0, 0, 0},
      {"parallel", 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0},
      {"first vertical", 2, -1, 2, 1, 0, 0, 4, 2, 1, 2, 1},
      {"second vertical", 0, 0, 4, 2, 2, -1, 2, 1, 1, 2, 1},
      {"x1 - x2 = -1.4e-12 is vertical", 0, 0, 1.4e-12, 10, -1, 5, 1, 5, 1, 0, 5},
      {"x1 - x2 = 0.4e-12 is vertical", 0, 0, -0.4e-12, 10, -1, 5, 1, 5, 1, 0, 5},
      {"x1 - x2 = 0.6e-12 is not", 0, 0, -0.6e-12, 10, -1, 5, 1, 5, 1, -3e-13, 5},
      {"x1 - x2 = -1.6e-12 is not", 0, 0, 1.6e-12, 10, -1, 5, 1, 5, 1, 8e-13, 5},
      {"slopes 0.4e-12 apart are parallel", 0, 0, 1, 1, 0, 1, 1, 2 - 0.4e-12, 0, 0, 0},
      {"slopes -1.4e-12 apart are parallel", 0, 0, 1, 1, 0, 1, 1, 2 + 1.4e-12, 0, 0, 0},
      {"slopes 0.6e-12 apart are not", 0, 0, 1, 1, 0, 1, 1, 2 - 0.6e-12, 2, 1 / 0.6e-12,
       1 / 0.6e-12},
      {"slopes -1.6e-12 apart are not", 0, 0, 1, 1, 0, 1, 1, 2 + 1.6e-12, 2, -1 / 1.6e-12,
       -1 / 1.6e-12},
      {"crossing 0.5e-12 beyond an end", 0, 0, 1, 0, 1 + 0.5e-12, -1, 1 + 0.5e-12, 1, 1,
       1 + 0.5e-12, 0},
      {"crossing 2e-12 beyond an end", 0, 0, 1, 0, 1 + 2e-12, -1, 1 + 2e-12, 1, 2, 1 + 2e-12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double X = kNotSet, Y = kNotSet;
    EXPECT_EQ(SegCross(X, Y, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, 1e-12), c.result);
    // Where no crossing is reported, X and Y must keep the sentinel. The "both vertical" and
    // "parallel" rows' coordinates are therefore never compared.
    if (c.result == 0) {
      EXPECT_EQ(X, kNotSet);
      EXPECT_EQ(Y, kNotSet);
      continue;
    }
    // The slopes near 1e-12 carry the rounding of their end points: a relative 1e-3.
    EXPECT_NEAR(X, c.X, std::fabs(c.X) * 1e-3 + 1e-15);
    EXPECT_NEAR(Y, c.Y, std::fabs(c.Y) * 1e-3 + 1e-12);
  }
}

// Non-finite input must not crash or hit undefined behaviour (run under the sanitizers); the
// answer is whatever the formulas give.
TEST(SegCross, NonFiniteInputIsHarmless) {
  const double odd[] = {kNaN, kInf, -kInf, 1e308, -1e308};
  for (double v : odd) {
    for (int slot = 0; slot < 8; ++slot) {
      double p[8] = {0, 0, 2, 2, 0, 2, 2, 0};
      p[slot] = v;
      double X = 0, Y = 0;
      const int r = SegCross(X, Y, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
      // Only the range of the result code is checked, not its value.
      EXPECT_GE(r, 0);
      EXPECT_LE(r, 2);
    }
  }
  double X = 0, Y = 0;
  // With NaN as A's first x the crossing is reported as lying beyond the segments, and the NaN is
  // carried into X.
  EXPECT_EQ(SegCross(X, Y, kNaN, 0, 2, 2, 0, 2, 2, 0), 2);
  EXPECT_TRUE(std::isnan(X));
}

// A reference that steps by whole turns. For -1e-20, adding 360 rounds to exactly 360, and the
// second loop then brings it to 0, never 360. It loops about |a| / 360 times, so it only serves
// the bounded values below.
double NormalizeByLoop(double a) {
  while (a < 0)
    a += 360;
  while (a >= 360)
    a -= 360;
  return a;
}

TEST(NormalizeDeg, MatchesSteppingLoop) {
  // A fixed seed keeps the values the same on every run.
  std::mt19937_64 rng(20240517);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  std::uniform_real_distribution<double> narrow(-720, 720);
  std::uniform_int_distribution<int> turns(-2000, 2000);
  std::vector<double> values = {0.0,
                                360.0,
                                -360.0,
                                720.0,
                                -720.0,
                                359.999999999,
                                -1e-20,
                                -1e-14,
                                -3e-14,
                                -6e-14,
                                -1e-300,
                                -5e-324,
                                1e-300,
                                359.99999999999994,
                                -359.99999999999994};
  // Negative powers of ten from 0.1 down to 1e-300 cross the point where a + 360 rounds to 360
  // exactly.
  for (int k = 1; k <= 300; ++k)
    values.push_back(-std::pow(10.0, -k));
  for (int k = 0; k < 20000; ++k) {
    values.push_back(wide(rng));
    values.push_back(narrow(rng));
    // Whole turns up to 2000 either way, nudged by less than 1e-9, probe the edges of each turn.
    values.push_back(turns(rng) * 360.0 + narrow(rng) * 1e-12);
  }
  for (double a : values) {
    const double want = NormalizeByLoop(a);
    const double got = NormalizeDeg(a);
    // Exact equality with the reference, not a tolerance.
    ASSERT_EQ(got, want) << "a = " << a;
    ASSERT_GE(got, 0.0);
    ASSERT_LT(got, 360.0);
    // A negative zero would pass the range checks above, so its sign is checked apart.
    ASSERT_FALSE(std::signbit(got)) << "a = " << a;
  }
}

TEST(NormalizeDeg, TinyNegativeRoundsUpToZeroNotThreeSixty) {
  EXPECT_EQ(NormalizeDeg(-1e-20), 0.0);
  EXPECT_FALSE(std::signbit(NormalizeDeg(-0.0)));
  EXPECT_FALSE(std::signbit(NormalizeDeg(-720.0)));
}

TEST(NormalizeDeg, HugeAndNonFinite) {
  // These are too large for the stepping reference, since 1e300 - 360 is still 1e300. Only the
  // range is checked.
  for (double a : {1e17, -1e17, 1e300, -1e300, std::numeric_limits<double>::max()}) {
    const double r = NormalizeDeg(a);
    EXPECT_GE(r, 0.0) << a;
    EXPECT_LT(r, 360.0) << a;
  }
  // Infinities and NaN have no place on the circle and come out as 0.
  EXPECT_EQ(NormalizeDeg(kInf), 0.0);
  EXPECT_EQ(NormalizeDeg(-kInf), 0.0);
  EXPECT_EQ(NormalizeDeg(kNaN), 0.0);
}

}  // namespace
}  // namespace vardo
