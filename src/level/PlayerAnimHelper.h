#pragma once
// Sits beside the character's animator to receive its animation events. The grab
// animations end with "OnGrabFinished", which the character needs nothing from; the
// receiver keeps the event answered.
#include "engine/object/Behaviour.h"

namespace Vantor::Casual::SDK {

class PlayerAnimHelper : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<PlayerAnimHelper>& t) {
    t.Base<engine::Behaviour>();
    t.Method("OnGrabFinished", &PlayerAnimHelper::OnGrabFinished);
  }
  void OnGrabFinished() {}
};

}  // namespace Vantor::Casual::SDK
