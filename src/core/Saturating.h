#pragma once
// Int arithmetic for saved counters: a corrupt or huge saved value stops at the
// int range instead of wrapping into a negative balance.
#include <limits>

namespace Vantor::Casual::SDK {

inline int SaturatingAdd(int a, int b) {
  int r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int SaturatingMul(int a, int b) {
  int r;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a > 0) == (b > 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace Vantor::Casual::SDK
