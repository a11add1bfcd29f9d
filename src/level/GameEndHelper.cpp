/*
 * Reports the player's entry into a trigger to GameManager::LevelCompleted, with isFailed as the
 * first argument; other colliders, or a missing manager, end nothing.
 */
#include "level/GameEndHelper.h"

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "level/PlayerController.h"

namespace Vantor::Casual::SDK {

void GameEndHelper::Describe(engine::TypeBuilder<GameEndHelper>& t) {
  t.Base<engine::Behaviour>();
  t.Field("isFailed", &GameEndHelper::isFailed);
}

void GameEndHelper::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag(PlayerController::PLAYER_TAG)) return;
  if (GameManager* gm = GameManager::Instance()) gm->LevelCompleted(isFailed, false);
}

}  // namespace Vantor::Casual::SDK
