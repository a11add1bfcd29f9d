/*
 * Turns an animated humanoid into a physics ragdoll in two stages. PrepareRagdoll gives the bones
 * kinematic bodies, then links and enables their joints; FallAsRagdoll makes sure that has
 * happened and lets HumanRagdoll switch over. The _ragdoll pointer marks the first stage as done
 * and _fallen the second, so neither is repeated.
 */
#include "level/CharacterRagdoll.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace Vantor::Palvo {

void CharacterRagdoll::Describe(engine::TypeBuilder<CharacterRagdoll>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_animator", &CharacterRagdoll::_animator);
  t.Field("_ragdollLayerName", &CharacterRagdoll::_ragdollLayerName);
  t.Field("_boneMass", &CharacterRagdoll::_boneMass);
  t.Field("_prepareOnAwake", &CharacterRagdoll::_prepareOnAwake);
  t.Method("PrepareRagdoll", &CharacterRagdoll::PrepareRagdoll);
  t.Method("FallAsRagdoll", &CharacterRagdoll::FallAsRagdoll);
}

void CharacterRagdoll::Awake() {
  if (_prepareOnAwake) PrepareRagdoll();
}

void CharacterRagdoll::PrepareRagdoll() {
  if (_ragdoll) return;
  engine::Animator* animator = _animator.Get();
  if (!animator) {
    engine::Log::Error("CharacterRagdoll on " + transform().HierarchyPath() + ": no _animator; it cannot fall");
    return;
  }
  const int layer = engine::LayerMask::NameToLayer(_ragdollLayerName);
  // Bodies first, parents before children, so each joint finds the body above it.
  std::vector<engine::Transform*> bones;
  // Bones the rig lacks and bones without a collider are left out of both passes below.
  for (int id = 0; id < static_cast<int>(engine::HumanBone::LastBone); ++id)
    if (engine::Transform* t = animator->GetBoneTransform(static_cast<engine::HumanBone>(id)))
      if (t->gameObject().GetComponent<engine::Collider>()) bones.push_back(t);
  for (engine::Transform* t : bones) {
    engine::GameObject& bone = t->gameObject();
    // A negative index leaves the bone on the layer it has.
    if (layer >= 0) bone.SetLayer(layer);
    if (!bone.GetComponent<engine::Rigidbody>()) {
      auto* body = bone.AddComponent<engine::Rigidbody>();
      // One group per character: its own limbs pass through each other, which halves
      // the contacts a fallen body costs; joints keep them apart well enough.
      body->SetCollisionGroup(GetInstanceId().index + 1);
      // Kinematic, so physics does not pull the bone away from the animation before the fall.
      body->SetIsKinematic(true);
      body->SetMass(_boneMass);
      body->SetAngularDrag(0.5f);
    }
  }
  for (engine::Transform* t : bones) {
    auto* joint = t->gameObject().GetComponent<engine::Joint>();
    if (!joint) continue;
    // A preset body is kept. Otherwise the walk up passes over parents without a body, so a bone
    // two levels below the nearest body still joins it.
    if (!joint->connectedBody)
      for (engine::Transform* up = t->parent(); up; up = up->parent())
        if (auto* above = up->gameObject().GetComponent<engine::Rigidbody>()) {
          joint->connectedBody = above;
          break;
        }
    // Enabled last, so the search for the connected body is over before the joint starts working.
    joint->SetEnabled(true);
  }
  _ragdoll = std::make_unique<Vantor::Casual::SDK::HumanRagdoll>(animator);
}

void CharacterRagdoll::FallAsRagdoll() {
  if (_fallen) return;
  // Returns at once if the bones were prepared earlier. Without an animator _ragdoll stays empty
  // and _fallen false, so a later call tries again.
  PrepareRagdoll();
  if (!_ragdoll) return;
  _fallen = true;
  _ragdoll->EnabledRagdoll();
}

}  // namespace Vantor::Palvo
