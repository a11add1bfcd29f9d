#pragma once
#include "engine/anim/HumanBone.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Vantor::Casual::SDK {

/// One bone of a ragdoll: its body and its collider.
struct HumanRagdollBone {
  engine::HumanBone Bone = engine::HumanBone::Hips;
  engine::Ref<engine::Rigidbody> Rigidbody;
  engine::Ref<engine::Collider> Collider;
};

}  // namespace Vantor::Casual::SDK
