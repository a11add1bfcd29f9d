#pragma once
// A virtual camera: a candidate view. It follows a target at an offset (with
// optional damping), may turn to look at another, and carries a field of view.
// The brain renders from the live camera: the highest-priority enabled one; among
// equal priorities, the one enabled (or prioritized) most recently. Its own
// transform holds the followed pose; noise (CameraNoise) and impulses
// (ImpulseListener) on the same object are added on top, in State() only.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/vcam/CameraPose.h"

namespace engine {

class VirtualCamera final : public Behaviour {
 public:
  static void Describe(TypeBuilder<VirtualCamera>& t);

  int priority = 10;  // = 10
  /// Followed at `followOffset` (world axes); none: the camera stays where its transform is.
  Ref<Transform> follow;
  /// Looked at from wherever the camera is; none: the transform's rotation stands.
  Ref<Transform> lookAt;
  glm::vec3 followOffset{0.f, 0.f, -10.f};  // = (0, 0, -10)
  /// Seconds to catch up with a moving target (about 99% of the gap); 0 is rigid. = 0
  float damping = 0.f;
  float fieldOfView = 60.f;  // = 60, vertical degrees

  Transform* Follow() const { return follow.Get(); }
  void SetFollow(Transform* target);
  Transform* LookAt() const { return lookAt.Get(); }
  void SetLookAt(Transform* target);
  /// Puts this camera first among those of its priority, as if just enabled.
  void Prioritize();

  /// This frame's pose: the followed pose plus noise and impulses.
  const CameraPose& State() const { return state_; }
  /// Computes the pose for frame `frame` with `dt` seconds elapsed, once per frame;
  /// later calls in the same frame return the same pose. The brain calls this.
  const CameraPose& UpdateState(int64_t frame, double dt, double now);

  /// Orders equal priorities: larger is more recent.
  uint64_t ActivationStamp() const { return stamp_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraPose state_;
  int64_t lastFrame_ = -1;
  uint64_t stamp_ = 0;
  bool snap_ = true;  // the next update jumps to the target instead of damping towards it
};

}  // namespace engine
