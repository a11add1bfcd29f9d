/*
 * Builds a HumanRagdoll at Start and switches it by key or through the reflected methods.
 */
#include "utilities/HumanRagdollExample.h"

#include "engine/platform/Input.h"

namespace Vantor::Casual::SDK {

void HumanRagdollExample::Describe(engine::TypeBuilder<HumanRagdollExample>& t) {
  t.Base<engine::Behaviour>();
  t.Field("Animator", &HumanRagdollExample::Animator);
  t.Method("EnabledRagdoll", &HumanRagdollExample::EnabledRagdoll);
  t.Method("DisabledRagdoll", &HumanRagdollExample::DisabledRagdoll);
}

// The animator is read only here. If it is null, the bone list is empty and switching does
// nothing.
void HumanRagdollExample::Start() { _humanRagdoll = std::make_unique<HumanRagdoll>(Animator.Get()); }

void HumanRagdollExample::EnabledRagdoll() {
  // Does nothing until Start has built the ragdoll.
  if (_humanRagdoll) _humanRagdoll->EnabledRagdoll();
}

void HumanRagdollExample::DisabledRagdoll() {
  if (_humanRagdoll) _humanRagdoll->DisabledRagdoll();
}

void HumanRagdollExample::Update() {
  const engine::Input& input = engine::Input::Current();
  // If both keys go down in one frame, the second call wins and the character ends up animated.
  if (input.GetKeyDown("1")) EnabledRagdoll();
  if (input.GetKeyDown("2")) DisabledRagdoll();
}

}  // namespace Vantor::Casual::SDK
