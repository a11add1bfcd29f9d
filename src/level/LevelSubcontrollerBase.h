#pragma once
// The base of a level's stage script: counts the stages, names the target the
// player's arrow points at in each stage, and leaves to each script what happens
// when a stage is reached. Stages advance only through NextStage: a grab of a
// collectible object, or a stage trigger entered at a stage it accepts.
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace Vantor::Palvo {

class LevelSubcontrollerBase : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<LevelSubcontrollerBase>& t);

  /// The arrow's target of the current stage and whether it is a goal; nullptr (and
  /// false) once the stage has passed the end of the sequence.
  engine::Transform* GetCurrentTarget(bool& isGoalObject) const;
  /// True when the current stage is one of `stages`.
  bool CheckForStage(const std::vector<int>& stages) const;
  /// Advances one stage and does what the script does there.
  virtual void NextStage() = 0;

  /// The arrow's target in each stage, by stage number.
  std::vector<engine::Ref<engine::Transform>> _interactionSequence;
  /// Parallel to the sequence: true where the target is a goal, false where it is an
  /// object to pick up. Needs an entry for every stage that has a target.
  std::vector<bool> _isGoalObject;
  /// Stage number at which the scripts that use it finish the level. = 2
  int StagesCount = 2;

  // Run time: starts at 0 for each level instance and only grows.
  int _currentStage = 0;

 private:
  mutable int _reportedMissingGoalStage = -1;
};

}  // namespace Vantor::Palvo
