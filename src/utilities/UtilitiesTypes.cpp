/*
 * Asks the engine for the type of each utility, of the camera shake and of its preset, all in one
 * function that has to be called before scene content names them. A further utility type needs its
 * header included here and a TypeOf line of its own.
 */
#include "utilities/UtilitiesTypes.h"

#include "feedback/ShakeCameraController.h"
#include "utilities/DragAndDropHandlerExample.h"
#include "utilities/EnvironmentController.h"
#include "utilities/Explosion.h"
#include "utilities/FaceData.h"
#include "utilities/FacesExample.h"
#include "utilities/HumanRagdollExample.h"
#include "utilities/MaterialOffsetAnimator.h"
#include "utilities/VantorInvokeEventFromInspector.h"

namespace Vantor::Casual::SDK {

void RegisterUtilitiesTypes() {
  engine::TypeOf<ShakePreset>();
  engine::TypeOf<ShakeCameraController>();
  engine::TypeOf<FacesTextureSettings>();
  engine::TypeOf<FaceData>();
  engine::TypeOf<FacesExample>();
  engine::TypeOf<HumanRagdollExample>();
  engine::TypeOf<MaterialOffsetAnimator>();
  engine::TypeOf<Explosion>();
  engine::TypeOf<DragAndDropHandlerExample>();
  engine::TypeOf<VantorInvokeEventFromInspector>();
  engine::TypeOf<MaterialsTool::EnvironmentMaterialsPreset>();
  engine::TypeOf<MaterialsTool::EnvironmentController>();
}

}  // namespace Vantor::Casual::SDK
