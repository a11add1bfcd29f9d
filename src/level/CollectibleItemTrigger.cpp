#include "level/CollectibleItemTrigger.h"

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "level/PlayerController.h"

namespace Vantor::Casual::SDK {

void CollectibleItemTrigger::Describe(engine::TypeBuilder<CollectibleItemTrigger>& t) {
  t.Base<engine::Behaviour>();
  t.Field("isBigItem", &CollectibleItemTrigger::isBigItem);
}

void CollectibleItemTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag(PlayerController::PLAYER_TAG)) return;
  if (GameManager* gm = GameManager::Instance()) gm->IncreaseCoins(isBigItem);
  // A trigger put at a root has no model above it: it hides itself, so it still
  // credits once.
  engine::Transform* model = transform().parent();
  (model ? model->gameObject() : gameObject()).SetActive(false);
}

}  // namespace Vantor::Casual::SDK
