/*
 * Lists the level-play types by hand, in one function: three calls to helper registration
 * functions, then one engine::TypeOf call per class. The list covers the characters, the stage
 * scripts with their base, the triggers and the player, and holds no state of its own.
 */
#include "level/LevelTypes.h"

#include "level/AiMoveToLocation.h"
#include "level/BurnedCitizenController.h"
#include "level/CameraBlendFinishedHandler.h"
#include "level/CharacterRagdoll.h"
#include "level/CameraController.h"
#include "level/ChaoticCitizenMovement.h"
#include "level/CitizenController.h"
#include "level/CollectibleItemTrigger.h"
#include "level/CollectibleObject.h"
#include "level/EnemyGroupAi.h"
#include "level/GameEndHelper.h"
#include "level/GameStartHelper.h"
#include "level/LevelController.h"
#include "level/LevelSubcontroller_1.h"
#include "level/LevelSubcontroller_2.h"
#include "level/LevelSubcontroller_3.h"
#include "level/LevelSubcontroller_4.h"
#include "level/LevelSubcontroller_5.h"
#include "level/PlayerAnimHelper.h"
#include "level/PlayerController.h"
#include "level/StageCheckTrigger.h"

namespace Vantor::Palvo {

// The using-directive stays local to the function: PlayerController and PlayerAnimHelper live in
// Vantor::Casual::SDK, while StageCheckTrigger and the stage scripts are in Vantor::Palvo.
void RegisterLevelTypes() {
  using namespace Vantor::Casual::SDK;
  // PlayerController::Describe calls this too, so it has to tolerate repeated calls.
  RegisterCollectibleType();
  RegisterCharacterEmote();
  RegisterCameraAxis();
  engine::TypeOf<CitizenController>();
  engine::TypeOf<AiMoveToLocation>();
  engine::TypeOf<ChaoticCitizenMovement>();
  engine::TypeOf<BurnedCitizenController>();
  engine::TypeOf<EnemyGroupAi>();
  engine::TypeOf<LevelSubcontrollerBase>();
  // A further stage script needs its own line here in addition to its Describe.
  engine::TypeOf<LevelSubcontroller_1>();
  engine::TypeOf<LevelSubcontroller_2>();
  engine::TypeOf<LevelSubcontroller_3>();
  engine::TypeOf<LevelSubcontroller_4>();
  engine::TypeOf<LevelSubcontroller_5>();
  engine::TypeOf<StageCheckTrigger>();
  engine::TypeOf<CollectibleObject>();
  engine::TypeOf<LevelController>();
  engine::TypeOf<GameStartHelper>();
  engine::TypeOf<GameEndHelper>();
  engine::TypeOf<PlayerController>();
  engine::TypeOf<CollectibleItemTrigger>();
  engine::TypeOf<PlayerAnimHelper>();
  engine::TypeOf<CameraController>();
  engine::TypeOf<CameraBlendFinishedHandler>();
  engine::TypeOf<CharacterRagdoll>();
}

}  // namespace Vantor::Palvo
