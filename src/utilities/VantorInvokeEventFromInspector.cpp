/*
 * Describes the event raiser to the engine: its base, two fields and Invoke, under string names
 * that stay as they are if a member is renamed.
 */
#include "utilities/VantorInvokeEventFromInspector.h"

#include "feedback/VirtualCameraShakeController.h"

namespace Vantor::Casual::SDK {

void VantorInvokeEventFromInspector::Describe(engine::TypeBuilder<VantorInvokeEventFromInspector>& t) {
  t.Base<engine::Behaviour>();
  t.Field("Event", &VantorInvokeEventFromInspector::Event);
  t.Field("VirtualCameraShakeController", &VantorInvokeEventFromInspector::VirtualCameraShakeController);
  t.Method("Invoke", &VantorInvokeEventFromInspector::Invoke);
}

}  // namespace Vantor::Casual::SDK
