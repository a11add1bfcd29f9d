#pragma once
// Demo scene only: moves a rigid body over the ground with the on-screen joystick (or
// the arrow keys and WASD), the way a game's player controller would, to show input,
// UI and physics working together. Screen up on the stick is world +Z.
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Joystick.h"

namespace engine {

class DemoPlayerMover final : public Behaviour {
 public:
  static void Describe(TypeBuilder<DemoPlayerMover>& t);

  Ref<Joystick> joystick;  // = none: keys only
  float speed = 5;         // = 5 units per second at full tilt

  void FixedUpdate() override;
};

}  // namespace engine
