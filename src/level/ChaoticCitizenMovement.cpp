/*
 * Runs a character from place to place: Update turns it to the current place, steps it forward and
 * draws a new random place once it is near enough. StartRun picks the first place and sets the
 * flag Update waits for; StopRun clears that flag and leaves the animation as it is.
 */
#include "level/ChaoticCitizenMovement.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "level/CharacterMotion.h"

namespace Vantor::Palvo {

void ChaoticCitizenMovement::Describe(engine::TypeBuilder<ChaoticCitizenMovement>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_aiController", &ChaoticCitizenMovement::_aiController);
  t.Field("_moveSpeed", &ChaoticCitizenMovement::_moveSpeed);
  t.Field("_targetLocations", &ChaoticCitizenMovement::_targetLocations);
  t.Field("_targetAccuracy", &ChaoticCitizenMovement::_targetAccuracy);
  t.Method("StartRun", &ChaoticCitizenMovement::StartRun);
  t.Method("StopRun", &ChaoticCitizenMovement::StopRun);
}

void ChaoticCitizenMovement::StartRun() {
  const int count = static_cast<int>(_targetLocations.size());
  // Leaving before _moveStarted is set keeps an idle character idle.
  if (count == 0) {
    engine::Log::Error(fmt::format("ChaoticCitizenMovement on {}: no places to run to; the townsman stays",
                                   transform().HierarchyPath()));
    return;
  }
  _currentTargetLocationIndex = engine::Random::Current().Range(0, count);
  _moveStarted = true;
  if (CitizenController* c = _aiController.Get()) c->PlayAnim("RunningScared");
}

void ChaoticCitizenMovement::Update() {
  if (!_moveStarted) return;
  const auto index = static_cast<size_t>(_currentTargetLocationIndex);
  engine::Transform* place = index < _targetLocations.size() ? _targetLocations[index].Get() : nullptr;
  if (!place) return;
  // Turn before stepping, because StepForward moves along the transform's own forward direction.
  // At speed 3 a frame of 0.02 s advances 0.06 units.
  transform().LookAt(place->position());
  StepForward(transform(), _moveSpeed);
  // The draw may give the same place again; the next update then simply draws once more.
  if (glm::distance(transform().position(), place->position()) < _targetAccuracy)
    _currentTargetLocationIndex = engine::Random::Current().Range(0, static_cast<int>(_targetLocations.size()));
}

}  // namespace Vantor::Palvo
