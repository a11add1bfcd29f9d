#pragma once
// What the stage scripts share: reaching the level controller and the player through
// the game manager, and the steps of the two one-delivery scripts.
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Vantor::Casual::SDK {
class LevelController;
class PlayerController;
}  // namespace Vantor::Casual::SDK

namespace Vantor::Palvo {

class LevelSubcontrollerBase;

/// The current level's controller and player; nullptr when there is none.
Vantor::Casual::SDK::LevelController* CurrentLevel();
Vantor::Casual::SDK::PlayerController* CurrentPlayer();
/// The current level's finish; logged when no level controller is current.
void FinishLevel(const LevelSubcontrollerBase& script);

/// NextStage of LevelSubcontroller_1 and _2: one stage more; at StagesCount the level
/// finishes; at stage 2 the extra objects appear.
void DeliverySteps(LevelSubcontrollerBase& script, const std::vector<engine::Ref<engine::GameObject>>& lastStageObjects);

}  // namespace Vantor::Palvo
