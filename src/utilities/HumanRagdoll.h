#pragma once
// Switches a humanoid character between its animator and ragdoll physics. The bones are
// those of the animator's humanoid bone map whose transform carries a Rigidbody and a
// collider; joints on the bones (see engine/physics/Joint.h) keep the ragdoll together.
// Built, the character is animated: every bone kinematic, its collider off.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/Ref.h"
#include "utilities/HumanRagdollBone.h"

namespace Vantor::Casual::SDK {

class HumanRagdoll {
 public:
  explicit HumanRagdoll(engine::Animator* animator);

  /// Every bone id below the end marker, in order; bones without a transform, a body or
  /// a collider are left out. The ones kept are made kinematic with their colliders off.
  static std::vector<HumanRagdollBone> CreateRagdollBones(engine::Animator* animator);

  /// The animator off; every bone's collider on and its body dynamic.
  void EnabledRagdoll();
  static void EnabledRagdoll(engine::Animator* animator, const std::vector<HumanRagdollBone>& ragdollBones);
  /// The animator on; every bone's collider off and its body kinematic.
  void DisabledRagdoll();
  static void DisabledRagdoll(engine::Animator* animator, const std::vector<HumanRagdollBone>& ragdollBones);

  const std::vector<HumanRagdollBone>& Bones() const { return _ragdollBones; }

 private:
  std::vector<HumanRagdollBone> _ragdollBones;
  engine::Ref<engine::Animator> _animator;
};

}  // namespace Vantor::Casual::SDK
