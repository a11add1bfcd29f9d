#pragma once
// A stage trigger: the player entering it advances the level's stage script, but only
// while the script is at one of the stages listed here.
#include <vector>

#include "engine/object/Behaviour.h"

namespace Vantor::Palvo {

class StageCheckTrigger : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<StageCheckTrigger>& t);

  void OnTriggerEnter(engine::Collider* other) override;

  std::vector<int> _stageNeeded{1};  // = [1]
};

}  // namespace Vantor::Palvo
