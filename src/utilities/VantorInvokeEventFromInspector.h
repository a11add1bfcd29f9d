#pragma once
// Raises a UI event on request (a button or an animation event calls Invoke), so scene
// content can wire one call to many listeners. VirtualCameraShakeController names the
// scene's virtual-camera shake for those listeners to target.
#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace Vantor::Casual::SDK {

class VirtualCameraShakeController;

class VantorInvokeEventFromInspector : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<VantorInvokeEventFromInspector>& t);

  engine::Event<> Event;
  // Editor-set. Typed, so data naming the shake's object finds the controller even
  // when the impulse source sits before it on that object.
  engine::Ref<Vantor::Casual::SDK::VirtualCameraShakeController> VirtualCameraShakeController;

  void Invoke() { Event.Invoke(); }
};

}  // namespace Vantor::Casual::SDK
