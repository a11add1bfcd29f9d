/*
 * Checks the random generator and the Perlin noise function, mostly by bounds and statistics over
 * many draws. The generators drawn from have constant seeds, so the tolerances are met or missed
 * the same way on every run. Integer and float ranges follow different rules: an integer range
 * excludes its maximum, while a float range may return either end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/platform/Random.h"

namespace engine {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  Random a(42), b(7);
  // Seeding again has to discard all state left from seed 7, or the sequences would differ.
  b.Seed(42);
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.Value());
    EXPECT_EQ(first.back(), b.Value());
    // Mixing integer draws in shows that both kinds of draw advance the two generators in step.
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  }
  a.Seed(43);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.Value() == first[static_cast<size_t>(i)];
  EXPECT_LT(same, 5);  // a neighbouring seed is another sequence
}

TEST(RandomTest, IntRangesExcludeTheirMaximumAndReachEveryOtherValue) {
  struct Case {
    int min, max;
  };
  // The smallest case, {0, 1}, can only give 0; {-3, -1} gives -3 or -2, so offsets from a
  // negative minimum are covered too.
  const Case cases[] = {{0, 1}, {0, 2}, {0, 10}, {-5, 5}, {-3, -1}, {100, 107}};
  Random random(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::vector<int> seen(static_cast<size_t>(c.max - c.min), 0);
    for (int i = 0; i < 20000; ++i) {
      const int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[static_cast<size_t>(v - c.min)];
    }
    // Uniform: each value within 20% of its share.
    const double share = 20000.0 / static_cast<double>(seen.size());
    // For {0, 10} the share is 2000, so each count must lie between 1600 and 2400. A value that
    // was never drawn counts 0 and fails here as well.
    for (int n : seen) EXPECT_NEAR(n, share, share * 0.2);
  }
  // Empty and reversed ranges give min; the widest range stays in bounds.
  EXPECT_EQ(random.Range(5, 5), 5);
  // A reversed range returns its first argument, 5, and not the smaller of the two.
  EXPECT_EQ(random.Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 4294967295, which does not fit in an int, so computing it with
    // signed ints would overflow.
    const int v = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  struct Case {
    float min, max;
  };
  // Near 1e6 floats are 1/16 apart, so the last range holds only 17 values and rounding could
  // easily step past an end. Equal ends must return that value, and reversed ends still bound the
  // result.
  const Case cases[] = {{0.f, 1.f}, {-1.f, 1.f}, {0.1f, 0.3f}, {2.5f, 2.5f}, {5.f, -5.f}, {1e6f, 1e6f + 1.f}};
  Random random(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    // The trackers start at the opposite ends, so they reach the limits below only if draws really
    // land there.
    float least = hi, most = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = random.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      least = std::min(least, v);
      most = std::max(most, v);
    }
    // The draws cover the range, not a corner of it.
    EXPECT_LE(least, lo + (hi - lo) * 0.01f);
    EXPECT_GE(most, hi - (hi - lo) * 0.01f);
  }
  float most = 0.f, least = 1.f;
  // About 20 of 200000 uniform draws fall within 1e-4 of either end, so missing one entirely would
  // point to a gap.
  for (int i = 0; i < 200000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    least = std::min(least, v);
    most = std::max(most, v);
  }
  EXPECT_LT(least, 1e-4f);
  EXPECT_GT(most, 1.f - 1e-4f);
}

TEST(RandomTest, PointsInAndOnTheUnitShapes) {
  Random random(3);
  glm::vec2 circleSum(0.f);
  glm::vec3 sphereSum(0.f), surfaceSum(0.f);
  int circleOuter = 0, sphereOuter = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const glm::vec2 c = random.InsideUnitCircle();
    const glm::vec3 s = random.InsideUnitSphere();
    const glm::vec3 o = random.OnUnitSphere();
    ASSERT_LE(glm::length(c), 1.f + 1e-6f);
    ASSERT_LE(glm::length(s), 1.f + 1e-6f);
    ASSERT_NEAR(glm::length(o), 1.f, 1e-5f);
    // Area grows with the square of the radius, so half of it lies beyond 0.707. Picking the
    // radius uniformly would put only about 29% of the points there.
    circleOuter += glm::length(c) > std::sqrt(0.5f);  // the outer ring holds half the area
    sphereOuter += glm::length(s) > std::cbrt(0.5f);  // the outer shell, half the volume
    circleSum += c;
    sphereSum += s;
    surfaceSum += o;
  }
  // With n at 20000 the count must be within 400 of 10000.
  EXPECT_NEAR(circleOuter, n / 2, n * 0.02);
  EXPECT_NEAR(sphereOuter, n / 2, n * 0.02);
  // Centred: no direction favoured.
  EXPECT_LT(glm::length(circleSum / float(n)), 0.02f);
  EXPECT_LT(glm::length(sphereSum / float(n)), 0.02f);
  EXPECT_LT(glm::length(surfaceSum / float(n)), 0.02f);
}

TEST(RandomTest, CurrentIsTheInstalledGenerator) {
  Random mine(9), copy(9);
  Random::SetCurrent(&mine);
  EXPECT_EQ(&Random::Current(), &mine);
  EXPECT_EQ(Random::Current().Next(), copy.Next());
  Random::SetCurrent(nullptr);
  // With nothing installed, Current() still returns a generator, just not this one.
  EXPECT_NE(&Random::Current(), &mine);
}

TEST(RandomTest, PerlinNoiseStaysInRangeAndIsContinuous) {
  float least = 1.f, most = 0.f;
  // The fractional steps make nearly all samples fall between whole coordinates, and the span runs
  // past 256 on both sides of zero.
  for (float y = -300.f; y < 300.f; y += 3.7f) {
    for (float x = -300.f; x < 300.f; x += 0.173f) {
      const float v = PerlinNoise(x, y);
      ASSERT_GE(v, 0.f);
      ASSERT_LE(v, 1.f);
      least = std::min(least, v);
      most = std::max(most, v);
      // A small step moves the value a little: no jumps, also across the 256 repeat.
      ASSERT_NEAR(PerlinNoise(x + 0.001f, y), v, 0.01f) << x << ", " << y;
    }
  }
  EXPECT_LT(least, 0.25f);  // it varies, it is not a constant
  EXPECT_GT(most, 0.75f);
  // Gradient noise is zero at whole coordinates, which is the middle once mapped to 0..1.
  EXPECT_FLOAT_EQ(PerlinNoise(3.f, 4.f), 0.5f);
  // The tolerance admits all of 0..1 but still fails on NaN, since comparisons with NaN are false.
  EXPECT_NEAR(PerlinNoise(1e9f, -1e9f), 0.5f, 0.5f);  // huge input is no crash
  EXPECT_EQ(PerlinNoise(NAN, 1.f), 0.5f);
}

}  // namespace
}  // namespace engine
