/*
 * Collects the ragdoll bones once, at construction, then switches animator, colliders and bodies
 * together between two opposite states. The member versions of EnabledRagdoll and DisabledRagdoll
 * hand the stored animator and bones to the static ones, which also accept a list made by
 * CreateRagdollBones alone.
 */
#include "utilities/HumanRagdoll.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace Vantor::Casual::SDK {

HumanRagdoll::HumanRagdoll(engine::Animator* animator) : _animator(animator) {
  _ragdollBones = CreateRagdollBones(animator);
}

std::vector<HumanRagdollBone> HumanRagdoll::CreateRagdollBones(engine::Animator* animator) {
  std::vector<HumanRagdollBone> bones;
  if (!animator) return bones;
  for (int id = 0; id < static_cast<int>(engine::HumanBone::LastBone); ++id) {
    const auto bone = static_cast<engine::HumanBone>(id);
    engine::Transform* t = animator->GetBoneTransform(bone);
    if (!t) continue;
    auto* body = t->gameObject().GetComponent<engine::Rigidbody>();
    auto* collider = t->gameObject().GetComponent<engine::Collider>();
    if (!body || !collider) continue;
    // Puts each bone in the same state as DisabledRagdoll does, but leaves the animator's own
    // enabled flag untouched.
    body->SetIsKinematic(true);
    collider->SetEnabled(false);
    bones.push_back({bone, body, collider});
  }
  return bones;
}

void HumanRagdoll::EnabledRagdoll() { EnabledRagdoll(_animator.Get(), _ragdollBones); }
void HumanRagdoll::DisabledRagdoll() { DisabledRagdoll(_animator.Get(), _ragdollBones); }

void HumanRagdoll::EnabledRagdoll(engine::Animator* animator, const std::vector<HumanRagdollBone>& ragdollBones) {
  // The animator goes off first, so it does not keep posing bones that physics is about to move.
  if (animator) animator->SetEnabled(false);
  for (const HumanRagdollBone& b : ragdollBones) {
    // Collider and body are checked separately, so a bone that has lost one still switches the
    // other.
    if (engine::Collider* c = b.Collider.Get()) c->SetEnabled(true);
    if (engine::Rigidbody* body = b.Rigidbody.Get()) body->SetIsKinematic(false);
  }
}

void HumanRagdoll::DisabledRagdoll(engine::Animator* animator, const std::vector<HumanRagdollBone>& ragdollBones) {
  if (animator) animator->SetEnabled(true);
  for (const HumanRagdollBone& b : ragdollBones) {
    if (engine::Collider* c = b.Collider.Get()) c->SetEnabled(false);
    if (engine::Rigidbody* body = b.Rigidbody.Get()) body->SetIsKinematic(true);
  }
}

}  // namespace Vantor::Casual::SDK
