#pragma once
// An object the player picks up by walking into it: its trigger collider switches
// off (so it is picked up once), its own animation freezes in the idle pose, and the
// player carries it, which advances the level's stage script.
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "level/CollectibleType.h"

namespace Vantor::Palvo {

class CollectibleObject : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<CollectibleObject>& t);

  void OnTriggerEnter(engine::Collider* other) override;

  CollectibleType _objectType = CollectibleType::Vertical;  // = Vertical
  engine::Ref<engine::Animator> _animatorToDisable;         // may be empty
};

}  // namespace Vantor::Palvo
