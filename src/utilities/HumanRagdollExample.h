#pragma once
// The ragdoll demo: key 1 of the top row lets the character fall, key 2 gives it back to
// its animator.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "utilities/HumanRagdoll.h"

namespace Vantor::Casual::SDK {

class HumanRagdollExample : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<HumanRagdollExample>& t);

  engine::Ref<engine::Animator> Animator;  // editor-set

  void EnabledRagdoll();
  void DisabledRagdoll();
  HumanRagdoll* Ragdoll() { return _humanRagdoll.get(); }

  void Start() override;
  void Update() override;

 private:
  std::unique_ptr<HumanRagdoll> _humanRagdoll;
};

}  // namespace Vantor::Casual::SDK
