/*
 * Counts stages in NextStage and acts on the even ones up to 6, where BuildHouse swaps one site's
 * base for its house. Start moves the rain out of the level's tree, so it has to be removed by
 * hand: NextStage destroys it at the finish, and OnDestroy covers a level that ends sooner.
 */
#include "level/LevelSubcontroller_3.h"

#include "core/GameManager.h"
#include "engine/object/Runtime.h"
#include "level/LevelStageHelpers.h"
#include "level/PlayerController.h"

namespace Vantor::Palvo {

using Vantor::Casual::SDK::GameManager;

void LevelSubcontroller_3::Describe(engine::TypeBuilder<LevelSubcontroller_3>& t) {
  t.Base<LevelSubcontrollerBase>();
  t.Field("FirstHouse", &LevelSubcontroller_3::FirstHouse);
  t.Field("FirstHouseBase", &LevelSubcontroller_3::FirstHouseBase);
  t.Field("FirstStageCitizens", &LevelSubcontroller_3::FirstStageCitizens);
  t.Field("SecondHouse", &LevelSubcontroller_3::SecondHouse);
  t.Field("SecondHouseBase", &LevelSubcontroller_3::SecondHouseBase);
  t.Field("SecondStageCitizens", &LevelSubcontroller_3::SecondStageCitizens);
  t.Field("ThirdHouse", &LevelSubcontroller_3::ThirdHouse);
  t.Field("ThirdHouseBase", &LevelSubcontroller_3::ThirdHouseBase);
  t.Field("ThirdStageCitizens", &LevelSubcontroller_3::ThirdStageCitizens);
  t.Field("RainObj", &LevelSubcontroller_3::RainObj);
}

void LevelSubcontroller_3::Start() {
  engine::GameObject* rain = RainObj.Get();
  GameManager* gm = GameManager::Instance();
  engine::Transform* root = gm ? gm->GetRainParent() : nullptr;
  // With no rain root to move to, the rain stays in the level's tree.
  if (rain && root) rain->transform().SetParent(root);
}

void LevelSubcontroller_3::OnDestroy() {
  // A level replaced before its finish (a restart, a skip) must not leave its rain
  // falling on the next one.
  engine::GameObject* rain = RainObj.Get();
  // Rain still under the level's own root is left alone, as it goes with that tree.
  if (rain && !rain->transform().IsChildOf(transform().root())) engine::Destroy(rain);
}

// A missing house, base or citizen is skipped on its own and does not hold up the rest.
void LevelSubcontroller_3::BuildHouse(engine::GameObject* house, engine::GameObject* houseBase,
                                      const std::vector<engine::Ref<AiMoveToLocation>>& citizens) {
  if (house) house->SetActive(true);
  if (houseBase) houseBase->SetActive(false);
  if (auto* player = CurrentPlayer()) player->ThrowObject();
  for (auto& c : citizens)
    if (AiMoveToLocation* citizen = c.Get()) citizen->StartMove();
}

void LevelSubcontroller_3::NextStage() {
  ++_currentStage;
  // Three deliveries need StagesCount 6; the base default of 2 would finish at the first house.
  // The checks below still run after the finish, so the sixth advance also builds the third house,
  // and the player is told to throw both by PlayFinish and by BuildHouse.
  if (_currentStage >= StagesCount) {
    FinishLevel(*this);
    if (engine::GameObject* rain = RainObj.Get()) engine::Destroy(rain);
  }
  if (_currentStage == 2) BuildHouse(FirstHouse.Get(), FirstHouseBase.Get(), FirstStageCitizens);
  if (_currentStage == 4) BuildHouse(SecondHouse.Get(), SecondHouseBase.Get(), SecondStageCitizens);
  if (_currentStage == 6) BuildHouse(ThirdHouse.Get(), ThirdHouseBase.Get(), ThirdStageCitizens);
}

}  // namespace Vantor::Palvo
