/*
 * Ties four axis names to their enum values; CameraController::Describe runs it before describing
 * its FollowAxis field.
 */
#include "level/CameraAxis.h"

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

void RegisterCameraAxis() {
  engine::RegisterEnum<CameraAxis>(
      "CameraAxis", {{"All", CameraAxis::All}, {"X", CameraAxis::X}, {"Y", CameraAxis::Y}, {"Z", CameraAxis::Z}});
}

}  // namespace Vantor::Casual::SDK
