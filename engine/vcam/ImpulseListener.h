#pragma once
// Makes a virtual camera feel the run's impulses: the sum of the jolts in flight,
// times `gain`, moves the camera's pose (not its transform) each frame.
#include "engine/object/Behaviour.h"
#include "engine/vcam/CameraPose.h"

namespace engine {

class ImpulseListener final : public Behaviour {
 public:
  static void Describe(TypeBuilder<ImpulseListener>& t);

  float gain = 1.f;  // = 1; 0 ignores impulses

  /// Adds the jolts at `now` (scaled clock) to `pose`, in world space.
  void Apply(CameraPose& pose, double now) const;
};

}  // namespace engine
