#pragma once
// The fire: townsfolk appear one a second and run about scared; the player carries
// the bucket to the fire, where the bucket plays its action, the player freezes, the
// fire goes out after 2 s, the townsfolk stop 1.5 s later and the level finishes.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/loop/Routine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/ChaoticCitizenMovement.h"
#include "level/LevelSubcontrollerBase.h"

namespace Vantor::Palvo {

class LevelSubcontroller_4 : public LevelSubcontrollerBase {
 public:
  static void Describe(engine::TypeBuilder<LevelSubcontroller_4>& t);

  /// Starts the routine that shows the scared townsfolk one by one.
  void Start() override;
  void NextStage() override;

  engine::Ref<engine::Animator> _bucketAnimator;
  engine::Ref<engine::GameObject> _fire;
  std::vector<engine::Ref<ChaoticCitizenMovement>> _scaredCitizens;

 private:
  engine::Routine ShowCitizens();
  engine::Routine PutOutFire();
};

}  // namespace Vantor::Palvo
