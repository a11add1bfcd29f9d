#pragma once
#include <vector>

#include "engine/platform/Input.h"

namespace Vantor::Casual::SDK {

class TouchesHelper {
 public:
  /// A new list of this frame's touches in the platform's order; the previous list is
  /// not reused.
  static std::vector<engine::Touch> GetTouches();
};

}  // namespace Vantor::Casual::SDK
