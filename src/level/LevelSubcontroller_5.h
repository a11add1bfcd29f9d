#pragma once
// The boulder: an enemy camera shows the marching group for the first seconds; the
// player carries the boulder to the throwing point, where it is thrown forward, the
// enemies die and the level finishes 1.5 s later. If the enemies reach the town
// first, the level fails (EnemyGroupAi).
#include "engine/loop/Routine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/EnemyGroupAi.h"
#include "level/LevelSubcontrollerBase.h"

namespace Vantor::Palvo {

class LevelSubcontroller_5 : public LevelSubcontrollerBase {
 public:
  static constexpr int THROWN_BOULDER_LAYER = 10;
  static constexpr float THROW_FORCE = 1500;

  static void Describe(engine::TypeBuilder<LevelSubcontroller_5>& t);

  void Start() override;
  void NextStage() override;

  float _delayToChangeCamera = 2;  // = 2 seconds
  engine::Ref<engine::GameObject> _enemyCamera;
  engine::Ref<engine::GameObject> _boulder;
  engine::Ref<EnemyGroupAi> _aiGroup;

 private:
  engine::Routine ChangeCamera();
  engine::Routine Finish();
  void ThrowBoulder();
};

}  // namespace Vantor::Palvo
