#pragma once
// Lets a character of the humanoid rig fall as a ragdoll when it dies: its death clip
// calls FallAsRagdoll. Until then its bones are plain transforms the animator turns, so
// living characters cost physics nothing; falling gives every bone that has a collider a
// body of its own, turns its joint on (joined to the nearest bone body above it), moves
// the bones to the ragdoll layer (which keeps clear of the player and of the characters'
// own bodies) and switches the character from its animator to physics.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "utilities/HumanRagdoll.h"

namespace Vantor::Palvo {

class CharacterRagdoll : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<CharacterRagdoll>& t);

  engine::Ref<engine::Animator> _animator;
  std::string _ragdollLayerName = "Ragdoll";
  float _boneMass = 3.f;  // kg per bone
  bool _prepareOnAwake = false;  // bodies from the start (a scene that switches the ragdoll itself)

  void Awake() override;

  /// Gives the bones their bodies (kinematic) and joints, once; the character stays animated.
  void PrepareRagdoll();
  /// Prepares, then hands the character to physics. A second call does nothing.
  void FallAsRagdoll();
  bool IsRagdoll() const { return _fallen; }
  Vantor::Casual::SDK::HumanRagdoll* Ragdoll() { return _ragdoll.get(); }

 private:
  std::unique_ptr<Vantor::Casual::SDK::HumanRagdoll> _ragdoll;
  bool _fallen = false;
};

}  // namespace Vantor::Palvo
