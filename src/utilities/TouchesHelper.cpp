/*
 * Copies the current input's touches into a new vector, stores a second copy in the runtime's
 * statics for TouchesState and returns the first, which the caller owns.
 */
#include "utilities/TouchesHelper.h"

#include "engine/object/Runtime.h"

namespace Vantor::Casual::SDK {

namespace {
struct TouchesState {
  std::vector<engine::Touch> _touches;
};
}  // namespace

std::vector<engine::Touch> TouchesHelper::GetTouches() {
  const engine::Input& input = engine::Input::Current();
  std::vector<engine::Touch> touches;
  touches.reserve(static_cast<size_t>(input.TouchCount()));
  for (int i = 0; i < input.TouchCount(); ++i) touches.push_back(input.GetTouch(i));
  engine::Runtime::Current().Statics<TouchesState>()._touches = touches;
  return touches;
}

}  // namespace Vantor::Casual::SDK
