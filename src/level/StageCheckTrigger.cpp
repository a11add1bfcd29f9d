/*
 * Hands its list of stages to the current level controller's CheckStage when a collider tagged as
 * the player enters.
 */
#include "level/StageCheckTrigger.h"

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"

namespace Vantor::Palvo {

using Vantor::Casual::SDK::GameManager;
using Vantor::Casual::SDK::PlayerController;

void StageCheckTrigger::Describe(engine::TypeBuilder<StageCheckTrigger>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_stageNeeded", &StageCheckTrigger::_stageNeeded);
}

void StageCheckTrigger::OnTriggerEnter(engine::Collider* other) {
  // The tag is read from the collider's own game object, so a collider on an untagged child is
  // ignored.
  if (!other || !other->gameObject().CompareTag(PlayerController::PLAYER_TAG)) return;
  GameManager* gm = GameManager::Instance();
  if (auto* level = gm ? gm->CurrentLevelController.Get() : nullptr) level->CheckStage(_stageNeeded);
}

}  // namespace Vantor::Palvo
