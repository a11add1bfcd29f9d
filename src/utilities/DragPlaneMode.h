/*
 * Selects whether the drag plane follows the object's position or the camera.
 */
#pragma once
#include <cstdint>

namespace Vantor::Casual::SDK {

enum class DragPlaneMode : int32_t { BasedOnCurrentPosition = 0, BasedOnCamera = 1 };

}  // namespace Vantor::Casual::SDK
