#pragma once
// Shuffles a list in place (Fisher-Yates). The draws come from the run's random
// generator, so a run started with `--seed` shuffles the same way on replay.
#include <utility>
#include <vector>

#include "engine/platform/Random.h"

namespace Vantor::Casual::SDK {

class ListShuffler {
 public:
  /// Every arrangement equally likely; a list of zero or one element draws nothing.
  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(list, engine::Random::Current());
  }

  template <typename T>
  static void Shuffle(std::vector<T>& list, engine::Random& rng) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = rng.Range(0, n);  // upper bound excluded
      --n;
      using std::swap;
      swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }
};

}  // namespace Vantor::Casual::SDK
