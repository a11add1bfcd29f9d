#pragma once
// Which axes of the camera follow the player.
#include <cstdint>

namespace Vantor::Casual::SDK {

enum class CameraAxis : int32_t { All = 0, X = 1, Y = 2, Z = 3 };

void RegisterCameraAxis();

}  // namespace Vantor::Casual::SDK
