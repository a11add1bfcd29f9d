// The list shuffle draws from the run's seeded generator and follows its
// swap-with-last rule; the line mapping extrapolates and survives a zero-width range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "support/TestRuntime.h"
#include "utilities/EquationOfLine.h"
#include "utilities/ListShuffler.h"

namespace {

using Vantor::Casual::SDK::EquationOfLine;
using Vantor::Casual::SDK::ListShuffler;

// Two generators with the same seed stay in step only while they have made the same number of
// draws, so comparing their next values shows how many the shuffle used.
TEST(ListShufflerTest, ShortListsDrawNothingAndTwoElementsSwapWithTheDrawnPosition) {
  engine::Random rng(11);
  engine::Random probe(11);
  std::vector<int> none;
  std::vector<int> one{4};
  ListShuffler::Shuffle(none, rng);
  ListShuffler::Shuffle(one, rng);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(one, std::vector<int>{4});
  EXPECT_EQ(rng.Next(), probe.Next()) << "a short list must not draw";

  // Two elements: one draw k in {0, 1}, then k swaps with position 1.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // The second generator repeats the shuffle's own draw. Range leaves out its upper bound, so k
    // is 0 or 1: k = 0 swaps the two letters to b, a, while k = 1 swaps the last with itself and
    // leaves a, b.
    engine::Random a(seed), b(seed);
    std::vector<char> list{'a', 'b'};
    ListShuffler::Shuffle(list, a);
    const int k = b.Range(0, 2);
    EXPECT_EQ(list, (k == 0 ? std::vector<char>{'b', 'a'} : std::vector<char>{'a', 'b'})) << seed;
    EXPECT_EQ(a.Next(), b.Next()) << "exactly one draw, seed " << seed;
  }
}

TEST(ListShufflerTest, UsesTheRunsSeededGeneratorSoASeedReplays) {
  // The shuffle is given no generator here, so it must find the one of the runtime alive at that
  // moment; each call builds its own runtime from the seed.
  auto shuffledUnder = [](uint64_t seed) {
    engine::RuntimeOptions o;
    o.seed = seed;
    palvo_test::TestRuntime t(o);
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    ListShuffler::Shuffle(list);
    return list;
  };
  const auto first = shuffledUnder(42);
  EXPECT_EQ(first, shuffledUnder(42));
  // Ten elements have 3,628,800 orders, so two seeds giving the same one by chance is very
  // unlikely.
  EXPECT_NE(first, shuffledUnder(43));
  auto sorted = first;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(10);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected) << "a shuffle keeps every element";
}

TEST(ListShufflerTest, EveryArrangementOfThreeComesUpAboutEquallyOften) {
  // The fixed seed makes the counts the same on each run, so the tolerance below cannot fail now
  // and then.
  engine::Random rng(5);
  std::map<std::vector<int>, int> seen;
  const int runs = 6000;
  for (int i = 0; i < runs; ++i) {
    std::vector<int> list{0, 1, 2};
    ListShuffler::Shuffle(list, rng);
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 6u);
  // The expected count is 6000 / 6 = 1000. Its standard deviation is about 29, so 120 allows
  // roughly four of them.
  for (const auto& [arrangement, count] : seen) EXPECT_NEAR(count, runs / 6, 120);
}

TEST(EquationOfLineTest, MapsAndExtrapolatesWithoutClamping) {
  // The line runs through (0, 0.15) and (100, 0.01), a slope of -0.0014. At x = 200 that gives
  // 0.15 - 0.28 = -0.13, and at x = -100 it gives 0.15 + 0.14 = 0.29.
  const EquationOfLine line(0.f, 100.f, 0.15f, 0.01f);
  struct Case {
    float x, y;
  };
  for (const Case c : {Case{50.f, 0.08f}, Case{200.f, -0.13f}, Case{0.f, 0.15f}, Case{100.f, 0.01f}, Case{-100.f, 0.29f}})
    EXPECT_NEAR(line.GetValue(c.x), c.y, 1e-6f) << "x=" << c.x;
}

TEST(EquationOfLineTest, EqualXBoundsGiveAFlatLineAndAWarningInsteadOfDividingByZero) {
  palvo_test::TestRuntime t;
  const EquationOfLine line(3.f, 3.f, 0.5f, 2.f);
  // With no width to divide by, the first y bound, 0.5, is the answer at any x, near the bounds or
  // far from them.
  for (float x : {3.f, 0.f, 1000.f}) {
    EXPECT_TRUE(std::isfinite(line.GetValue(x)));
    EXPECT_FLOAT_EQ(line.GetValue(x), 0.5f);
  }
  EXPECT_TRUE(t.Logged(engine::LogLevel::Warning, "minX equals maxX"));
}

}  // namespace
