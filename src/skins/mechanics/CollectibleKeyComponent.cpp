/*
 * Turns a touch by a player-tagged collider into one collected key. The trigger handler filters by
 * tag, raises its flag, then fires the camera shake, the key count and the removal in turn. A
 * missing shake controller or game manager skips only its own step.
 */
#include "skins/mechanics/CollectibleKeyComponent.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/physics/Collider.h"
#include "feedback/VirtualCameraShakeController.h"

namespace Vantor::Casual::SDK::Mechanics {

void CollectibleKeyComponent::Describe(engine::TypeBuilder<CollectibleKeyComponent>& t) {
  t.Base<engine::Behaviour>();
}

void CollectibleKeyComponent::OnTriggerEnter(engine::Collider* other) {
  if (_alreadyUsed || !other) return;
  std::string tag = other->gameObject().tag();
  std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Substring match on the lowered tag, so "Player" and "PlayerBody" both pass.
  if (tag.find("player") == std::string::npos) return;
  // Raised before the effects, so a further trigger call returns at the top and cannot count the
  // key twice.
  _alreadyUsed = true;
  if (VirtualCameraShakeController* shake = VirtualCameraShakeController::Instance())
    shake->GenerateImpulse(KEY_IMPULSE_FORCE);
  if (GameManager* gm = GameManager::Instance()) gm->IncreaseKeys();
  engine::Destroy(&gameObject());
}

}  // namespace Vantor::Casual::SDK::Mechanics
