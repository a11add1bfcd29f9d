#pragma once
// Raises a UI event on request (a button or an animation event calls Invoke), so scene
// content can wire one call to many listeners. VirtualCameraShakeController names the
// scene's virtual-camera shake for those listeners to target.
#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace Vantor::Casual::SDK {

class VantorInvokeEventFromInspector : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<VantorInvokeEventFromInspector>& t);

  engine::Event<> Event;
  engine::Ref<engine::Behaviour> VirtualCameraShakeController;  // editor-set

  void Invoke() { Event.Invoke(); }
};

}  // namespace Vantor::Casual::SDK
