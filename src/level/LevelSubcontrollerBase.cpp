/*
 * Turns the stage number into the arrow's target and its goal flag through two parallel lists, and
 * tells whether a stage is among those a trigger accepts. The code here only reads _currentStage;
 * the derived scripts raise it in NextStage.
 */
#include "level/LevelSubcontrollerBase.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace Vantor::Palvo {

void LevelSubcontrollerBase::Describe(engine::TypeBuilder<LevelSubcontrollerBase>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_interactionSequence", &LevelSubcontrollerBase::_interactionSequence);
  t.Field("_isGoalObject", &LevelSubcontrollerBase::_isGoalObject);
  t.Field("StagesCount", &LevelSubcontrollerBase::StagesCount);
  t.Method("NextStage", &LevelSubcontrollerBase::NextStage);
}

engine::Transform* LevelSubcontrollerBase::GetCurrentTarget(bool& isGoalObject) const {
  isGoalObject = false;
  // Running past the end is normal: with two targets, stage 2 has none left.
  if (_currentStage < 0 || _currentStage >= static_cast<int>(_interactionSequence.size())) return nullptr;
  const auto stage = static_cast<size_t>(_currentStage);
  if (stage < _isGoalObject.size()) {
    isGoalObject = _isGoalObject[stage];
  } else {
    // A broken level: say so once per stage rather than reading past the list.
    if (_reportedMissingGoalStage != _currentStage) {
      // Starts at -1, which no stage reaching this point can equal, so stage 0 is reported too.
      _reportedMissingGoalStage = _currentStage;
      engine::Log::Error(fmt::format("{} on {}: _isGoalObject has no entry for stage {}; the target counts as an object",
                                     GetType().name, transform().HierarchyPath(), _currentStage));
    }
  }
  return _interactionSequence[stage].Get();
}

bool LevelSubcontrollerBase::CheckForStage(const std::vector<int>& stages) const {
  return std::find(stages.begin(), stages.end(), _currentStage) != stages.end();
}

}  // namespace Vantor::Palvo
