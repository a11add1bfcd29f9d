/*
 * Handles the pick-up in a fixed order: check for the player's tag, shut the trigger, freeze the
 * animation, then pass the object and its type to the current player's GrabObject.
 */
#include "level/CollectibleObject.h"

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "level/PlayerController.h"

namespace Vantor::Palvo {

using Vantor::Casual::SDK::GameManager;
using Vantor::Casual::SDK::PlayerController;

void CollectibleObject::Describe(engine::TypeBuilder<CollectibleObject>& t) {
  RegisterCollectibleType();
  t.Base<engine::Behaviour>();
  t.Field("_objectType", &CollectibleObject::_objectType);
  t.Field("_animatorToDisable", &CollectibleObject::_animatorToDisable);
}

void CollectibleObject::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag(PlayerController::PLAYER_TAG)) return;
  // Off before the hand-over, so a second contact cannot grab the object again.
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  if (engine::Animator* animator = _animatorToDisable.Get()) {
    // Speed 0 comes after Play, so the animator holds the start of Idle.
    animator->Play("Idle", 0, 0);
    animator->SetSpeed(0);
  }
  GameManager* gm = GameManager::Instance();
  PlayerController* player = gm ? gm->CurrentPlayerController.Get() : nullptr;
  if (!player) {
    engine::Log::Error("CollectibleObject on " + transform().HierarchyPath() + ": no current player to carry it");
    return;
  }
  player->GrabObject(&gameObject(), _objectType);
}

}  // namespace Vantor::Palvo
