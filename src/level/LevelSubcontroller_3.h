#pragma once
// Three houses in the rain: each grab (stages 1, 3, 5) is followed by a delivery at a
// house site (stages 2, 4, 6), which shows the finished house in place of its base,
// drops the carried object and sends the site's townsfolk walking into it. At
// StagesCount the level finishes and the rain is removed.
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/AiMoveToLocation.h"
#include "level/LevelSubcontrollerBase.h"

namespace Vantor::Palvo {

class LevelSubcontroller_3 : public LevelSubcontrollerBase {
 public:
  static void Describe(engine::TypeBuilder<LevelSubcontroller_3>& t);

  /// Puts the rain under the main scene's rain root for the time the level plays.
  void Start() override;
  void NextStage() override;

  engine::Ref<engine::GameObject> FirstHouse;
  engine::Ref<engine::GameObject> FirstHouseBase;
  std::vector<engine::Ref<AiMoveToLocation>> FirstStageCitizens;
  engine::Ref<engine::GameObject> SecondHouse;
  engine::Ref<engine::GameObject> SecondHouseBase;
  std::vector<engine::Ref<AiMoveToLocation>> SecondStageCitizens;
  engine::Ref<engine::GameObject> ThirdHouse;
  engine::Ref<engine::GameObject> ThirdHouseBase;
  std::vector<engine::Ref<AiMoveToLocation>> ThirdStageCitizens;
  engine::Ref<engine::GameObject> RainObj;

  /// The rain leaves the level's tree, so the level's end would not take it along.
  void OnDestroy() override;

 private:
  void BuildHouse(engine::GameObject* house, engine::GameObject* houseBase,
                  const std::vector<engine::Ref<AiMoveToLocation>>& citizens);
};

}  // namespace Vantor::Palvo
