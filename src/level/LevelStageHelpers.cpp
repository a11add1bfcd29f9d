/*
 * Gives stage scripts access to the running level without a reference of their own: controller and
 * player are looked up through GameManager on each call, so the answer follows whatever is
 * current.
 */
#include "level/LevelStageHelpers.h"

#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "level/LevelController.h"
#include "level/LevelSubcontrollerBase.h"
#include "level/PlayerController.h"

namespace Vantor::Palvo {

using Vantor::Casual::SDK::GameManager;

Vantor::Casual::SDK::LevelController* CurrentLevel() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->CurrentLevelController.Get() : nullptr;
}

Vantor::Casual::SDK::PlayerController* CurrentPlayer() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->CurrentPlayerController.Get() : nullptr;
}

void FinishLevel(const LevelSubcontrollerBase& script) {
  if (auto* level = CurrentLevel()) level->PlayFinish();
  else
    engine::Log::Error(script.GetType().name + " on " + script.transform().HierarchyPath() +
                       ": no current level controller to finish");
}

void DeliverySteps(LevelSubcontrollerBase& script, const std::vector<engine::Ref<engine::GameObject>>& lastStageObjects) {
  ++script._currentStage;
  if (script._currentStage >= script.StagesCount) FinishLevel(script);
  // Tested apart from the finish: with StagesCount 2 the second advance finishes the level and
  // then shows the objects, while with 3 they appear one stage before the finish.
  if (script._currentStage == 2)
    for (auto& o : lastStageObjects)
      if (engine::GameObject* go = o.Get()) go->SetActive(true);
}

}  // namespace Vantor::Palvo
